"""A drop never navigates the game away: a file or a link dropped on the
view leaves the game in place, whether the page takes drops or not, and a
page that takes them still gets them."""

import os
import subprocess
import threading
import unittest

from tarnwick_session import CAPTION_SUFFIX, PAGES, Session, exact_name, settings_text, wait_until

DRAG_SOURCE = os.environ["TARNWICK_DRAG_SOURCE"]


class Drops(unittest.TestCase):
    def test_a_drop_never_replaces_the_game(self):
        file_uri = (PAGES / "dropped.html").as_uri()
        # What is dropped, on a page that takes drops or not; the title the
        # page has then ("dropped N URIS": N files, the URIs it was given).
        cases = [
            ("link", False, None),
            ("file", False, None),
            ("link", True, "dropped 0 {uri}"),
            ("file", True, "dropped 0"),
        ]
        for what, takes, dropped in cases:
            with self.subTest(what=what, takes=takes):
                session = Session(self)
                uri = session.pages.url("dropped.html") if what == "link" else file_uri
                page = "drop.html?accept" if takes else "drop.html"
                session.write_settings(settings_text(("地址", session.url(page))))
                window = session.start()
                session.wait_for_caption(window, "拖放页" + CAPTION_SUFFIX)
                session.wait_until_ready()
                source = self.drag_source(session, uri)

                self.drag(session, source["window"], window)
                wait_until(lambda: session.caption(window) == "dragged over" + CAPTION_SUFFIX, "the page to see it")
                session.run("xdotool", "mouseup", "1", check=True)
                wait_until(lambda: "ended" in source["lines"], "the drop to be over")
                if dropped is not None:
                    session.wait_for_caption(window, dropped.format(uri=uri) + CAPTION_SUFFIX)
                # The game is still there, and nothing else was loaded.
                session.key("k", window=window)
                session.wait_for_caption(window, "still here" + CAPTION_SUFFIX)
                self.assertNotIn("/dropped.html", session.pages.requests)
                self.assertEqual(session.close(window), 0)
            self.doCleanups()

    @staticmethod
    def drag_source(session, uri):
        """A window to drag `uri` from; its id and the lines it prints."""
        process = session.spawn([DRAG_SOURCE, uri], stdout=subprocess.PIPE)
        lines = []

        def read():
            for line in process.stdout:
                lines.append(line.decode().strip())
        threading.Thread(target=read, daemon=True).start()
        wait_until(lambda: "ready" in lines, "the drag source")
        window = session.wait_window(exact_name("drag source"), visible=True)
        return {"window": window, "lines": lines}

    @staticmethod
    def drag(session, source, target):
        """Presses the button on `source` and moves, as a hand does, to the
        middle of `target`, the button held."""
        def middle(window):
            left, top, width, height = session.outer_rect(window)
            return left + width // 2, top + height // 2
        (x0, y0), (x1, y1) = middle(source), middle(target)
        steps = ["mousemove", str(x0), str(y0), "mousedown", "1"]
        for i in range(1, 11):
            steps += ["sleep", "0.05", "mousemove", str(x0 + (x1 - x0) * i // 10), str(y0 + (y1 - y0) * i // 10)]
        session.run("xdotool", *steps, check=True)


if __name__ == "__main__":
    unittest.main()
