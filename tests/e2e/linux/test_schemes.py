"""Addresses of other programs (mailto:, tel:, a made-up scheme) never
replace the game, whether the player clicks a link to one, the page sets
location.href or calls window.open(): the game stays as it was and no
window is left behind. Web addresses behave as in a browser."""

import unittest
import urllib.parse

from tarnwick_session import CAPTION_SUFFIX, Session, exact_name, settings_text, wait_until

MAILTO = "mailto:player@example.com"
TEL = "tel:+861012345678"
MADE_UP = "tarnwick-test-scheme:level/2"


class Schemes(unittest.TestCase):
    def test_an_address_of_another_program_never_replaces_the_game(self):
        # The address and how the page goes to it; the caption it ends with;
        # the title of a window opened beside the game, if one opens.
        cases = [
            (MAILTO, "link", "stayed link", None),
            (MAILTO, "script", "stayed script", None),
            (MAILTO, "open", "stayed open null", None),
            (TEL, "link", "stayed link", None),
            (MADE_UP, "link", "stayed link", None),
            (MADE_UP, "script", "stayed script", None),
            (MADE_UP, "open", "stayed open null", None),
            ("game.html", "link", "小游戏", None),
            ("game.html", "script", "小游戏", None),
            ("game.html", "open", "stayed open window", "小游戏"),
            ("blob", "script", "blob page", None),
        ]
        for to, how, caption, opened in cases:
            with self.subTest(to=to, how=how):
                session = Session(self)
                if to == "game.html":
                    to = session.pages.url(to)
                query = urllib.parse.urlencode({"how": how, "to": to})
                session.write_settings(settings_text(("地址", session.url(f"schemes.html?{query}"))))
                window = session.start()
                if how == "link":
                    session.wait_for_caption(window, "地址页 ready" + CAPTION_SUFFIX)
                    session.wait_until_ready()
                    left, top, width, height = session.outer_rect(window)
                    session.click(left + width // 2, top + height // 2)
                session.wait_for_caption(window, caption + CAPTION_SUFFIX)
                if opened is not None:
                    wait_until(lambda: session.visible_windows(exact_name(opened)), "the opened window")
                # Nothing but the game's window, and what the page opened.
                self.assertEqual(len(self.managed_windows(session)), 1 if opened is None else 2)
                self.assertEqual(session.close(window), 0)
            self.doCleanups()

    @staticmethod
    def managed_windows(session):
        text = session.property(None, "_NET_CLIENT_LIST")
        return [] if "#" not in text else [w for w in text.split("#")[1].split(",") if w.strip()]


if __name__ == "__main__":
    unittest.main()
