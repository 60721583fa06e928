"""The program's failures: no X display (the fatal error's text, then the
cause in the player's language), and a settings folder that cannot be
written."""

import os
import subprocess
import tempfile
import unittest
from pathlib import Path

from tarnwick_session import PROGRAM, Session, chinese_locales, wait_until

FATAL_TEXT = "运行时出错!\r\n\r\n错误信息：载入启动窗口失败\r\n"


class Failures(unittest.TestCase):
    def test_without_a_display_the_error_and_its_cause_go_to_standard_error(self):
        # The fatal box's text as it is, then a line in the player's language.
        locales = chinese_locales(self.addCleanup, "UTF-8")
        cases = [
            (None, dict(LANG="C"),
             "tarnwick: no display could be opened: DISPLAY is not set (it names the X display, e.g. DISPLAY=:0)\n"),
            (None, dict(LANG="zh_CN.UTF-8"),
             "tarnwick：无法打开显示器：未设置 DISPLAY（它指定 X 显示器，例如 DISPLAY=:0）\n"),
            (":9999", dict(LANG="C"),
             "tarnwick: no display could be opened at ':9999' (DISPLAY names the X display)\n"),
            (":9999", dict(LANG="C.UTF-8", LC_MESSAGES="zh_CN.UTF-8"),
             "tarnwick：无法打开显示器“:9999”（DISPLAY 指定 X 显示器）\n"),
        ]
        for display, locale, cause in cases:
            with self.subTest(display=display, **locale), tempfile.TemporaryDirectory() as home:
                env = {key: value for key, value in os.environ.items()
                       if not key.startswith(("LC_", "LANG")) and key not in ("DISPLAY", "WAYLAND_DISPLAY")}
                env.update(HOME=home, XDG_CONFIG_HOME=home, LOCPATH=locales, **locale)
                if display is not None:
                    env["DISPLAY"] = display
                result = subprocess.run([PROGRAM], env=env, capture_output=True, timeout=30)
                self.assertEqual(result.returncode, 255)
                self.assertEqual(result.stderr.decode(), FATAL_TEXT + cause)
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
