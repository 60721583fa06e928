"""Ctrl+F1 and the address prompt."""

import unittest

from tarnwick_session import CAPTION_SUFFIX, PROMPT_CAPTION, SCREEN, Session, gbk, settings_text, wait_until


class Prompt(unittest.TestCase):
    def open_prompt(self, session, owner):
        before = set(session.prompts())
        session.key("ctrl+F1")
        prompt = wait_until(lambda: set(session.prompts()) - before, "a prompt").pop()
        wait_until(lambda: session.active_window() == prompt, "the prompt to be active")
        self.assertEqual(session.caption(prompt), PROMPT_CAPTION)
        self.assertEqual(session.transient_for(prompt), owner)
        return prompt

    def test_typed_address_is_shown_and_stored_as_typed(self):
        session = Session(self)
        window = session.start()
        session.activate(window)

        prompt = self.open_prompt(session, window)
        # Centred on the screen, wherever the window is.
        left, top, width, height = session.outer_rect(prompt)
        self.assertAlmostEqual(left + width / 2, SCREEN[0] / 2, delta=3)
        self.assertAlmostEqual(top + height / 2, SCREEN[1] / 2, delta=3)
        typed = session.url("game.html")
        session.type(typed)
        session.key("Return")

        session.wait_for_caption(window, "小游戏" + CAPTION_SUFFIX)
        self.assertEqual(session.prompts(), [])
        self.assertEqual(session.settings_bytes(), settings_text(("地址", typed)))

        # The prompt holds the page's address, all selected: OK stores it.
        self.open_prompt(session, window)
        session.key("Return")
        wait_until(lambda: session.prompts() == [], "the prompt to close")
        wait_until(lambda: session.settings_bytes() == settings_text(("地址", "http://" + typed)),
                   "the view's address in the file")
        # Typing replaces the selected address.
        self.open_prompt(session, window)
        session.type("x")
        session.key("Return")
        wait_until(lambda: session.settings_bytes() == settings_text(("地址", "x")), "the typed text")
        self.assertEqual(session.close(window), 0)

    def test_escape_changes_nothing_and_a_second_hotkey_nests(self):
        session = Session(self)
        stored = settings_text(("地址", session.url("game.html")))
        session.write_settings(stored)
        window = session.start()
        session.wait_for_caption(window, "小游戏" + CAPTION_SUFFIX)
        session.activate(window)
        requests = len(session.pages.requests)

        first = self.open_prompt(session, window)
        session.type("elsewhere.html")
        # A second Ctrl+F1 inside the first prompt opens a second one, owned
        # by the first.
        second = self.open_prompt(session, first)
        session.key("Escape")
        wait_until(lambda: session.prompts() == [first], "the second prompt to close")
        session.activate(first)
        session.key("Escape")
        wait_until(lambda: session.prompts() == [], "the first prompt to close")

        self.assertNotEqual(first, second)
        self.assertEqual(session.settings_bytes(), stored)
        self.assertEqual(session.caption(window), "小游戏" + CAPTION_SUFFIX)
        self.assertEqual(len(session.pages.requests), requests)
        self.assertEqual(session.close(window), 0)
        self.assertTrue(session.settings_bytes().startswith(stored))
        self.assertIn(gbk("位置=0\r\n"), session.settings_bytes())

    def test_from_the_background_the_prompt_has_no_owner(self):
        session = Session(self)
        window = session.start()
        wait_until(lambda: session.active_window() == window, "the first activation")
        helper = session.probe("window", "elsewhere")
        other = int(wait_until(lambda: helper[:1], "the other window")[0])
        session.activate(other)

        prompt = self.open_prompt(session, None)
        # The main window stays usable: it can even be closed, which ends
        # the prompt with it.
        session.activate(window)
        self.assertEqual(session.close(window), 0)
        self.assertEqual(session.prompts(), [])


if __name__ == "__main__":
    unittest.main()
