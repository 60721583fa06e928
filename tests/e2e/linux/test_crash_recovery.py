"""A game whose web process dies at every load: it is reloaded a few times,
later each time, then the view says that the game stopped and loads it again
only when the player asks: the page's button, F5, or a new address."""

import os
import signal
import unittest

from tarnwick_session import CAPTION_SUFFIX, Session, settings_text, wait_until

STOPPED_CAPTION = "游戏已停止" + CAPTION_SUFFIX
CRASHING_CAPTION = "crashing game" + CAPTION_SUFFIX


class CrashRecovery(unittest.TestCase):
    def test_a_game_that_keeps_crashing_stops_until_the_player_asks(self):
        session = Session(self)

        def kill_web_process(handler):
            # Once the page shows: it did load, and the caption changes when
            # the view has dealt with the crash.
            session.wait_for_caption(session.main_window(), CRASHING_CAPTION)
            handler.send_response(204)
            handler.end_headers()
            for pid in session.program_processes("WebKitWebProcess"):
                os.kill(pid, signal.SIGKILL)
        session.pages.routes["/kill-my-web-process"] = kill_web_process

        def loads():
            return session.pages.requests.count("/crash.html")

        def crashes():
            return session.pages.requests.count("/kill-my-web-process")

        session.write_settings(settings_text(("地址", session.url("crash.html"))))
        window = session.start()
        session.wait_for_caption(window, STOPPED_CAPTION)
        # The first load and three reloads.
        self.assertEqual((loads(), crashes()), (4, 4))

        # The page's button loads the game once more; it dies again.
        left, top, width, height = session.outer_rect(window)
        frame_left, frame_right, frame_top, frame_bottom = session.frame_extents(window)
        session.click(left + frame_left + (width - frame_left - frame_right) // 2,
                      top + frame_top + (height - frame_top - frame_bottom) // 2)
        wait_until(lambda: crashes() == 5, "the game loaded again")
        session.wait_for_caption(window, STOPPED_CAPTION)
        self.assertEqual(loads(), 5)
        # So does F5.
        session.key("F5", window=window)
        wait_until(lambda: crashes() == 6, "the game loaded again")
        session.wait_for_caption(window, STOPPED_CAPTION)
        self.assertEqual(loads(), 6)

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
