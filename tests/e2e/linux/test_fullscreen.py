"""A page in fullscreen: a state of the window of its own.

The page (fullscreen.html) goes fullscreen when the player presses F and
leaves it on X. From each starting state the page must fill the screen,
the window must come back to where and how it was, with the page filling
its client area as before, and a close while the page is fullscreen, by
the window manager or by Alt+F4, must end the program normally and save
the window as it was before fullscreen. A page whose web process dies in
fullscreen leaves the window as it was, too. A window that the page opened
may go fullscreen as well, and nothing that follows crashes the program. The
first Esc leaves a page's fullscreen, also on a page loaded from the
prompt after a busy game (WebGL and Web Audio), and also while the page's
web process cannot answer: the window itself leaves.
"""

import os
import signal
import unittest

from tarnwick_session import CAPTION_SUFFIX, SCREEN, Session, exact_name, settings_text, wait_until

SAVED = (120, 90, 700, 500)
GREEN = b"\x00\xff\x00"


def saved_file(state, rect, address):
    left, top, width, height = rect
    return settings_text(("位置", state), ("左边", left), ("顶边", top), ("高度", height), ("宽度", width),
                         ("地址", address))


class Fullscreen(unittest.TestCase):
    def test_the_page_fills_the_screen_and_the_window_comes_back_as_it_was(self):
        # Starting state, stored rectangle, and how the player closes the window.
        cases = [
            ("normal", 0, SAVED, "close button"),
            ("normal", 0, SAVED, "Alt+F4"),
            ("maximised", 3, SAVED, "Alt+F4"),
            ("screen-sized", 0, (0, 0) + SCREEN, "close button"),
        ]
        for name, state, rect, closing in cases:
            with self.subTest(start=name, close=closing):
                session = Session(self)
                address = session.url("fullscreen.html")
                window, before = self.start_in(session, name, state, rect, address)
                self.wait_for_the_page_to_fill(session, window)

                self.go_fullscreen(session, window)
                session.key("x", window=window)
                self.wait_until_back_as_it_was(session, window, state, before)

                # Closed while the page is fullscreen: saved as it was before.
                self.go_fullscreen(session, window)
                if closing == "Alt+F4":
                    session.key("alt+F4", window=window)
                    self.assertEqual(session.wait_for_exit(), 0)
                else:
                    self.assertEqual(session.close(window), 0)
                self.assertEqual(session.settings_bytes(), saved_file(state, rect, address))

    def test_a_page_whose_web_process_dies_in_fullscreen_gives_the_window_back(self):
        for name, state in [("normal", 0), ("maximised", 3)]:
            with self.subTest(start=name):
                session = Session(self)
                address = session.url("fullscreen.html")
                window, before = self.start_in(session, name, state, SAVED, address)

                self.go_fullscreen(session, window)
                for pid in session.program_processes("WebKitWebProcess"):
                    os.kill(pid, signal.SIGKILL)
                # The page is loaded again, and the window is as it was.
                self.wait_until_back_as_it_was(session, window, state, before)
                self.assertEqual(session.close(window), 0)
                self.assertEqual(session.settings_bytes(), saved_file(state, SAVED, address))
            self.doCleanups()

    def test_the_first_esc_leaves_after_a_busy_game(self):
        session = Session(self)
        window, before = self.start_in(session, "normal", 0, SAVED, session.url("fullscreen.html"))
        # Each round: the busy game, then the fullscreen page from the
        # prompt, its fullscreen by a click, and one Esc.
        for round in range(3):
            with self.subTest(round=round):
                self.enter_address(session, window, session.url("webgl-audio.html"))
                session.wait_for_caption(window, "webgl audio playing" + CAPTION_SUFFIX)
                self.enter_address(session, window, session.url(f"fullscreen.html?{round}"))
                session.wait_for_caption(window, "全屏页" + CAPTION_SUFFIX)
                self.wait_for_the_page_to_fill(session, window)
                left, top, width, height = before
                session.click(left + width // 2, top + height // 2)
                session.wait_for_caption(window, "全屏页 fullscreen" + CAPTION_SUFFIX)
                wait_until(lambda: "_NET_WM_STATE_FULLSCREEN" in session.net_wm_state(window), "it fullscreen")
                session.key("Escape")
                self.wait_until_back_as_it_was(session, window, 0, before)
        self.assertEqual(session.close(window), 0)

    def test_the_first_esc_leaves_by_the_window_itself(self):
        # WebKit's own Esc asks the page's web process to leave, and that
        # request is dropped now and then. With the web process stopped it
        # can never be answered: the window leaves fullscreen on the first
        # Esc all the same, and the page follows once it runs again.
        session = Session(self)
        window, before = self.start_in(session, "normal", 0, SAVED, session.url("fullscreen.html"))
        self.go_fullscreen(session, window)
        stopped = session.program_processes("WebKitWebProcess")
        self.assertTrue(stopped)
        for pid in stopped:
            os.kill(pid, signal.SIGSTOP)
        try:
            session.key("Escape")
            wait_until(lambda: "_NET_WM_STATE_FULLSCREEN" not in session.net_wm_state(window),
                       "the window out of fullscreen, its page stopped", timeout=10)
        finally:
            for pid in stopped:
                os.kill(pid, signal.SIGCONT)
        self.wait_until_back_as_it_was(session, window, 0, before)
        # The page went out of fullscreen by that one Esc, and goes in again.
        self.go_fullscreen(session, window)
        self.assertEqual(session.close(window), 0)

    @staticmethod
    def enter_address(session, window, address):
        session.key("ctrl+F1", window=window)
        wait_until(session.prompts, "the prompt")
        session.type(address)
        session.key("Return")
        wait_until(lambda: not session.prompts(), "the prompt closed")

    def test_a_window_that_the_page_opened_goes_fullscreen_without_harm(self):
        # What follows once the page in the opened window has been
        # fullscreen: the game's web process, which it shares, may die at any
        # time later, and the game may be closed with that window open or not.
        cases = [
            ("its web process dies in fullscreen", ["kill"]),
            ("it is closed, then its web process dies", ["leave", "close window", "kill"]),
            ("it is closed, then the game", ["leave", "close window"]),
            ("the game is closed with it open", ["leave"]),
        ]
        for name, steps in cases:
            with self.subTest(name):
                session = Session(self)
                address = session.url("open.html#fullscreen.html")
                session.write_settings(saved_file(0, SAVED, address))
                window = session.start()
                session.wait_for_caption(window, "自动开窗页" + CAPTION_SUFFIX)
                opened = wait_until(lambda: session.visible_windows(exact_name("全屏页")), "the opened window")[0]
                session.key("f", window=opened)
                wait_until(lambda: "_NET_WM_STATE_FULLSCREEN" in session.net_wm_state(opened), "it fullscreen")
                for step in steps:
                    if step == "leave":
                        session.key("x", window=opened)
                        wait_until(lambda: "_NET_WM_STATE_FULLSCREEN" not in session.net_wm_state(opened),
                                   "it out of fullscreen")
                    elif step == "close window":
                        session.run("wmctrl", "-i", "-c", hex(opened), check=True)
                        wait_until(lambda: not session.visible_windows(exact_name("全屏页")), "it closed")
                    else:
                        loads = session.pages.requests.count("/open.html")
                        for pid in session.program_processes("WebKitWebProcess"):
                            os.kill(pid, signal.SIGKILL)
                        # The game is loaded again, and a window left open
                        # is no longer fullscreen.
                        wait_until(lambda: session.pages.requests.count("/open.html") > loads,
                                   "the game loaded again")
                        if session.is_viewable(opened):
                            wait_until(lambda: "_NET_WM_STATE_FULLSCREEN" not in session.net_wm_state(opened),
                                       "it out of fullscreen")
                session.wait_for_caption(window, "自动开窗页" + CAPTION_SUFFIX)
                self.assertEqual(session.close(window), 0)
                self.assertEqual(session.settings_bytes(), saved_file(0, SAVED, address))
            self.doCleanups()

    def go_fullscreen(self, session, window):
        session.key("f", window=window)
        session.wait_for_caption(window, "全屏页 fullscreen" + CAPTION_SUFFIX)
        wait_until(lambda: "_NET_WM_STATE_FULLSCREEN" in session.net_wm_state(window), "the window fullscreen")
        self.wait_for_the_page_to_fill(session, window, SCREEN)

    @staticmethod
    def start_in(session, name, state, rect, address):
        """Starts with the fullscreen page in the stored state and rectangle;
        the main window and its outer rectangle in that state."""
        session.write_settings(saved_file(state, rect, address))
        window = session.start()
        session.wait_for_caption(window, "全屏页" + CAPTION_SUFFIX)
        wait_until(lambda: session.is_maximised(window) == (state == 3), f"the window {name}")
        return window, session.outer_rect(window)

    def wait_until_back_as_it_was(self, session, window, state, before):
        """Until the page is out of fullscreen and the window is where and
        how it was, with the page filling it."""
        session.wait_for_caption(window, "全屏页" + CAPTION_SUFFIX)
        wait_until(lambda: "_NET_WM_STATE_FULLSCREEN" not in session.net_wm_state(window),
                   "the window out of fullscreen")
        wait_until(lambda: session.outer_rect(window) == before, "the window back in its place")
        self.assertEqual(session.is_maximised(window), state == 3)
        self.wait_for_the_page_to_fill(session, window)

    @staticmethod
    def wait_for_the_page_to_fill(session, window, size=None):
        """Until the page (all green) covers the whole client area, which is
        `size` when given."""
        def filled():
            pixels = session.client_pixels(window)
            expected = len(pixels) if size is None else size[0] * size[1] * 3
            return len(pixels) == expected > 0 and pixels == GREEN * (expected // 3)
        wait_until(filled, "the page over the whole client area")


if __name__ == "__main__":
    unittest.main()
