"""Flash games play: pages that embed a Flash movie, and have no player of
their own, play it through the program's own Ruffle. The movies are made
here (swf.py) and served with the pages; each reports to its page, and the
page to its server, and what the movie draws is looked for on the screen."""

import json
import os
import unittest
from pathlib import Path
from urllib.parse import quote, unquote

import swf
from tarnwick_session import PROGRAM, Session, settings_text, wait_until

BACKGROUND = 0x2080C0
RED = 0xE02020
GREEN = 0x20C040
BLACK = 0x000000
# The movies' stage, and the element that shows it (wider: letterboxed).
STAGE = (400, 300)
ELEMENT = (600, 300)
RECTANGLE = (200, 100, 100, 100)  # width, height, left, top

# The folder of the program's Ruffle in the build tree.
RUFFLE = Path(PROGRAM).parent / "ruffle"


def shape_movie():
    """The background colour and a red rectangle; reports once drawn."""
    return swf.movie([[swf.define_rectangle(1, RED, *RECTANGLE), swf.place(1, 1),
                       swf.do_action(swf.report("ready"), swf.stop())]],
                     *STAGE, background=BACKGROUND)


def keys_movie():
    """A red rectangle that turns green on the key K or a click anywhere on
    the stage (a button as large as the stage, drawn in the background
    colour, under the rectangle)."""
    button_face = swf.define_rectangle(3, BACKGROUND, *STAGE, 0, 0)
    pressed = swf.key_condition("k") | swf.COND_OVER_DOWN_TO_OVER_UP
    return swf.movie([
        [swf.define_rectangle(1, RED, *RECTANGLE), swf.define_rectangle(2, GREEN, *RECTANGLE), button_face,
         swf.define_button(4, 3, pressed, swf.goto_frame(1)), swf.place(4, 1), swf.place(1, 2),
         swf.do_action(swf.report("ready"), swf.stop())],
        [swf.remove_and_place(2, 2), swf.do_action(swf.report("pressed"), swf.stop())],
    ], *STAGE, background=BACKGROUND)


def tone_movie():
    """The shape movie with a tone that plays as it starts."""
    return swf.movie([[swf.define_tone(5), swf.start_sound(5), swf.define_rectangle(1, RED, *RECTANGLE),
                       swf.place(1, 1), swf.do_action(swf.report("ready"), swf.stop())]],
                     *STAGE, background=BACKGROUND)


def serve(session, path, body, content_type):
    def answer(handler):
        handler.send_response(200)
        handler.send_header("Content-Type", content_type)
        handler.send_header("Content-Length", str(len(body)))
        handler.end_headers()
        handler.wfile.write(body)
    session.pages.routes[path] = answer


def reports(session):
    return [unquote(path.partition("?")[2]) for path in session.pages.requests if path.startswith("/report?")]


def wait_for_report(session, text):
    wait_until(lambda: text in reports(session), f"the report {text!r}")


def colour_count(pixels, colour):
    wanted = swf.rgb(colour)
    return sum(1 for i in range(0, len(pixels) - 2, 3) if pixels[i:i + 3] == wanted)


