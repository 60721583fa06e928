"""Ctrl+F1 held by another client before the program starts."""

import unittest

from tarnwick_session import CAPTION_SUFFIX, Session, settings_text, wait_until

# The program's debug lines, as GLib writes them on standard error, and the
# words of the refused grab's.
DEBUG_LINE = "tarnwick-DEBUG: "
REFUSED_GRAB_WORDS = ("XGrabKey F1 ", "BadAccess")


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
        # The program's next key, F5, comes after Ctrl+F1 would have: once
        # it has loaded the page again, a prompt for Ctrl+F1 would be open.
        session.key("F5")
        wait_until(lambda: session.pages.requests.count("/game.html") == 2, "the program's next key")
        self.assertEqual(session.prompts(), [])
        self.assertEqual(session.close(window), 0)
        # Without G_MESSAGES_DEBUG the refusal is not told.
        self.assertNotIn(DEBUG_LINE, session.log_text())

    def test_the_refused_grab_is_told_when_asked(self):
        session = Session(self)
        holder = session.probe("grab-ctrl-f1")
        wait_until(lambda: holder == ["grabbed"], "the other client's grab")
        session.write_settings(settings_text(("地址", session.url("game.html"))))
        window = session.start(env={"G_MESSAGES_DEBUG": "tarnwick"})
        session.wait_for_caption(window, "小游戏" + CAPTION_SUFFIX)

        def refusal():
            return [line for line in session.log_text().splitlines()
                    if all(words in line for words in (DEBUG_LINE, *REFUSED_GRAB_WORDS))]
        wait_until(refusal, "the refused grab's debug line")
        self.assertEqual(session.close(window), 0)


if __name__ == "__main__":
    unittest.main()
