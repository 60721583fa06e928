"""The desktop every end-to-end script drives: a virtual X server with a
window manager, pages served on 127.0.0.1, the windows on the screen and a
player's hands on the keyboard.

Keys always go through XTest, press and release alike: the window is given
the focus first (`xdotool windowfocus --sync`), then `xdotool key` without
`--window`, whose sent events would leave keys held in the server.

Every process a desktop starts carries a mark of its own in its environment.
`Desktop.for_test` ties a desktop to one unittest test: when the test ends
it fails if a key is still held down (XQueryKeymap) or a marked process is
still running, and names the key or the process.
"""

import os
import select
import shutil
import signal
import subprocess
import tempfile
import time
import uuid
from pathlib import Path

from desktop_processes import (command_line, descendants, has_mark, held_keys, proc_entries,  # noqa: F401
                               signal_all, stat_of)
from page_server import PageServer  # noqa: F401 (the scripts take it from here)

DESIGN_CAPTION = "Tarnwick Ctrl+F1设置"
CAPTION_SUFFIX = "——" + DESIGN_CAPTION
PROMPT_CAPTION = "请输入："
ERROR_CAPTION = "错误"
SCREEN = (1280, 1024)

# The main window's caption always ends in the design caption; prompts and
# the windows that pages open never do (an xdotool search pattern).
MAIN_WINDOW_NAME = "Tarnwick Ctrl.F1设置$"

# Long enough for a loaded machine with two cores: a wait ends as soon as
# its condition holds, so only a failing test waits this long.
TIMEOUT = 60.0

# The environment variable that marks the processes of one desktop.
MARK = "TARNWICK_E2E_DESKTOP"


def gbk(text):
    return text.encode("gbk")


def settings_text(*items):
    """The settings file as the profile functions write it from scratch:
    [Tarnwick] and the keys in order, GBK with CR LF."""
    lines = ["[Tarnwick]"] + [f"{key}={value}" for key, value in items]
    return gbk("".join(line + "\r\n" for line in lines))