class Flash(unittest.TestCase):
    def start(self, page, movies, locale=None):
        session = Session(self)
        for name, data in movies.items():
            serve(session, "/" + name, data, "application/x-shockwave-flash")
        session.write_settings(settings_text(("地址", session.url(page))))
        return session, session.start(locale=locale)

    def wait_for_colours(self, session, window, counts):
        """Until the screen shows at least so many pixels of each colour."""
        def shown():
            pixels = session.client_pixels(window)
            return all(colour_count(pixels, colour) >= count for colour, count in counts.items())
        wait_until(shown, f"the movie's colours on the screen ({counts})")

    def expect_the_stage(self, session, window, rectangle=RED):
        width, height = RECTANGLE[:2]
        margin = ELEMENT[0] - STAGE[0]
        self.wait_for_colours(session, window, {
            rectangle: width * height * 0.95,
            BACKGROUND: (STAGE[0] * STAGE[1] - width * height) * 0.95,
            # Letterboxed: black bars beside the stage, inside the element.
            BLACK: margin * ELEMENT[1] * 0.95,
        })

    def test_embed_and_object_play_without_a_player_in_the_page(self):
        # The desktop's locale is C.UTF-8; plain C as well, once.
        cases = [("embed", None), ("object", None), ("later", None), ("embed", {"LC_ALL": None, "LANG": "C"})]
        for how, locale in cases:
            with self.subTest(how=how, locale=locale):
                session, window = self.start(f"flash.html?how={how}&movie=shape.swf", {"shape.swf": shape_movie()},
                                             locale)
                wait_for_report(session, "movie ready")
                self.expect_the_stage(session, window)
                # Nothing of the player came from the network.
                self.assertEqual([path for path in session.pages.requests if "ruffle" in path.lower()], [])
                self.assertEqual(session.close(window), 0)

    def test_a_key_reaches_the_movie_without_a_click(self):
        session, window = self.start("flash.html?how=embed&movie=keys.swf", {"keys.swf": keys_movie()})
        wait_for_report(session, "movie ready")
        self.expect_the_stage(session, window)
        session.focus(window)
        session.key("k")
        wait_for_report(session, "movie pressed")
        self.expect_the_stage(session, window, rectangle=GREEN)
        self.assertEqual(session.close(window), 0)

    def test_a_click_reaches_the_movie(self):
        session, window = self.start("flash.html?how=later&movie=keys.swf", {"keys.swf": keys_movie()})
        wait_for_report(session, "movie ready")
        self.expect_the_stage(session, window)
        session.wait_until_ready()
        left, top, _, _ = session.outer_rect(window)
        left_frame, _, top_frame, _ = session.frame_extents(window)
        # Now and then, with the machine under heavy load, the player missed
        # a click (seen once in about ten runs, cause not found): a missed
        # click is given again, at most twice. A movie that never sees a
        # click still fails here.
        for attempt in range(3):
            session.click(left + left_frame + ELEMENT[0] // 2, top + top_frame + 20)
            try:
                wait_until(lambda: "movie pressed" in reports(session), "the report 'movie pressed'", timeout=10)
                break
            except AssertionError:
                if attempt == 2:
                    raise
        self.assertEqual(session.close(window), 0)

    def test_sound_plays_at_once_with_no_overlay_on_the_movie(self):
        session, window = self.start("flash.html?how=object&movie=tone.swf", {"tone.swf": tone_movie()})
        wait_for_report(session, "movie ready")
        wait_for_report(session, "audio running")
        # No unmute overlay over the stage: it shows all of its colours.
        self.expect_the_stage(session, window)
        self.assertNotIn("audio suspended", reports(session)[-1:])
        self.assertEqual(session.close(window), 0)

    def test_a_page_with_its_own_ruffle_keeps_it_and_gets_no_second_player(self):
        session = Session(self)
        for file in RUFFLE.iterdir():
            content_type = "application/wasm" if file.suffix == ".wasm" else "text/javascript"
            serve(session, "/own-ruffle/" + file.name, file.read_bytes(), content_type)
        serve(session, "/shape.swf", shape_movie(), "application/x-shockwave-flash")
        session.write_settings(settings_text(("地址", session.url("flash-own-player.html"))))
        window = session.start()
        wait_for_report(session, "movie ready players=1 scripts=http:")
        self.assertTrue(any(path.startswith("/own-ruffle/") and path.endswith(".wasm")
                            for path in session.pages.requests))
        self.assertEqual(session.close(window), 0)

    def test_the_scheme_serves_ruffle_and_nothing_else(self):
        folder = "tarnwick-ruffle://ruffle/"
        wasm = next(file.name for file in RUFFLE.iterdir() if file.suffix == ".wasm")
        cases = [
            (folder + "ruffle.js", f"200 text/javascript {(RUFFLE / 'ruffle.js').stat().st_size}"),
            (folder + wasm, f"200 application/wasm {(RUFFLE / wasm).stat().st_size}"),
            # No listing, no other file of the folder, nothing outside it.
            (folder, "refused"),
            (folder + "LICENSE_MIT", "refused"),
            (folder + ".integrity", "refused"),
            (folder + "%2e%2e/%2e%2e/%2e%2e/etc/passwd", "refused"),
            (folder + "..%2f..%2f..%2fetc%2fpasswd", "refused"),
            (folder + "/etc/passwd", "refused"),
            ("tarnwick-ruffle:///etc/passwd", "refused"),
            ("tarnwick-ruffle://ruffle/../../etc/passwd", "refused"),
        ]
        session = Session(self)
        page = session.url("ruffle-scheme.html") + "#" + quote(json.dumps([address for address, _ in cases]))
        session.write_settings(settings_text(("地址", page)))
        window = session.start()
        answers = json.loads(wait_until(lambda: reports(session), "the page's report")[0])
        self.assertEqual(dict(zip((address for address, _ in cases), answers)), dict(cases))
        self.assertEqual(session.close(window), 0)


if __name__ == "__main__":
    unittest.main()
