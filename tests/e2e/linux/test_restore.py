"""Closing in each window state, and the next start restoring it.

Each case starts from a settings file with a known rectangle, brings the
window into a state as the player would, closes it, looks at the file byte
for byte, starts again and looks at the window.
"""

import signal
import unittest

from tarnwick_session import CAPTION_SUFFIX, SCREEN, Session, settings_text, wait_until

SAVED = (120, 90, 700, 500)


def saved_file(state, rect=SAVED):
    left, top, width, height = rect
    return settings_text(("位置", state), ("左边", left), ("顶边", top), ("高度", height), ("宽度", width))


class CloseAndRestore(unittest.TestCase):
    def start_at_saved_rect(self, session):
        session.write_settings(saved_file(0))
        window = session.start()
        wait_until(lambda: session.is_viewable(window), "the window to be shown")
        self.assertEqual(session.outer_rect(window), SAVED)
        return window

    def test_closed_normal_saves_the_rectangle_and_reopens_there(self):
        session = Session(self)
        window = self.start_at_saved_rect(session)
        # The player moves and resizes the window.
        session.run("xdotool", "windowmove", str(window), "333", "222", check=True)
        session.run("xdotool", "windowsize", str(window), "640", "420", check=True)
        wait_until(lambda: session.outer_rect(window)[:2] != SAVED[:2], "the window to move")
        wait_until(lambda: session.outer_rect(window)[2] != SAVED[2], "the window to be resized")
        moved = session.outer_rect(window)
        self.assertEqual(session.close(window), 0)
        self.assertEqual(session.settings_bytes(), saved_file(0, moved))

        window = session.start()
        wait_until(lambda: session.is_viewable(window), "the window to be shown")
        self.assertEqual(session.outer_rect(window), moved)
        self.assertFalse(session.is_maximised(window))
        self.assertEqual(session.close(window), 0)

    def test_closed_maximised_or_minimised_saves_only_the_state(self):
        cases = [
            ("maximised", 3,
             lambda s, w: s.run("wmctrl", "-i", "-r", hex(w), "-b", "add,maximized_vert,maximized_horz"),
             lambda s, w: s.is_maximised(w)),
            ("minimised", 2,
             lambda s, w: s.run("xdotool", "windowminimize", str(w)),
             lambda s, w: s.is_iconic(w)),
        ]
        for name, state, bring, is_in_state in cases:
            with self.subTest(name):
                session = Session(self)
                window = self.start_at_saved_rect(session)
                bring(session, window)
                wait_until(lambda: is_in_state(session, window), f"the window {name}")
                self.assertEqual(session.close(window), 0)
                # Only 位置 changed: the rectangle stays the last normal one.
                self.assertEqual(session.settings_bytes(), saved_file(state))

                window = session.start()
                wait_until(lambda: is_in_state(session, window), f"the window to open {name}")
                # Restoring it gives the saved rectangle.
                if state == 3:
                    session.run("wmctrl", "-i", "-r", hex(window), "-b", "remove,maximized_vert,maximized_horz")
                    wait_until(lambda: not session.is_maximised(window), "the window restored")
                else:
                    session.run("wmctrl", "-i", "-a", hex(window))
                    wait_until(lambda: session.is_viewable(window) and not session.is_iconic(window),
                               "the window restored")
                wait_until(lambda: session.outer_rect(window) == SAVED, "the saved rectangle")
                self.assertEqual(session.close(window), 0)
                self.assertEqual(session.settings_bytes(), saved_file(0))

    def test_a_rectangle_on_no_screen_is_brought_onto_the_nearest(self):
        session = Session(self)
        session.write_settings(saved_file(0, (5000, 100, 700, 500)))
        window = session.start()
        wait_until(lambda: session.is_viewable(window), "the window to be shown")
        self.assertEqual(session.outer_rect(window), (SCREEN[0] - 700, 100, 700, 500))
        self.assertEqual(session.close(window), 0)
        self.assertEqual(session.settings_bytes(), saved_file(0, (SCREEN[0] - 700, 100, 700, 500)))

    def test_a_stored_size_below_the_floor_still_gives_a_usable_window(self):
        # Windows' minimum tracking width keeps the caption's buttons; below
        # the caption a line of the page stays.
        least_width, least_client_height = 136, 24
        for width, height in [("0", "0"), ("1", "1"), ("-7", "-300")]:
            with self.subTest(width=width, height=height):
                session = Session(self)
                session.write_settings(settings_text(("位置", 0), ("左边", 120), ("顶边", 90),
                                                     ("高度", height), ("宽度", width)))
                window = session.start()
                wait_until(lambda: session.is_viewable(window), "the window to be shown")
                _, _, top, bottom = session.frame_extents(window)
                left, top_edge, outer_width, outer_height = session.outer_rect(window)
                self.assertEqual((left, top_edge), (120, 90))
                self.assertGreaterEqual(outer_width, least_width)
                self.assertGreaterEqual(outer_height - top - bottom, least_client_height)
                # The player drags it smaller still; the window manager is done
                # with that once it has carried out the move that follows.
                session.run("xdotool", "windowsize", str(window), "1", "1", check=True)
                session.run("xdotool", "windowmove", str(window), "300", "200", check=True)
                wait_until(lambda: session.outer_rect(window)[:2] != (120, 90), "the window to move")
                real = session.outer_rect(window)
                self.assertGreaterEqual(real[2], least_width)
                self.assertGreaterEqual(real[3] - top - bottom, least_client_height)
                # What is stored is the window's real rectangle.
                self.assertEqual(session.close(window), 0)
                self.assertEqual(session.settings_bytes(), saved_file(0, real))

    def test_the_floor_holds_without_the_window_managers_hint(self):
        # The window manager has not taken the window on, so no size hint of
        # its keeps the window large: the program's own floor does, as
        # Windows' minimum tracking size does for a window it moves. Without
        # frame extents yet, the floor is Windows' own, 136 by 39.
        session = Session(self)
        session.pause_window_manager(self)
        address = ("地址", session.url("game.html"))
        session.write_settings(settings_text(("位置", 0), ("左边", 120), ("顶边", 90), ("高度", 0), ("宽度", 0),
                                             address))
        window = session.start()
        session.wait_for_caption(window, "小游戏" + CAPTION_SUFFIX)
        session.send_signal(signal.SIGTERM)
        self.assertEqual(session.wait_for_exit(), 0)
        self.assertEqual(session.settings_bytes(),
                         settings_text(("位置", 0), ("左边", 120), ("顶边", 90), ("高度", 39), ("宽度", 136), address))


if __name__ == "__main__":
    unittest.main()
