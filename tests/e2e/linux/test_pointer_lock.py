"""Mouse-look: a click in the game locks the pointer, and movement then
arrives as movementX/Y; Esc or the page releases it, and Ctrl+F1 still
opens the prompt while it is locked, the prompt releasing it. Every other
permission a page asks for is denied without a dialog."""

import unittest

from tarnwick_session import CAPTION_SUFFIX, Session, settings_text, wait_until

# What the page (pointer-lock.html) is told when it asks, in its title; a
# dialog would leave a question unanswered. A desktop without a camera or a
# microphone answers those two before anyone is asked.
DENIED = ("camera=OverconstrainedError clipboard=NotAllowedError geolocation=denied1 "
          "microphone=OverconstrainedError notifications=denied")


class PointerLock(unittest.TestCase):
    def test_a_click_locks_the_pointer_and_the_player_gets_it_back(self):
        session = Session(self)
        session.write_settings(settings_text(("地址", session.url("pointer-lock.html"))))
        window = session.start()
        session.wait_for_caption(window, "asked " + DENIED + CAPTION_SUFFIX)
        session.wait_until_ready()

        def lock():
            left, top, width, height = session.outer_rect(window)
            session.click(left + width // 2, top + height // 2)
            session.wait_for_caption(window, "locked" + CAPTION_SUFFIX)
            session.run("xdotool", "mousemove_relative", "--", "7", "5", check=True)
            session.wait_for_caption(window, "locked moved" + CAPTION_SUFFIX)

        # How the lock ends: Esc, the page itself, the prompt.
        lock()
        session.key("Escape")
        session.wait_for_caption(window, "unlocked" + CAPTION_SUFFIX)
        lock()
        session.key("u")
        session.wait_for_caption(window, "unlocked" + CAPTION_SUFFIX)
        lock()
        session.key("ctrl+F1")
        prompt = wait_until(session.prompts, "the prompt")[0]
        session.wait_for_caption(window, "unlocked" + CAPTION_SUFFIX)
        session.key("Escape", window=prompt)
        wait_until(lambda: not session.prompts(), "the prompt closed")
        lock()
        self.assertEqual(session.close(window), 0)


if __name__ == "__main__":
    unittest.main()
