"""The caption follows the page title."""

import unittest

from tarnwick_session import CAPTION_SUFFIX, Session, settings_text


class Caption(unittest.TestCase):
    def test_caption_is_each_title_with_the_suffix(self):
        session = Session(self)
        session.write_settings(settings_text(("地址", session.url("titles.html"))))
        window = session.start()
        for title in ("第一关", "Level ? 2", ""):  # the emoji is no GBK character
            with self.subTest(title=title):
                session.wait_for_caption(window, title + CAPTION_SUFFIX)
        self.assertEqual(session.close(window), 0)


if __name__ == "__main__":
    unittest.main()
