"""Mouse-look: a click in the game locks the pointer, and movement then
arrives as movementX/Y; Esc or the page releases it, and Ctrl+F1 still
opens the prompt while it is locked, the prompt releasing it. The lock
ends when the page leaves fullscreen (Esc or its exitFullscreen()) and when
the window stops being the active one, and no movement reaches the page
after that. The game's
frames keep reaching the screen while the pointer is locked and after it is
released. Every other permission a page asks for is denied without a
dialog."""

import unittest

from tarnwick_session import CAPTION_SUFFIX, Session, exact_name, settings_text, wait_until

# What the page (pointer-lock.html) is told when it asks, in its title; a
# dialog would leave a question unanswered. A desktop without a camera or a
# microphone answers those two before anyone is asked.
DENIED = ("camera=OverconstrainedError clipboard=NotAllowedError geolocation=denied1 "
          "microphone=OverconstrainedError notifications=denied")


def frames_arrive(session, window, what):
    """Waits until the window shows another frame of the page, which draws
    every frame in another colour."""
    first = session.client_pixels(window)
    wait_until(lambda: session.client_pixels(window) != first, "new frames on the screen " + what)


def lock(session, window, suffix):
    """A click in the window locks the pointer; movement then reaches the
    page, and its frames still reach the screen."""
    left, top, width, height = session.outer_rect(window)
    session.click(left + width // 2, top + height // 2)
    session.wait_for_caption(window, "locked" + suffix)
    session.run("xdotool", "mousemove_relative", "--", "7", "5", check=True)
    session.wait_for_caption(window, "locked moved" + suffix)
    frames_arrive(session, window, "while the pointer is locked")


class PointerLock(unittest.TestCase):
    def test_a_click_locks_the_pointer_and_the_player_gets_it_back(self):
        session = Session(self)
        session.write_settings(settings_text(("地址", session.url("pointer-lock.html"))))
        window = session.start()
        session.wait_for_caption(window, "asked " + DENIED + CAPTION_SUFFIX)
        session.wait_until_ready()

        # How the lock ends: Esc, the page itself, the prompt.
        frames_arrive(session, window, "before the lock")
        lock(session, window, CAPTION_SUFFIX)
        session.key("Escape")
        session.wait_for_caption(window, "unlocked" + CAPTION_SUFFIX)
        frames_arrive(session, window, "after the lock")
        lock(session, window, CAPTION_SUFFIX)
        session.key("u")
        session.wait_for_caption(window, "unlocked" + CAPTION_SUFFIX)
        lock(session, window, CAPTION_SUFFIX)
        session.key("ctrl+F1")
        prompt = wait_until(session.prompts, "the prompt")[0]
        session.wait_for_caption(window, "unlocked" + CAPTION_SUFFIX)
        session.key("Escape", window=prompt)
        wait_until(lambda: not session.prompts(), "the prompt closed")
        lock(session, window, CAPTION_SUFFIX)
        self.assertEqual(session.close(window), 0)

    def test_a_window_the_game_opens_locks_the_pointer_and_keeps_drawing(self):
        session = Session(self)
        session.write_settings(settings_text(("地址", session.url("opener.html#pointer-lock.html"))))
        window = session.start()
        session.wait_until_ready()
        # The click opens the window only once the opener's page is in.
        session.wait_for_caption(window, "开窗页" + CAPTION_SUFFIX)
        left, top, width, height = session.outer_rect(window)
        session.click(left + width // 2, top + height // 2)
        popup = wait_until(lambda: session.visible_windows(exact_name("asked " + DENIED)), "the new window")[0]
        session.activate(popup)

        lock(session, popup, "")
        session.key("Escape")
        session.wait_for_caption(popup, "unlocked")
        frames_arrive(session, popup, "after the lock")
        self.assertEqual(session.close(window), 0)

    def test_the_lock_ends_with_fullscreen_and_with_the_focus(self):
        # How mouse-look ends, with the mouse still from then on: in page
        # fullscreen by Esc or the page's exitFullscreen(), or in the window
        # when it stops being the active one.
        cases = [
            ("Esc in fullscreen", True),
            ("exitFullscreen()", True),
            ("another window takes the focus", False),
            ("minimised", False),
        ]
        for how, fullscreen in cases:
            with self.subTest(how):
                session = Session(self)
                session.write_settings(settings_text(("地址", session.url("fullscreen-look.html"))))
                window = session.start()
                session.wait_for_caption(window, "全屏视角" + CAPTION_SUFFIX)
                session.wait_until_ready()
                shown = "windowed"
                if fullscreen:
                    session.key("f")
                    wait_until(lambda: "_NET_WM_STATE_FULLSCREEN" in session.net_wm_state(window), "it fullscreen")
                    shown = "fullscreen"
                self.look(session, window, shown)

                if how == "Esc in fullscreen":
                    session.key("Escape")
                elif how == "exitFullscreen()":
                    session.key("x")
                elif how == "another window takes the focus":
                    other = session.spawn(["xmessage", "-name", "other", "-center", "another window"])
                    self.addCleanup(other.kill)
                    found = session.wait_window(exact_name("other"), visible=True)
                    session.activate(found)
                else:
                    session.run("xdotool", "windowminimize", str(window), check=True)
                    wait_until(lambda: session.is_iconic(window), "it minimised")

                # The page is told at once, and nothing moves after.
                page = lambda: session.caption(window).removesuffix(CAPTION_SUFFIX)
                wait_until(lambda: page().startswith("windowed ") and page().endswith((" moved", " after 25")),
                           "the page out of fullscreen, for a while or moved")
                self.assertEqual(page(), "windowed unlocked after 25")
                self.assertNotIn("_NET_WM_STATE_FULLSCREEN", session.net_wm_state(window))
                if how in ("Esc in fullscreen", "exitFullscreen()"):
                    # The game goes on: the player locks the pointer again.
                    self.look(session, window, "windowed")
                self.assertEqual(session.close(window), 0)
            self.doCleanups()

    @staticmethod
    def look(session, window, shown):
        """A click locks the pointer, and the mouse moves the view."""
        left, top, width, height = session.outer_rect(window)
        session.click(left + width // 2, top + height // 2)
        session.wait_for_caption(window, shown + " locked after 25" + CAPTION_SUFFIX)
        session.run("xdotool", "mousemove_relative", "--", "7", "5", check=True)
        session.wait_for_caption(window, shown + " locked moved" + CAPTION_SUFFIX)


if __name__ == "__main__":
    unittest.main()
