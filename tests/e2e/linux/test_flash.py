"""Flash games play: pages that embed a Flash movie, and have no player of
their own, play it through the program's own Ruffle; pages that look for
the Flash Player first find it; the movies take the mouse and the keys. The
movies are made here (swf.py) and served with the pages; each reports to
the server (or to its page, which passes it on), and what the movie draws
is looked for on the screen."""

import json
import os
import tempfile
import unittest
from pathlib import Path
from urllib.parse import quote, unquote

import swf
from tarnwick_session import PROGRAM, Session, settings_text, wait_until

BACKGROUND = 0x2080C0
RED = 0xE02020
GREEN = 0x20C040
YELLOW = 0xE0C020
BLACK = 0x000000
# The movies' stage, and the element that shows it (wider: letterboxed).
STAGE = (400, 300)
ELEMENT = (600, 300)
RECTANGLE = (200, 100, 100, 100)  # width, height, left, top

# The folder of the program's Ruffle in the build tree.
RUFFLE = Path(PROGRAM).parent / "ruffle"
# How long a movie may take to report. Before its first frame the player's
# WebAssembly is compiled and its renderer set up (WebGL on software GL
# under Xvfb), all on the CPU: with eight launches sharing two cores the
# movie came after 27 s to 78 s (the WebAssembly ready at about 20 s, the
# renderer at about 55 s), past the harness's usual minute. A player that
# fails on its way (a panic in its WebAssembly) ends the wait at once.
MOVIE_TIMEOUT = 180.0


def shape_movie():
    """The background colour and a red rectangle; reports once drawn."""
    return swf.movie([[swf.define_rectangle(1, RED, *RECTANGLE), swf.place(1, 1),
                       swf.do_action(swf.report("ready"), swf.stop())]],
                     *STAGE, background=BACKGROUND)


def interactive_movie():
    """A red rectangle on a button as large as the stage (drawn in the
    background colour, under the rectangle). The movie says when the pointer
    comes over it; a click turns the rectangle green, the key K yellow."""
    button_face = swf.define_rectangle(3, BACKGROUND, *STAGE, 0, 0)
    return swf.movie([
        [swf.define_rectangle(1, RED, *RECTANGLE), swf.define_rectangle(2, GREEN, *RECTANGLE),
         swf.define_rectangle(5, YELLOW, *RECTANGLE), button_face,
         swf.define_button(4, 3, (swf.COND_IDLE_TO_OVER_UP, swf.report("over")),
                           (swf.COND_OVER_DOWN_TO_OVER_UP, swf.report("clicked"), swf.goto_frame(1)),
                           (swf.key_condition("k"), swf.report("key"), swf.goto_frame(2))),
         swf.place(4, 1), swf.place(1, 2), swf.do_action(swf.report("ready"), swf.stop())],
        [swf.remove_and_place(2, 2), swf.do_action(swf.stop())],
        [swf.remove_and_place(5, 2), swf.do_action(swf.stop())],
    ], *STAGE, background=BACKGROUND)


def page_call_movie():
    """The shape movie, which calls its page once drawn, for the page to
    report what it sees then."""
    return swf.movie([[swf.define_rectangle(1, RED, *RECTANGLE), swf.place(1, 1),
                       swf.do_action(swf.call_page("ready"), swf.stop())]],
                     *STAGE, background=BACKGROUND)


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


def page_errors(session):
    """What the page told of its errors and its state (page-errors.js)."""
    return [unquote(path.partition("?")[2]) for path in session.pages.requests if path.startswith("/page-error?")]


def what_the_page_saw(session):
    """For a failure: a picture of the screen (kept in a folder of its own),
    what the page asked the server for, what it told of its errors and what
    the program wrote."""
    picture = Path(tempfile.mkdtemp(prefix="tarnwick-flash-failure-")) / "screen.png"
    try:
        session.screenshot(picture)
    except Exception as failure:  # noqa: BLE001 (the account goes on without a picture)
        picture = f"none ({failure})"
    log = session.log_text().splitlines()[-40:]
    asked = [path for path in session.pages.requests if not path.startswith("/page-error?")]
    return "\n".join([f"screen: {picture}", "requests:", *asked, "page errors:",
                      *page_errors(session), "program (last lines):", *log])


def explained(session, wait):
    """wait(); should it time out, the failure tells what the page saw."""
    try:
        return wait()
    except AssertionError as failure:
        raise AssertionError(f"{failure}\n{what_the_page_saw(session)}") from None


def player_panics(session):
    return [error for error in page_errors(session) if error.startswith("console.error: panicked")]


def wait_for_report(session, text=None):
    """Until the page has the report `text`, or any report; the reports."""
    def came():
        if player_panics(session):
            raise AssertionError(f"the player failed before the report {text!r}")
        return (text is None or text in reports(session)) and reports(session)
    return explained(session, lambda: wait_until(came, f"the report {text!r}", timeout=MOVIE_TIMEOUT))


def colour_count(pixels, colour):
    wanted = swf.rgb(colour)
    return sum(1 for i in range(0, len(pixels) - 2, 3) if pixels[i:i + 3] == wanted)