def wait_until(predicate, what, timeout=TIMEOUT, interval=0.05):
    """The first true value of predicate(); fails the test after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(interval)


def exact_name(title):
    """An xdotool search pattern for exactly this window name."""
    return "^" + "".join("\\" + c if c in ".+*?()[]{}|^$\\" else c for c in title) + "$"


# --- the desktop ---------------------------------------------------------------

class Desktop:
    """One Xvfb (on a display number of its own choosing) with openbox, key
    repeat off, and the processes started on it. With `heads`, a list of
    monitor sizes, the desktop is a Xephyr with Xinerama inside the Xvfb,
    its monitors side by side from the left: Xvfb's own Xinerama puts every
    screen at 0,0."""

    def __init__(self, env=None, screen=SCREEN, heads=None):
        self.mark = f"{MARK}={uuid.uuid4().hex}".encode()
        base = dict(os.environ if env is None else env)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", MARK):
            base.pop(name, None)
        name, _, value = self.mark.decode().partition("=")
        base[name] = value
        self.env = base
        self.screen = screen
        self._heads = heads
        self._window_manager = None
        self._processes = []
        try:
            self._start_display()
            # A key held too long never repeats into the next keys.
            self.run("xset", "r", "off", check=True)
        except BaseException:
            self._stop_processes()
            raise

    @classmethod
    def for_test(cls, test, env=None, screen=SCREEN, heads=None):
        """A desktop for one unittest test. After the test's other clean-ups
        it is taken down, and the test fails when a key was left held or a
        process of the desktop is still running."""
        return cls(env, screen, heads).tie_to(test)

    def tie_to(self, test):
        test.addCleanup(self.check_no_process_left)
        test.addCleanup(self.shut_down)
        return self

    @property
    def display(self):
        return self.env["DISPLAY"]

    @property
    def x_server(self):
        """The desktop's X server process: stopping it ends the display."""
        return self._processes[0]

    @property
    def window_manager(self):
        """The window manager's process (openbox)."""
        return self._window_manager or self._processes[1]

    def pause_window_manager(self, test):
        """Stops the window manager until the test's clean-up: it takes no
        window on, answers nothing and enforces no size hint meanwhile."""
        self.window_manager.send_signal(signal.SIGSTOP)
        test.addCleanup(self.window_manager.send_signal, signal.SIGCONT)

    def _start_display(self):
        """The X server and its window manager; a desktop of another kind
        (a Wayland compositor with XWayland) starts its own instead and
        sets DISPLAY."""
        self._start_x_server(["Xvfb", "-screen", "0", f"{self.screen[0]}x{self.screen[1]}x24"], "Xvfb")
        if self._heads:
            self._start_x_server(["Xephyr", "+xinerama", *[arg for width, height in self._heads
                                                           for arg in ("-screen", f"{width}x{height}x24")]], "Xephyr")
        self._window_manager = self.spawn(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL)
        wait_until(lambda: "window id" in self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"),
                   "the window manager")

    def _start_x_server(self, command, name):
        """Starts an X server on the display so far (Xephyr is a window of
        it) and makes its display the desktop's."""
        read, write = os.pipe()
        try:
            self.spawn([*command, "-displayfd", str(write), "-nolisten", "tcp", "-noreset"],
                       pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(write)
            write = None
            number = b""
            deadline = time.monotonic() + TIMEOUT
            while not number.endswith(b"\n"):
                ready, _, _ = select.select([read], [], [], max(0.0, deadline - time.monotonic()))
                chunk = os.read(read, 16) if ready else b""
                if not chunk:
                    raise AssertionError(name + " did not start")
                number += chunk
        finally:
            os.close(read)
            if write is not None:
                os.close(write)
        self.env["DISPLAY"] = ":" + number.decode().strip()

    # --- processes ---------------------------------------------------------

    def spawn(self, args, env=None, **kwargs):
        """Starts a process on this desktop, in a session of its own so that
        stop() finds everything it starts in turn."""
        process = subprocess.Popen(args, env=env or self.env, start_new_session=True, **kwargs)
        self._processes.append(process)
        return process

    def stop(self, process, timeout=10.0):
        """Ends a process started by spawn() and whatever it started that is
        still in its session (the session bus's helpers, the web processes)."""
        def members():
            return [int(entry.name) for entry in proc_entries()
                    if (stat_of(entry) or (0, 0))[1] == process.pid and has_mark(entry, self.mark)]
        for number in (signal.SIGTERM, signal.SIGKILL):
            if process.poll() is None:
                signal_all([process.pid], number)
            signal_all(members(), number)
            deadline = time.monotonic() + timeout
            while time.monotonic() < deadline and (process.poll() is None or members()):
                time.sleep(0.05)
            if process.poll() is not None and not members():
                break
        process.wait()
        for stream in (process.stdin, process.stdout, process.stderr):
            if stream is not None:
                stream.close()

    def left_processes(self):
        """Every process with this desktop's mark that still runs."""
        found = []
        for entry in proc_entries():
            try:
                state = entry.joinpath("stat").read_text().rsplit(")", 1)[1].split()[0]
            except (OSError, IndexError):
                continue
            if state != "Z" and has_mark(entry, self.mark):
                found.append(int(entry.name))
        return found

    def check_no_process_left(self):
        """Fails naming every process of this desktop that still runs, after
        ending them."""
        # A process just signalled may take a moment to go.
        deadline = time.monotonic() + 5.0
        while self.left_processes() and time.monotonic() < deadline:
            time.sleep(0.05)
        found = {pid: command_line(pid) for pid in self.left_processes()}
        signal_all(found, signal.SIGKILL)
        if found:
            raise AssertionError("processes left behind: " +
                                 "; ".join(f"pid {pid}: {command}" for pid, command in found.items()))

    def _stop_processes(self):
        for process in reversed(self._processes):
            self.stop(process)

    def shut_down(self):
        """Checks that no key is held, then ends every process started here,
        the X server last."""
        held = held_keys(self.display) if self._processes and self._processes[0].poll() is None else []
        self._stop_processes()
        if held:
            raise AssertionError("keys left held down: " + ", ".join(held))

    # --- reading the screen ------------------------------------------------

    def run(self, *args, check=False, timeout=TIMEOUT):
        """Runs a tool on this desktop; its standard output as text."""
        result = subprocess.run(args, env=self.env, capture_output=True, check=check, timeout=timeout)
        return result.stdout.decode("utf-8", "replace")

    def search(self, *criteria):
        """The windows that `xdotool search` finds for criteria. xdotool stops
        at the first X error, printing nothing: a window that some client
        destroys while the search walks the tree (a tooltip, a prompt
        closing) would make every window look gone, so such a search is made
        again."""
        deadline = time.monotonic() + TIMEOUT
        while True:
            result = subprocess.run(["xdotool", "search", *criteria], env=self.env, capture_output=True,
                                    timeout=TIMEOUT)
            if b"X Error of failed request" not in result.stderr or time.monotonic() > deadline:
                return [int(found) for found in result.stdout.split()]

    def windows(self, name, visible=False):
        """The windows whose name matches the xdotool search pattern."""
        return self.search(*(["--onlyvisible"] if visible else []), "--name", name)

    def wait_window(self, name, visible=False, what=None):
        return wait_until(lambda: self.windows(name, visible), what or f"a window named {name!r}")[0]

    def caption(self, window):
        return self.run("xdotool", "getwindowname", str(window)).rstrip("\n")

    def wait_for_caption(self, window, caption):
        wait_until(lambda: self.caption(window) == caption, f"the caption {caption!r}")

    def property(self, window, name):
        """What xprop says of a property of window (or of the root, for None)."""
        return self.run("xprop", *(["-root"] if window is None else ["-id", str(window)]), name)

    def frame_extents(self, window):
        text = self.property(window, "_NET_FRAME_EXTENTS")
        if "=" not in text:
            return (0, 0, 0, 0)
        return tuple(int(value) for value in text.split("=")[1].split(","))

    def outer_rect(self, window):
        """Left, top, width, height of the frame, in screen coordinates."""
        info = {}
        for line in self.run("xwininfo", "-id", str(window)).splitlines():
            key, _, value = line.strip().partition(":")
            info[key] = value.strip()
        left, right, top, bottom = self.frame_extents(window)
        return (int(info["Absolute upper-left X"]) - left, int(info["Absolute upper-left Y"]) - top,
                int(info["Width"]) + left + right, int(info["Height"]) + top + bottom)

    def net_wm_state(self, window):
        text = self.property(window, "_NET_WM_STATE")
        return {atom.strip() for atom in text.partition("=")[2].split(",") if atom.strip()}

    def is_iconic(self, window):
        return "window state: Iconic" in self.property(window, "WM_STATE")

    def is_maximised(self, window):
        return {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"} <= self.net_wm_state(window)

    def is_viewable(self, window):
        return "IsViewable" in self.run("xwininfo", "-id", str(window))

    def active_window(self):
        text = self.property(None, "_NET_ACTIVE_WINDOW")
        return int(text.split("#")[1].split(",")[0], 16) if "#" in text else 0

    def transient_for(self, window):
        text = self.property(window, "WM_TRANSIENT_FOR")
        return int(text.split("#")[1], 16) if "#" in text else None

    def client_pixels(self, window):
        """The window's client area as raw RGB bytes."""
        return subprocess.run(["import", "-window", str(window), "-depth", "8", "rgb:-"], env=self.env,
                              capture_output=True, check=True, timeout=TIMEOUT).stdout

    def screenshot(self, path, window=None):
        """A PNG of the screen, or of one window with its frame."""
        args = ["import", "-window", "root"]
        if window is not None:
            left, top, width, height = self.outer_rect(window)
            args += ["-crop", f"{width}x{height}+{left}+{top}", "+repage"]
        subprocess.run(args + [str(path)], env=self.env, check=True, timeout=TIMEOUT)

    # --- the player's hands ------------------------------------------------

    def activate(self, window):
        """Brings the window to the front, as a click would (again, if the
        window manager was not ready for it yet)."""
        def activated():
            self.run("xdotool", "windowactivate", str(window))
            deadline = time.monotonic() + 1.0
            while time.monotonic() < deadline:
                if self.active_window() == window:
                    return True
                time.sleep(0.05)
            return False
        wait_until(activated, "the window to be active")

    def focus(self, window):
        """Gives window the keyboard focus and waits until it has it."""
        def focused():
            try:
                self.run("xdotool", "windowfocus", "--sync", str(window), check=True, timeout=5)
                return True
            except (subprocess.CalledProcessError, subprocess.TimeoutExpired):
                return False
        wait_until(focused, "the keyboard focus")

    def key(self, *keys, window=None):
        """Presses and releases keys (xdotool names, e.g. "ctrl+F1") at the
        keyboard, after giving window the focus if one is named."""
        if window is not None:
            self.focus(window)
        self.run("xdotool", "key", *keys, check=True)

    def type(self, text, window=None, delay_ms=15):
        """Types text at the keyboard, after giving window the focus if one
        is named."""
        if window is not None:
            self.focus(window)
        self.run("xdotool", "type", "--delay", str(delay_ms), text, check=True)

    def click(self, x, y):
        self.run("xdotool", "mousemove", str(x), str(y), "click", "1", check=True)

    def move_pointer(self, x, y):
        self.run("xdotool", "mousemove", str(x), str(y), check=True)


class TemporaryHome:
    """A home of its own for one program: HOME and the XDG folders in a
    temporary folder, as environment variables to add."""

    def __init__(self, prefix="tarnwick-e2e-"):
        self.path = Path(tempfile.mkdtemp(prefix=prefix))
        (self.path / "runtime").mkdir(mode=0o700)
        self.env = {
            "HOME": str(self.path),
            "XDG_CONFIG_HOME": str(self.path / "config"),
            "XDG_DATA_HOME": str(self.path / "data"),
            "XDG_CACHE_HOME": str(self.path / "cache"),
            "XDG_RUNTIME_DIR": str(self.path / "runtime"),
        }

    def remove(self):
        shutil.rmtree(self.path, ignore_errors=True)
