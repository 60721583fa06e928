"""Pages get the player's languages as tags that Intl accepts, whatever the
locale: under the C locales of containers and minimal systems too."""

import unittest
from urllib.parse import unquote

from tarnwick_session import Session, settings_text, wait_until

# The program's locale, and what the page then reports: navigator.language,
# navigator.languages (WebKit shows pages the first language only) and
# whether Intl took them.
CASES = [
    ("LANG=C", {"LC_ALL": None, "LANG": "C"}, "en-US en-US valid"),
    ("C.UTF-8", {"LC_ALL": "C.UTF-8"}, "en-US en-US valid"),
    ("POSIX", {"LC_ALL": "POSIX"}, "en-US en-US valid"),
    ("a LANGUAGE list", {"LC_ALL": None, "LANG": "zh_CN.UTF-8", "LANGUAGE": "zh_TW:en_GB"},
     "zh-TW zh-TW valid"),
]


class Languages(unittest.TestCase):
    def test_navigator_language_is_a_tag_intl_accepts(self):
        for name, locale, reported in CASES:
            with self.subTest(name):
                session = Session(self)
                session.write_settings(settings_text(("地址", session.url("languages.html"))))
                window = session.start(locale=locale)
                reports = lambda: [unquote(path.partition("?")[2]) for path in session.pages.requests
                                   if path.startswith("/report?")]
                self.assertEqual(wait_until(reports, "the page's report"), [reported])
                self.assertEqual(session.close(window), 0)


if __name__ == "__main__":
    unittest.main()
