"""Media may start without a click, sound and all: a game's intro music
plays as its page loads."""

import unittest

from tarnwick_session import CAPTION_SUFFIX, Session, settings_text


class Autoplay(unittest.TestCase):
    def test_audible_media_starts_as_the_page_loads(self):
        session = Session(self)
        session.write_settings(settings_text(("地址", session.url("autoplay.html"))))
        window = session.start()
        session.wait_for_caption(window, "autoplay playing" + CAPTION_SUFFIX)
        self.assertEqual(session.close(window), 0)


if __name__ == "__main__":
    unittest.main()
