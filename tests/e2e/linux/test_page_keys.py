"""The page keys the Windows control gives: F5 loads the page again, Ctrl
with the wheel or with + / - / 0 zooms the page and back. The page sees each
key first and may keep it."""

import unittest

from tarnwick_session import CAPTION_SUFFIX, Session, settings_text, wait_until


class PageKeys(unittest.TestCase):
    def start_at(self, page):
        session = Session(self)
        session.write_settings(settings_text(("地址", session.url(page))))
        window = session.start()
        wait_until(lambda: session.caption(window).startswith("keys "), "the page's report")
        session.wait_until_ready()
        session.focus(window)
        return session, window

    @staticmethod
    def report(session, window):
        """The page's layout width and the F5 presses it kept."""
        _, width, _, taken = session.caption(window).removesuffix(CAPTION_SUFFIX).split()
        return int(width), int(taken)

    def test_f5_loads_the_page_again(self):
        session, window = self.start_at("keys.html")
        session.key("F5")
        wait_until(lambda: session.pages.requests.count("/keys.html") == 2, "the page asked for again")
        self.assertEqual(session.close(window), 0)

    def test_a_page_that_takes_f5_keeps_it(self):
        session, window = self.start_at("keys.html#take-f5")
        own_width, _ = self.report(session, window)
        session.key("F5")
        wait_until(lambda: self.report(session, window)[1] == 1, "the page to take F5")
        # The zoom comes back from the page after F5 did: by then a reload
        # would have been asked for.
        session.key("ctrl+plus")
        wait_until(lambda: self.report(session, window)[0] != own_width, "the zoom")
        self.assertEqual(session.pages.requests.count("/keys.html"), 1)
        self.assertEqual(session.close(window), 0)

    def test_ctrl_with_the_wheel_and_plus_minus_zero_zooms_the_page(self):
        session, window = self.start_at("keys.html")
        own_width, _ = self.report(session, window)
        left, top, width, height = session.outer_rect(window)
        session.run("xdotool", "mousemove", str(left + width // 2), str(top + height // 2), check=True)

        # Each gesture zooms one step in or out from the page's own size.
        cases = [
            (["key", "ctrl+plus"], "in"),
            (["key", "ctrl+equal"], "in"),
            (["key", "ctrl+KP_Add"], "in"),
            (["keydown", "ctrl", "click", "4", "keyup", "ctrl"], "in"),
            (["key", "ctrl+minus"], "out"),
            (["key", "ctrl+KP_Subtract"], "out"),
            (["keydown", "ctrl", "click", "5", "keyup", "ctrl"], "out"),
        ]
        widths = {"in": set(), "out": set()}
        for gesture, direction in cases:
            with self.subTest(gesture=" ".join(gesture)):
                session.run("xdotool", *gesture, check=True)
                wait_until(lambda: self.report(session, window)[0] != own_width, "the zoom")
                widths[direction].add(self.report(session, window)[0])
                session.key("ctrl+0")
                wait_until(lambda: self.report(session, window)[0] == own_width, "the page's own size")
        self.assertEqual(len(widths["in"]), 1, widths)
        self.assertEqual(len(widths["out"]), 1, widths)
        self.assertLess(widths["in"].pop(), own_width)
        self.assertGreater(widths["out"].pop(), own_width)
        self.assertEqual(session.close(window), 0)


if __name__ == "__main__":
    unittest.main()
