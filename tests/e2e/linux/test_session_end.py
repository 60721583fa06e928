"""The session ends with the game open: log-off or shut-down.

Nobody closes the window then: the session manager tells the program to
end or goes away, the program is sent SIGTERM, SIGHUP or SIGINT, or the X
server goes away under it. Each must save the window as a close does, so
that the next start shows the window of this session.
"""

import os
import signal
import subprocess
import threading
import unittest

from tarnwick_session import CAPTION_SUFFIX, Session, settings_text, wait_until

SAVED = (120, 90, 700, 500)


def saved_file(state, rect, *more):
    left, top, width, height = rect
    return settings_text(("位置", state), ("左边", left), ("顶边", top), ("高度", height), ("宽度", width), *more)


def send_to_program(number):
    def send(session):
        session.send_signal(number)
    return send


class SessionManager:
    """The test's session manager, which the program registers with."""

    def __init__(self, session):
        self.process = session.spawn([os.environ["TARNWICK_SESSION_MANAGER"]], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True)
        # Its end of input ends it; the end of its output ends the reader.
        session.test.addCleanup(self.process.stdin.close)
        self.lines = []
        threading.Thread(target=self._read, daemon=True).start()
        address = wait_until(lambda: [line for line in self.lines if line.startswith("SESSION_MANAGER=")],
                             "the session manager to listen")[0]
        session.env["SESSION_MANAGER"] = address.partition("=")[2]

    def _read(self):
        with self.process.stdout:
            self.lines.extend(line.strip() for line in self.process.stdout)

    def tell(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()


def session_manager_says(command):
    def send(session):
        session.manager.tell(command)
    return send


def stop_x_server(session):
    session.x_server.terminate()


class SessionEnd(unittest.TestCase):
    def test_the_window_is_saved_as_at_a_close(self):
        cases = [
            ("the session manager tells it to end", session_manager_says("die")),
            ("the session manager goes away", session_manager_says("quit")),
            ("SIGTERM", send_to_program(signal.SIGTERM)),
            ("SIGHUP", send_to_program(signal.SIGHUP)),
            ("SIGINT", send_to_program(signal.SIGINT)),
            ("the X server goes away", stop_x_server),
        ]
        for name, end_session in cases:
            with self.subTest(name):
                session = Session(self)
                address = ("地址", session.url("size.html"))
                session.write_settings(saved_file(0, SAVED, address))
                session.manager = SessionManager(session)
                window = session.start()
                wait_until(lambda: "registered" in session.manager.lines, "the program to join the session")
                wait_until(lambda: session.is_viewable(window), "the window to be shown")
                first = wait_until(lambda: session.caption(window).startswith("size ") and session.caption(window),
                                   "the page's size in the caption")
                # The player moves and then resizes the window during the
                # session; the session ends once the program has seen both:
                # the page's new size comes after the move, in the order the
                # window manager reported them.
                session.run("xdotool", "windowmove", str(window), "333", "222", check=True)
                session.run("xdotool", "windowsize", str(window), "640", "420", check=True)
                wait_until(lambda: session.outer_rect(window)[:2] != SAVED[:2], "the window to move")
                wait_until(lambda: session.outer_rect(window)[2] != SAVED[2], "the window to be resized")
                wait_until(lambda: session.caption(window) not in (first, ""), "the page to be laid out anew")
                moved = session.outer_rect(window)

                end_session(session)
                exit_code = session.wait_for_exit()
                self.assertEqual(session.settings_bytes(), saved_file(0, moved, address))
                self.assertEqual(exit_code, 0)

    def test_a_window_that_the_window_manager_has_not_shown_yet_saves_the_rectangle_it_was_given(self):
        # The window manager has not yet taken the window on when the session
        # ends: the window stands unframed where it was put.
        session = Session(self)
        session.pause_window_manager(self)
        address = ("地址", session.url("game.html"))
        session.write_settings(saved_file(0, SAVED, address))
        window = session.start()
        # The page's title: the program runs its loop with the window shown.
        session.wait_for_caption(window, "小游戏" + CAPTION_SUFFIX)
        session.send_signal(signal.SIGTERM)
        self.assertEqual(session.wait_for_exit(), 0)
        self.assertEqual(session.settings_bytes(), saved_file(0, SAVED, address))

    def test_a_stopped_web_process_is_gone_after_the_exit(self):
        # A debugger or a frozen container has stopped the page's web
        # process; the session ends, or the player closes the window.
        cases = [
            ("SIGTERM", lambda session, window: session.send_signal(signal.SIGTERM)),
            ("the close button", lambda session, window: session.run("wmctrl", "-i", "-c", hex(window), check=True)),
        ]
        for name, end in cases:
            with self.subTest(name):
                session = Session(self)
                session.write_settings(settings_text(("地址", session.url("game.html"))))
                window = session.start()
                session.wait_for_caption(window, "小游戏" + CAPTION_SUFFIX)
                stopped = session.program_processes("WebKitWebProcess")
                self.assertTrue(stopped)
                children = {pid: started(pid) for pid in stopped + session.program_processes("WebKitNetworkProcess")}
                for pid in stopped:
                    os.kill(pid, signal.SIGSTOP)
                wait_until(lambda: all(state(pid) == "T" for pid in stopped), "the web process stopped")

                end(session, window)
                self.assertEqual(session.wait_for_exit(), 0)
                # Ended and reaped: not even a zombie is left of them.
                self.assertEqual([pid for pid, start in children.items() if started(pid) == start], [])
            self.doCleanups()


def stat_fields(pid):
    """The fields of /proc/PID/stat after the command's name; [] for none."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()
    except OSError:
        return []


def state(pid):
    return (stat_fields(pid) or [None])[0]


def started(pid):
    """When the process started (in clock ticks since boot); None once it
    is gone, and another start for another process with its pid."""
    return (stat_fields(pid) or [None] * 20)[19]


if __name__ == "__main__":
    unittest.main()
