"""The first start without a settings file, and the first close."""

import unittest

from tarnwick_session import DESIGN_CAPTION, CAPTION_SUFFIX, Session, settings_text, wait_until


class FirstStart(unittest.TestCase):
    def test_opens_at_the_defaults_on_a_blank_page_and_saves_on_close(self):
        session = Session(self)
        window = session.start()

        wait_until(lambda: session.is_viewable(window), "the window to be shown")
        self.assertEqual(session.outer_rect(window), (50, 50, 800, 600))
        self.assertFalse(session.is_maximised(window) or session.is_iconic(window))
        # The keyboard focus is in the program: it is the active window.
        wait_until(lambda: session.active_window() == window, "the window to be active")
        # The blank page fills the whole client area.
        wait_until(lambda: set(session.client_pixels(window)) == {255}, "a white client area")
        # about:blank reports an empty title, or none at all.
        self.assertIn(session.caption(window), (DESIGN_CAPTION, CAPTION_SUFFIX))
        self.assertIsNone(session.settings_bytes())
        # The icon comes in both sizes.
        icons = session.run("xprop", "-id", str(window), "_NET_WM_ICON")
        self.assertIn("Icon (16 x 16)", icons)
        self.assertIn("Icon (32 x 32)", icons)

        self.assertEqual(session.close(window), 0)
        self.assertEqual(session.settings_bytes(),
                         settings_text(("位置", 0), ("左边", 50), ("顶边", 50), ("高度", 600), ("宽度", 800)))


if __name__ == "__main__":
    unittest.main()
