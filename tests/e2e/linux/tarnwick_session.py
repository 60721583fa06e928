"""A player's session with Tarnwick, in an X server of its own.

Each session starts Xvfb (it picks its own display number) with openbox, a
web server on a free 127.0.0.1 port for the pages in tests/e2e/pages, and a
home of its own: XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_CACHE_HOME in a
temporary folder, so the settings file is
$XDG_CONFIG_HOME/tarnwick/trnwk.dll. The program is driven with xdotool as
the user's hands and read back with xprop, xwininfo and the settings file's
bytes. Everything a session starts ends with the test.
"""

import functools
import http.server
import os
import select
import signal
import shutil
import subprocess
import tempfile
import threading
import time
from pathlib import Path

PROGRAM = os.environ["TARNWICK_PROGRAM"]
XPROBE = os.environ["TARNWICK_XPROBE"]
PAGES = Path(__file__).resolve().parent.parent / "pages"

DESIGN_CAPTION = "Tarnwick Ctrl+F1设置"
CAPTION_SUFFIX = "——Tarnwick Ctrl+F1设置"
PROMPT_CAPTION = "请输入："
SCREEN = (1280, 1024)

# The main window's caption always ends in the design caption; prompts and
# the windows that pages open never do.
MAIN_WINDOW_NAME = "Tarnwick Ctrl.F1设置$"


def gbk(text):
    return text.encode("gbk")


def settings_text(*items):
    """The settings file Windows writes: [Tarnwick] and the keys in order."""
    lines = ["[Tarnwick]"] + [f"{key}={value}" for key, value in items]
    return gbk("".join(line + "\r\n" for line in lines))


def wait_until(predicate, what, timeout=15.0, interval=0.05, raise_error=True):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            if not raise_error:
                return value
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(interval)


