"""Linux on a player's own screen: a HiDPI screen (GDK_SCALE=2).

On every scale the settings file holds GTK's application pixels: a window
closed at a size comes back at that size start after start, and the page
fills the client area to the pixel.
"""

import unittest

from tarnwick_session import Session, settings_text, wait_until

# A large screen, as a HiDPI laptop's, that holds the window at scale 2.
LARGE_SCREEN = (2560, 1600)
SAVED = (120, 90, 800, 600)
GREEN = b"\x00\xff\x00"


def saved_file(rect, address):
    left, top, width, height = rect
    return settings_text(("位置", 0), ("左边", left), ("顶边", top), ("高度", height), ("宽度", width),
                         ("地址", address))


def in_application_pixels(rect, scale):
    """A rectangle of screen pixels as GTK reads it back at `scale`: the
    corner rounded down, the size up."""
    left, top, width, height = rect
    return (left // scale, top // scale, -(-width // scale), -(-height // scale))


class Screens(unittest.TestCase):
    def test_a_window_comes_back_at_its_size_and_the_page_fills_it(self):
        for scale in (1, 2):
            with self.subTest(scale=scale):
                session = Session(self, screen=LARGE_SCREEN)
                address = session.url("fullscreen.html")
                session.write_settings(saved_file(SAVED, address))
                for start in (1, 2, 3):
                    window = session.start(env={"GDK_SCALE": str(scale)})
                    wait_until(lambda: session.is_viewable(window), "the window to be shown")
                    wait_until(lambda: session.caption(window).startswith("全屏页"), "the page")
                    self.assertEqual(in_application_pixels(session.outer_rect(window), scale), SAVED,
                                     f"start {start}")
                    self.wait_for_the_page_to_fill(session, window)
                    self.assertEqual(session.close(window), 0)
                    self.assertEqual(session.settings_bytes(), saved_file(SAVED, address), f"start {start}")

    def wait_for_the_page_to_fill(self, session, window):
        """Until the page (all green) covers the whole client area."""
        def filled():
            pixels = session.client_pixels(window)
            return len(pixels) > 0 and pixels == GREEN * (len(pixels) // 3)
        wait_until(filled, "the page over the whole client area")


if __name__ == "__main__":
    unittest.main()
