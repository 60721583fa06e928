"""A game whose web process dies at every load, once its page shows or before
the page arrives: it is reloaded a few times, later each time, then the view
says that the game stopped and loads it again only when the player asks: the
page's button, F5, or a new address."""

import os
import signal
import unittest

from tarnwick_session import CAPTION_SUFFIX, Session, settings_text, wait_until

STOPPED_CAPTION = "游戏已停止" + CAPTION_SUFFIX
CRASHING_CAPTION = "crashing game" + CAPTION_SUFFIX


class CrashRecovery(unittest.TestCase):
    def test_a_game_that_keeps_crashing_stops_until_the_player_asks(self):
        # When the web process dies: once the page shows (the page asks the
        # test to kill it), or while its page is asked for, before it arrives.
        for moment in ("once the page shows", "before the page arrives"):
            with self.subTest(moment):
                self.check_game_that_keeps_crashing(moment)
            self.doCleanups()

    def check_game_that_keeps_crashing(self, moment):
        session = Session(self)

        # The web processes killed at each crash, once they are killed.
        killed = []

        def kill_web_processes():
            pids = session.program_processes("WebKitWebProcess")
            for pid in pids:
                os.kill(pid, signal.SIGKILL)
            killed.append(set(pids))

        def kill_once_shown(handler):
            # It did load, and the caption changes when the view has dealt
            # with the crash.
            session.wait_for_caption(session.main_window(), CRASHING_CAPTION)
            handler.send_response(204)
            handler.end_headers()
            kill_web_processes()

        if moment == "once the page shows":
            page, crash = "/crash.html", "/kill-my-web-process"
            session.pages.routes[crash] = kill_once_shown
        else:
            # Answered with nothing: the process is gone before any page.
            page = crash = "/crash-before-the-page.html"
            session.pages.routes[crash] = lambda handler: kill_web_processes()

        def loads():
            return session.pages.requests.count(page)

        def crashes():
            return session.pages.requests.count(crash)

        def wait_until_stopped_again(count):
            # The request is counted before it is answered, so its crash
            # may be yet to come. Once the page has shown, the caption says
            # when the stopped page is back; a load that died before its
            # page arrived leaves the stopped page's caption as it was, and
            # the sign is then the new web process that the view starts for
            # the stopped page. A key sent before it would go to the dying
            # process and be lost with it.
            wait_until(lambda: crashes() == count, "the game loaded again")
            if moment == "before the page arrives":
                wait_until(lambda: len(killed) == count and
                           set(session.program_processes("WebKitWebProcess")) - killed[-1],
                           "the stopped page's web process")
            session.wait_for_caption(window, STOPPED_CAPTION)

        session.write_settings(settings_text(("地址", session.url(page[1:]))))
        window = session.start()
        session.wait_for_caption(window, STOPPED_CAPTION)
        # The first load and three reloads.
        self.assertEqual((loads(), crashes()), (4, 4))

        # The page's button loads the game once more; it dies again.
        left, top, width, height = session.outer_rect(window)
        frame_left, frame_right, frame_top, frame_bottom = session.frame_extents(window)
        session.click(left + frame_left + (width - frame_left - frame_right) // 2,
                      top + frame_top + (height - frame_top - frame_bottom) // 2)
        wait_until_stopped_again(5)
        self.assertEqual(loads(), 5)
        # So does F5.
        session.key("F5", window=window)
        wait_until_stopped_again(6)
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
