"""The game page in the view: new windows, dialogs, a crashed web process and
what the page keeps from one run to the next."""

import os
import signal
import unittest

from tarnwick_session import CAPTION_SUFFIX, Session, exact_name, settings_text, wait_until


class Page(unittest.TestCase):
    def test_window_open_goes_to_a_window_of_its_own(self):
        session = Session(self)
        session.write_settings(settings_text(("地址", session.url("opener.html"))))
        window = session.start()
        session.wait_for_caption(window, "开窗页" + CAPTION_SUFFIX)
        left, top, width, height = session.outer_rect(window)
        session.run("xdotool", "mousemove", str(left + width // 2), str(top + height // 2), "click", "1",
                    check=True)

        popup = wait_until(lambda: session.visible_windows("^弹出页$"), "the new window")[0]
        self.assertNotEqual(popup, window)
        # The main view's next load, F5, comes after anything the click did
        # to it: it loads the opener again, and nothing came in between.
        session.focus(window)
        session.key("F5")
        wait_until(lambda: session.pages.requests.count("/opener.html") == 2, "the main view's next load")
        # The reloaded page reports an empty title first, then its own.
        session.wait_for_caption(window, "开窗页" + CAPTION_SUFFIX)
        self.assertEqual([path for path in session.pages.requests if "opener" in path or "popup" in path],
                         ["/opener.html", "/popup.html", "/opener.html"])
        self.assertEqual(session.close(window), 0)

    def test_page_dialogs_pass_without_showing_anything(self):
        session = Session(self)
        session.write_settings(settings_text(("地址", session.url("silent.html"))))
        window = session.start()
        session.wait_for_caption(window, "silent false null" + CAPTION_SUFFIX)
        self.assertEqual(session.visible_windows("."), [window])
        # A page that asks before it is left is left for the player's next
        # address.
        left, top, width, height = session.outer_rect(window)
        session.wait_until_ready()
        session.click(left + width // 2, top + height // 2)
        session.key("ctrl+F1", window=window)
        wait_until(session.prompts, "the prompt")
        session.type(session.url("open.html#silent.html"))
        session.key("Return")
        session.wait_for_caption(window, "自动开窗页" + CAPTION_SUFFIX)
        # The page in a window that the game opened is as silent.
        opened = wait_until(lambda: session.visible_windows(exact_name("silent false null")), "the opened window")
        self.assertEqual(sorted(session.visible_windows(".")), sorted([window] + opened))
        self.assertEqual(session.close(window), 0)

    def test_a_crashed_web_process_is_reloaded(self):
        session = Session(self)
        session.write_settings(settings_text(("地址", session.url("game.html"))))
        window = session.start()
        session.wait_for_caption(window, "小游戏" + CAPTION_SUFFIX)
        web = session.program_processes("WebKitWebProcess")
        self.assertTrue(web, "no web process found")
        for pid in web:
            os.kill(pid, signal.SIGKILL)
        wait_until(lambda: session.pages.requests.count("/game.html") == 2, "the page loaded again")
        session.wait_for_caption(window, "小游戏" + CAPTION_SUFFIX)
        self.assertEqual(session.close(window), 0)

    def test_webgl_draws_whatever_the_renderer(self):
        session = Session(self)
        session.write_settings(settings_text(("地址", session.url("webgl.html"))))
        window = session.start()
        session.wait_for_caption(window, "webgl drawn" + CAPTION_SUFFIX)

        def green_pixels():
            pixels = session.client_pixels(window)
            return sum(1 for i in range(0, len(pixels) - 2, 3) if pixels[i:i + 3] == b"\x00\xff\x00")
        # The 300 x 200 canvas shows on the screen, not only in the page.
        wait_until(lambda: green_pixels() >= 300 * 200, "the green canvas on the screen")
        self.assertEqual(session.close(window), 0)

    def test_cookies_and_local_storage_survive_a_restart(self):
        session = Session(self)
        session.write_settings(settings_text(("地址", session.url("memory.html"))))
        for visit in (1, 2):
            window = session.start()
            session.wait_for_caption(window, f"cookie {visit} storage {visit}" + CAPTION_SUFFIX)
            self.assertEqual(session.close(window), 0)


if __name__ == "__main__":
    unittest.main()