class Flash(unittest.TestCase):
    def start(self, page, movies, locale=None):
        session = Session(self)
        for name, data in movies.items():
            serve(session, "/" + name, data, "application/x-shockwave-flash")
        session.write_settings(settings_text(("地址", session.url(page))))
        # The program's debug lines go to its log, for a failure to show.
        return session, session.start(locale=locale, env={"G_MESSAGES_DEBUG": "tarnwick"})

    def wait_for_colours(self, session, window, counts):
        """Until the screen shows at least so many pixels of each colour."""
        def shown():
            pixels = session.client_pixels(window)
            return all(colour_count(pixels, colour) >= count for colour, count in counts.items())
        explained(session, lambda: wait_until(shown, f"the movie's colours on the screen ({counts})"))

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
        cases = [("embed", None), ("object", None), ("later", None), ("attribute", None),
                 ("embed", {"LC_ALL": None, "LANG": "C"})]
        for how, locale in cases:
            with self.subTest(how=how, locale=locale):
                session, window = self.start(f"flash.html?how={how}&movie=shape.swf", {"shape.swf": shape_movie()},
                                             locale)
                wait_for_report(session, "movie ready")
                self.expect_the_stage(session, window)
                # Nothing of the player came from the network.
                self.assertEqual([path for path in session.pages.requests
                                  if "ruffle" in path.lower() and not path.startswith("/page-error?")], [])
                self.assertEqual(session.close(window), 0)

    def test_a_key_reaches_the_movie_without_a_click(self):
        session, window = self.start("flash.html?how=embed&movie=interactive.swf",
                                     {"interactive.swf": interactive_movie()})
        wait_for_report(session, "movie ready")
        self.expect_the_stage(session, window)
        session.focus(window)
        session.key("k")
        wait_for_report(session, "movie key")
        self.expect_the_stage(session, window, rectangle=YELLOW)
        self.assertEqual(session.close(window), 0)

    def test_the_movie_is_played_with_the_mouse_and_the_keyboard(self):
        session, window = self.start("flash.html?how=later&movie=interactive.swf",
                                     {"interactive.swf": interactive_movie()})
        wait_for_report(session, "movie ready")
        self.expect_the_stage(session, window)
        session.wait_until_ready()
        left, top, _, _ = session.outer_rect(window)
        left_frame, _, top_frame, _ = session.frame_extents(window)
        # The pointer onto the stage first: the movie says when its button
        # has it, and the click comes only then.
        x, y = left + left_frame + ELEMENT[0] // 2, top + top_frame + 20
        session.move_pointer(x, y)
        wait_for_report(session, "movie over")
        session.click(x, y)
        wait_for_report(session, "movie clicked")
        self.expect_the_stage(session, window, rectangle=GREEN)
        session.key("k")
        wait_for_report(session, "movie key")
        self.expect_the_stage(session, window, rectangle=YELLOW)
        self.assertEqual(session.close(window), 0)

    def test_sound_plays_at_once_with_no_overlay_on_the_movie(self):
        session, window = self.start("flash.html?how=object&movie=tone.swf", {"tone.swf": tone_movie()})
        wait_for_report(session, "movie ready")
        wait_for_report(session, "audio running")
        # No unmute overlay over the stage: it shows all of its colours.
        self.expect_the_stage(session, window)
        self.assertNotIn("audio suspended", reports(session)[-1:])
        self.assertEqual(session.close(window), 0)

    def test_a_page_that_looks_for_flash_first_finds_it_and_plays(self):
        detected = ("head version 32.0.0 types application/futuresplash,application/vnd.adobe.flash.movie,"
                    "application/x-shockwave-flash,application/x-shockwave-flash2-preview")
        # The movie in the markup, shown once the check says yes; an <object>
        # the page makes after the check; and that page again in a frame
        # from another origin, as portals show their games.
        cases = [("static", "flash-detect.html?how=static&movie=shape.swf"),
                 ("dynamic", "flash-detect.html?how=dynamic&movie=shape.swf"),
                 ("frame", "flash-frame.html?host=localhost&src=" +
                  quote("flash-detect.html?how=dynamic&movie=shape.swf"))]
        for how, page in cases:
            with self.subTest(how=how):
                session, window = self.start(page, {"shape.swf": shape_movie()})
                # The page's own reports, in its order; the movie's come on a
                # way of their own.
                def page_reports():
                    return [text for text in reports(session) if not text.startswith("movie ")]
                wait_until(lambda: len(page_reports()) >= 2, "the page's look for Flash")
                self.assertEqual(page_reports()[:2], [detected, "embedded"])
                wait_for_report(session, "movie ready")
                self.expect_the_stage(session, window)
                self.assertEqual(session.close(window), 0)

    def test_a_page_with_its_own_ruffle_keeps_it_and_gets_no_second_player(self):
        # Where the page's Ruffle script stands: before its <embed>, after
        # it, deferred, loaded on its own; and the order in which the page
        # saw itself parsed, its Ruffle run and its document loaded.
        cases = [("before", "ruffle,parsed,loaded"), ("after", "ruffle,parsed,loaded"),
                 ("defer", "parsed,ruffle,loaded"), ("async", None)]
        for how, order in cases:
            with self.subTest(how=how):
                session = Session(self)
                for file in RUFFLE.iterdir():
                    content_type = "application/wasm" if file.suffix == ".wasm" else "text/javascript"
                    serve(session, "/own-ruffle/" + file.name, file.read_bytes(), content_type)
                serve(session, "/shape.swf", page_call_movie(), "application/x-shockwave-flash")
                session.write_settings(settings_text(("地址", session.url(f"flash-own-player.html?how={how}"))))
                window = session.start()
                # One player, the page's own, and one Flash plugin.
                report = wait_for_report(session)[0]
                self.assertTrue(report.startswith("movie ready players=1 scripts=http: plugins=1 types=1 "), report)
                if order is not None:
                    self.assertTrue(report.endswith(f" order={order}"), report)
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
