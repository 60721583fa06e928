"""A game that hangs (an endless script loop) can be left: a new address
from the prompt and F5 each replace it within 2 s, ending its web process
first, and the close button still ends the program."""

import time
import unittest

from tarnwick_session import CAPTION_SUFFIX, Session, settings_text, wait_until

HUNG_CAPTION = "卡死的游戏" + CAPTION_SUFFIX
# How soon the next page must show once the player has asked for it.
LEAVE_WITHIN = 2.0
# A game that crashes this often in a row is stopped (crash_backoff.h).
CRASHES_BEFORE_STOPPING = 4


class HungPage(unittest.TestCase):
    def test_a_hung_game_can_be_left(self):
        for way in ("new address", "F5", "close"):
            with self.subTest(way):
                session = Session(self)
                session.write_settings(settings_text(("地址", session.url("hang.html"))))
                window = session.start()
                session.wait_for_caption(window, HUNG_CAPTION)
                session.wait_until_ready()
                hung = session.program_processes("WebKitWebProcess")
                wait_until(lambda: "/hanging-now" in session.pages.requests, "the page to hang")
                if way == "new address":
                    session.key("ctrl+F1", window=window)
                    wait_until(session.prompts, "the prompt")
                    session.type(session.url("game.html"))
                    asked = time.monotonic()
                    session.key("Return")
                    session.wait_for_caption(window, "小游戏" + CAPTION_SUFFIX)
                elif way == "F5":
                    # Again and again: the program's own ending of a hung
                    # page is no crash, and never leads to the stopped page.
                    for _ in range(CRASHES_BEFORE_STOPPING):
                        hangs = session.pages.requests.count("/hanging-now")
                        session.key("F5", window=window)
                        wait_until(lambda: session.pages.requests.count("/hanging-now") > hangs,
                                   "the game loaded again, and hung")
                        session.wait_for_caption(window, HUNG_CAPTION)
                    loads = session.pages.requests.count("/hang.html")
                    asked = time.monotonic()
                    session.key("F5", window=window)
                    wait_until(lambda: session.pages.requests.count("/hang.html") > loads, "the game loaded again")
                if way != "close":
                    self.assertLess(time.monotonic() - asked, LEAVE_WITHIN)
                    # The hung page's process is gone.
                    wait_until(lambda: not set(hung) & set(session.program_processes("WebKitWebProcess")),
                               "the hung web process to end")
                self.assertEqual(session.close(window), 0)
            self.doCleanups()