class _PageServer:
    """Serves tests/e2e/pages on 127.0.0.1 and remembers what was asked for.
    A test can answer a path itself: routes maps a path (without the query)
    to a function that takes the request handler."""

    def __init__(self):
        self.requests = []
        self.routes = {}
        server = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            def do_GET(self):
                route = server.routes.get(self.path.partition("?")[0])
                if route is None:
                    return super().do_GET()
                return route(self)

            def end_headers(self):
                self.send_header("Cache-Control", "no-store")
                super().end_headers()

            def log_message(self, format, *args):
                server.requests.append(self.path)

        self.httpd = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(Handler, directory=str(PAGES)))
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Session:
    """One X server, one web server, one home; the program started on demand."""

    def __init__(self, test):
        self.test = test
        self.home = Path(tempfile.mkdtemp(prefix="tarnwick-e2e-"))
        test.addCleanup(shutil.rmtree, self.home, ignore_errors=True)
        self.config = self.home / "config"
        self.env = {key: value for key, value in os.environ.items()
                    if key not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS")}
        self.env.update({
            "HOME": str(self.home),
            "XDG_CONFIG_HOME": str(self.config),
            "XDG_DATA_HOME": str(self.home / "data"),
            "XDG_CACHE_HOME": str(self.home / "cache"),
            "XDG_RUNTIME_DIR": str(self.home / "runtime"),
            "LC_ALL": "C.UTF-8",
            "NO_AT_BRIDGE": "1",
        })
        (self.home / "runtime").mkdir(mode=0o700)
        # Runs after every other cleanup of the session.
        test.addCleanup(self._end_stragglers)
        self._processes = []
        self._start_x_server()
        self.pages = _PageServer()
        test.addCleanup(self.pages.close)
        self.program = None

    # --- the machine -----------------------------------------------------

    def _spawn(self, args, **kwargs):
        process = subprocess.Popen(args, env=self.env, **kwargs)
        self._processes.append(process)
        self.test.addCleanup(self._end, process)
        return process

    @staticmethod
    def _end(process):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        if process.stdout is not None:
            process.stdout.close()

    def _end_stragglers(self):
        """Ends what the session bus started on the program's behalf (the
        accessibility bus and its registry outlive the session bus): every
        process that still has this session's runtime folder."""
        marker = f"XDG_RUNTIME_DIR={self.env['XDG_RUNTIME_DIR']}".encode()
        for entry in Path("/proc").iterdir():
            if not entry.name.isdigit():
                continue
            try:
                if marker in entry.joinpath("environ").read_bytes().split(b"\0"):
                    os.kill(int(entry.name), signal.SIGTERM)
            except OSError:
                pass

    def _start_x_server(self):
        read, write = os.pipe()
        self._spawn(["Xvfb", "-displayfd", str(write), "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24",
                     "-nolisten", "tcp", "-noreset"],
                    pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read], [], [], 15)
            if not ready:
                raise AssertionError("Xvfb did not start")
            chunk = os.read(read, 16)
            if not chunk:
                raise AssertionError("Xvfb ended")
            number += chunk
        os.close(read)
        self.env["DISPLAY"] = ":" + number.decode().strip()
        self._spawn(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(lambda: "window id" in self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"),
                   "openbox")

    def run(self, *args, check=False):
        result = subprocess.run(args, env=self.env, capture_output=True, check=check)
        return result.stdout.decode("utf-8", "replace")

    def url(self, page):
        """An address as a player types it: no scheme."""
        return f"127.0.0.1:{self.pages.port}/{page}"

    # --- the settings file -----------------------------------------------

    @property
    def settings_file(self):
        return self.config / "tarnwick" / "trnwk.dll"

    def write_settings(self, data):
        self.settings_file.parent.mkdir(parents=True, exist_ok=True)
        self.settings_file.write_bytes(data)

    def settings_bytes(self):
        return self.settings_file.read_bytes() if self.settings_file.exists() else None

    # --- the program -----------------------------------------------------

    def start(self):
        """Starts Tarnwick under a session bus of its own; its main window."""
        self.log = open(self.home / "tarnwick.log", "wb")
        self.test.addCleanup(self.log.close)
        self.program = self._spawn(["dbus-run-session", "--", PROGRAM], stdout=self.log, stderr=self.log)
        return self.main_window()

    def main_window(self):
        def find():
            ids = self.run("xdotool", "search", "--name", MAIN_WINDOW_NAME).split()
            return int(ids[0]) if ids else None
        return wait_until(find, "the main window")

    def program_processes(self, name):
        """The processes under the program whose command line holds `name`."""
        children = {}
        for entry in Path("/proc").iterdir():
            if not entry.name.isdigit():
                continue
            try:
                parent = int(entry.joinpath("stat").read_text().rsplit(")", 1)[1].split()[1])
            except (OSError, ValueError, IndexError):
                continue
            children.setdefault(parent, []).append(int(entry.name))
        found, pending = [], [self.program.pid]
        while pending:
            pid = pending.pop()
            pending += children.get(pid, [])
            try:
                if name in Path(f"/proc/{pid}/cmdline").read_bytes().decode(errors="replace"):
                    found.append(pid)
            except OSError:
                pass
        return found

    def wait_for_exit(self, timeout=15):
        try:
            return self.program.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("Tarnwick did not end") from None

    def close(self, window):
        """The close button: the window manager asks the window to close."""
        self.run("wmctrl", "-i", "-c", hex(window), check=True)
        return self.wait_for_exit()

    # --- looking at windows ----------------------------------------------

    def caption(self, window):
        return self.run("xdotool", "getwindowname", str(window)).rstrip("\n")

    def wait_for_caption(self, window, caption):
        wait_until(lambda: self.caption(window) == caption, f"the caption {caption!r}")

    def outer_rect(self, window):
        """Left, top, width, height of the frame, in screen coordinates."""
        info = {}
        for line in self.run("xwininfo", "-id", str(window)).splitlines():
            key, _, value = line.strip().partition(":")
            info[key] = value.strip()
        left, right, top, bottom = self.frame_extents(window)
        return (int(info["Absolute upper-left X"]) - left, int(info["Absolute upper-left Y"]) - top,
                int(info["Width"]) + left + right, int(info["Height"]) + top + bottom)

    def frame_extents(self, window):
        text = self.run("xprop", "-id", str(window), "_NET_FRAME_EXTENTS")
        if "=" not in text:
            return (0, 0, 0, 0)
        return tuple(int(value) for value in text.split("=")[1].split(","))

    def net_wm_state(self, window):
        text = self.run("xprop", "-id", str(window), "_NET_WM_STATE")
        return {atom.strip() for atom in text.partition("=")[2].split(",") if atom.strip()}

    def is_iconic(self, window):
        return "window state: Iconic" in self.run("xprop", "-id", str(window), "WM_STATE")

    def is_maximised(self, window):
        return {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"} <= self.net_wm_state(window)

    def is_viewable(self, window):
        return "IsViewable" in self.run("xwininfo", "-id", str(window))

    def active_window(self):
        text = self.run("xprop", "-root", "_NET_ACTIVE_WINDOW")
        return int(text.split("#")[1].split(",")[0], 16) if "#" in text else 0

    def visible_windows(self, name):
        return [int(found) for found in self.run("xdotool", "search", "--onlyvisible", "--name", name).split()]

    def prompts(self):
        return self.visible_windows(f"^{PROMPT_CAPTION}$")

    def client_pixels(self, window):
        """The window's client area as raw RGB bytes."""
        return subprocess.run(["import", "-window", str(window), "-depth", "8", "rgb:-"], env=self.env,
                              capture_output=True, check=True).stdout

    def transient_for(self, window):
        text = self.run("xprop", "-id", str(window), "WM_TRANSIENT_FOR")
        return int(text.split("#")[1], 16) if "#" in text else None

    # --- the player's hands ----------------------------------------------

    def key(self, *keys):
        self.run("xdotool", "key", "--clearmodifiers", *keys, check=True)

    def type(self, text):
        self.run("xdotool", "type", "--delay", "15", text, check=True)

    def activate(self, window):
        """Clicks the window to the front (again, if the window manager was
        not ready for it yet)."""
        def activated():
            self.run("xdotool", "windowactivate", str(window))
            return wait_until(lambda: self.active_window() == window, "", timeout=0.5, raise_error=False)
        wait_until(activated, "the window to be active")

    def probe(self, *args):
        """The X probe helper; its output lines arrive on the returned queue."""
        process = self._spawn([XPROBE, *args], stdout=subprocess.PIPE)
        lines = []
        def read():
            for line in process.stdout:
                lines.append(line.decode().strip())
        threading.Thread(target=read, daemon=True).start()
        return lines
