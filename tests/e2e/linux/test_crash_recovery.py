"""A game whose web process dies at every load: it is reloaded a few times,
later each time, then the view says that the game stopped and loads it again
only when the player asks: the page's button, F5, or a new address."""

import http.server
import os
import signal
import unittest

from tarnwick_session import CAPTION_SUFFIX, Session, settings_text, wait_until

STOPPED_CAPTION = "游戏已停止" + CAPTION_SUFFIX


class CrashRecovery(unittest.TestCase):
    def test_a_game_that_keeps_crashing_stops_until_the_player_asks(self):
        session = Session(self)

        def serve_and_crash(handler):
            http.server.SimpleHTTPRequestHandler.do_GET(handler)
            handler.wfile.flush()
            for pid in session.program_processes("WebKitWebProcess"):
                os.kill(pid, signal.SIGKILL)
        session.pages.routes["/crash.html"] = serve_and_crash

        def loads():
            return session.pages.requests.count("/crash.html")

        session.write_settings(settings_text(("地址", session.url("crash.html"))))
        window = session.start()
        session.wait_for_caption(window, STOPPED_CAPTION)
        # The first load and three reloads.
        self.assertEqual(loads(), 4)

        # The page's button loads the game once more; it dies again.
        left, top, width, height = session.outer_rect(window)
        frame_left, frame_right, frame_top, frame_bottom = session.frame_extents(window)
        session.click(left + frame_left + (width - frame_left - frame_right) // 2,
                      top + frame_top + (height - frame_top - frame_bottom) // 2)
        wait_until(lambda: loads() == 5, "the game loaded again")
        session.wait_for_caption(window, STOPPED_CAPTION)
        # So does F5.
        session.key("F5", window=window)
        wait_until(lambda: loads() == 6, "the game loaded again")
        session.wait_for_caption(window, STOPPED_CAPTION)

        # A new address from the prompt plays.
        session.key("ctrl+F1", window=window)
        wait_until(session.prompts, "the prompt")
        session.type(session.url("game.html"))
        session.key("Return")
        session.wait_for_caption(window, "小游戏" + CAPTION_SUFFIX)
        self.assertEqual(loads(), 6)
        self.assertEqual(session.close(window), 0)


if __name__ == "__main__":
    unittest.main()
