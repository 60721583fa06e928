"""The program's failures: no X display, and a settings folder that cannot
be written."""

import os
import subprocess
import tempfile
import unittest
from pathlib import Path

from tarnwick_session import PROGRAM, Session, wait_until


class Failures(unittest.TestCase):
    def test_without_a_display_the_error_goes_to_standard_error(self):
        env = {key: value for key, value in os.environ.items() if key not in ("DISPLAY", "WAYLAND_DISPLAY")}
        with tempfile.TemporaryDirectory() as home:
            env.update(HOME=home, XDG_CONFIG_HOME=home)
            result = subprocess.run([PROGRAM], env=env, capture_output=True, timeout=30)
            self.assertEqual(result.returncode, 255)
            self.assertEqual(result.stderr.decode(), "运行时出错!\r\n\r\n错误信息：载入启动窗口失败\r\n")
            self.assertEqual(list(Path(home).iterdir()), [])

    def test_settings_that_cannot_be_written_are_lost_and_the_program_goes_on(self):
        session = Session(self)
        # A file stands where the configuration folder would be made.
        session.config.write_text("not a folder")
        window = session.start()
        wait_until(lambda: session.is_viewable(window), "the window to be shown")
        self.assertEqual(session.outer_rect(window), (50, 50, 800, 600))
        self.assertEqual(session.close(window), 0)
        self.assertEqual(session.config.read_text(), "not a folder")


if __name__ == "__main__":
    unittest.main()
