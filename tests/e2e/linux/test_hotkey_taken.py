"""Ctrl+F1 held by another client before the program starts."""

import time
import unittest

from tarnwick_session import CAPTION_SUFFIX, Session, settings_text, wait_until


class HotkeyTaken(unittest.TestCase):
    def test_program_runs_without_its_hotkey(self):
        session = Session(self)
        holder = session.probe("grab-ctrl-f1")
        wait_until(lambda: holder, "the other client's grab")
        self.assertEqual(holder[0], "grabbed")

        session.write_settings(settings_text(("地址", session.url("game.html"))))
        window = session.start()
        session.wait_for_caption(window, "小游戏" + CAPTION_SUFFIX)
        session.activate(window)
        session.key("ctrl+F1")
        wait_until(lambda: "hotkey" in holder, "the press at the other client")
        time.sleep(1.0)
        self.assertEqual(session.prompts(), [])
        self.assertEqual(session.close(window), 0)


if __name__ == "__main__":
    unittest.main()
