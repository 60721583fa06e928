"""A player's session with the Linux program, on a desktop of its own.

A Session is a desktop (see desktop.py) for one test, with a web server for
the pages in tests/e2e/pages and a home of its own (HOME and the XDG folders
in a temporary folder, so the settings file is
$XDG_CONFIG_HOME/tarnwick/trnwk.dll). The program runs under a session bus
of its own and is read back with xprop, xwininfo and the settings file's
bytes. The first key waits until the program is ready for input.

A test that needs to meet the program on the bus starts a session bus for
the session first (start_session_bus); the program then runs on that bus,
where the test can put the desktop's portal (start_portal) and where
`tarnwick --prompt` finds the running copy (ask_for_prompt).
"""

import os
import shutil
import subprocess
import sys
import tempfile
import threading
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))

from desktop import (CAPTION_SUFFIX, DESIGN_CAPTION, MAIN_WINDOW_NAME, PROMPT_CAPTION,  # noqa: E402,F401
                     SCREEN, TIMEOUT, Desktop, PageServer, TemporaryHome, descendants, exact_name, gbk,
                     settings_text, wait_until)

PROGRAM = os.environ["TARNWICK_PROGRAM"]
XPROBE = os.environ.get("TARNWICK_XPROBE", "")
PAGES = Path(__file__).resolve().parent.parent / "pages"
HERE = Path(__file__).resolve().parent
# The test backend runs under Debian's own python3, where python3-gi lives.
SYSTEM_PYTHON = "/usr/bin/python3"
PORTAL_FRONTEND = "/usr/libexec/xdg-desktop-portal"
ACCESSIBILITY_BUS = "/usr/libexec/at-spi-bus-launcher"
PORTAL_NAME = "org.freedesktop.portal.Desktop"
# The desktop that the test portal serves, as XDG_CURRENT_DESKTOP names it.
TEST_DESKTOP = "tarnwick-test"
BACKEND_NAME = "org.freedesktop.impl.portal.desktop.tarnwick_test"
BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={folder}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">{users}
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


class ShortcutsBackend:
    """The test backend of the desktop's global shortcuts
    (shortcuts_backend.py), as `desktop` behaves, and with `frontend` the
    portal itself under `name`: what it was asked, in `lines`; press()
    presses every shortcut it has bound."""

    def __init__(self, session, desktop, name=BACKEND_NAME, frontend=False):
        args = [SYSTEM_PYTHON, str(HERE / "shortcuts_backend.py"), name, desktop] + (["frontend"] if frontend else [])
        self.process = session.spawn(args, env=session.bus_env, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.lines = []

        def read():
            for line in self.process.stdout:
                self.lines.append(line.decode().strip())
        threading.Thread(target=read, daemon=True).start()
        wait_until(lambda: "ready" in self.lines, "the shortcuts backend")

    def press(self, also=None):
        """Presses the shortcuts; `also`, when given, is called as soon as the
        backend has been told, so that it runs at the same time."""
        pressed = self.lines.count("pressed")
        self.process.stdin.write(b"press\n")
        self.process.stdin.flush()
        if also is not None:
            also()
        wait_until(lambda: self.lines.count("pressed") > pressed, "the backend's press")


def chinese_locales(add_cleanup, *charsets):
    """A folder for LOCPATH with zh_CN in each character set: the machine may have none."""
    folder = tempfile.mkdtemp(prefix="tarnwick-locales-")
    add_cleanup(shutil.rmtree, folder, ignore_errors=True)
    for charset in charsets:
        locale = os.path.join(folder, "zh_CN." + charset)
        subprocess.run(["localedef", "-i", "zh_CN", "-f", charset, locale], capture_output=True)
        assert os.path.isdir(locale), charset
    return folder


class Session(Desktop):
    """One desktop, one web server, one home; the program started on demand."""

    def __init__(self, test, screen=SCREEN):
        self.test = test
        home = TemporaryHome()
        test.addCleanup(home.remove)
        self.home = home.path
        self.config = Path(home.env["XDG_CONFIG_HOME"])
        env = dict(os.environ, LC_ALL="C.UTF-8", NO_AT_BRIDGE="1", **home.env)
        super().__init__(env, screen)
        self.tie_to(test)
        self.pages = PageServer(PAGES)
        test.addCleanup(self.pages.close)
        self.program = None
        self._named = True
        self.bus_env = None
        self._keys = None
        self._ready = True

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

    # --- the session bus and the desktop's portal ---------------------------

    def start_session_bus(self, any_user=False):
        """A session bus for this session; the program and `tarnwick --prompt`
        run on it from now on. With `any_user` the bus lets in processes of
        other users too (a desktop's that runs as another)."""
        folder = self.home / "bus"
        folder.mkdir()
        config = self.home / "bus.conf"
        config.write_text(BUS_CONFIG.format(folder=folder, users='\n    <allow user="*"/>' if any_user else ""))
        bus = self.spawn(["dbus-daemon", f"--config-file={config}", "--nofork", "--print-address"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.bus_env = dict(self.env, DBUS_SESSION_BUS_ADDRESS=bus.stdout.readline().decode().strip())

    def name_has_owner(self, name):
        answer = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                                 "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", f"string:{name}"],
                                env=self.bus_env, capture_output=True, timeout=TIMEOUT)
        return answer.stdout.split()[-1:] == [b"true"]

    def start_portal(self, refuse=False, shortcuts=True, desktop=None):
        """The desktop's portal on the session bus: Debian's xdg-desktop-portal
        with the test backend for its global shortcuts, which refuses every
        shortcut when `refuse` and else behaves as `desktop` (see
        shortcuts_backend.py); the backend. Without `shortcuts` the portal
        has no backend for them, as on a desktop whose portal lacks global
        shortcuts (GNOME before 48), and there is no backend to return.

        xdg-desktop-portal 1.16 reads its backends' .portal files from
        XDG_DESKTOP_PORTAL_DIR (no portals.conf yet) and takes for each
        interface a backend whose UseIn names XDG_CURRENT_DESKTOP."""
        portals = self.home / "portals"
        portals.mkdir()
        backend = None
        if shortcuts:
            (portals / "tarnwick-test.portal").write_text(
                f"[portal]\nDBusName={BACKEND_NAME}\n"
                f"Interfaces=org.freedesktop.impl.portal.GlobalShortcuts;\nUseIn={TEST_DESKTOP}\n")
            backend = ShortcutsBackend(self, "refuse" if refuse else desktop or "bind")
        self.spawn([PORTAL_FRONTEND], env=dict(self.bus_env, XDG_CURRENT_DESKTOP=TEST_DESKTOP,
                                                XDG_DESKTOP_PORTAL_DIR=str(portals)),
                   stdout=self.log_file(), stderr=subprocess.STDOUT)
        wait_until(lambda: self.name_has_owner(PORTAL_NAME), "the portal")
        return backend

    def start_accessibility(self):
        """The accessibility bus (AT-SPI) beside the session's bus, which it
        starts when there is none yet; the environment that lets the
        program show its controls there (it keeps accessibility off unless
        told)."""
        if self.bus_env is None:
            self.start_session_bus()
        self.spawn([ACCESSIBILITY_BUS, "--launch-immediately"], env=self.bus_env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(lambda: self.name_has_owner("org.a11y.Bus"), "the accessibility bus")
        return {"NO_AT_BRIDGE": "0"}

    def accessible_controls(self, window_name):
        """The controls of the program's window named `window_name` as the
        accessibility bus shows them (start_accessibility): (depth, role,
        name, (left, top, width, height) on the screen) from the window
        down; empty while the window is not there."""
        answer = subprocess.run([SYSTEM_PYTHON, str(HERE / "accessible_controls.py"), window_name],
                                env=self.bus_env, capture_output=True, timeout=TIMEOUT, check=True)
        controls = []
        for line in answer.stdout.decode().splitlines():
            depth, role, name, rect = line.split("\t")
            controls.append((int(depth), role, name, tuple(int(value) for value in rect.split())))
        return controls

    def start_registry_portal(self):
        """A portal of the test's own in place of Debian's, as newer ones
        are: global shortcuts only for a program that has registered its
        application id through the host registry first; its backend."""
        return ShortcutsBackend(self, "bind", name=PORTAL_NAME, frontend=True)

    def log_file(self):
        log = open(self.home / "tarnwick.log", "ab")
        self.test.addCleanup(log.close)
        return log

    def log_text(self):
        """What the programs of this session wrote on standard output and
        standard error."""
        log = self.home / "tarnwick.log"
        return log.read_text(errors="replace") if log.exists() else ""

    def ask_for_prompt(self, env=None):
        """`tarnwick --prompt` on the session bus, or in `env`: its exit code
        and what it wrote on standard error."""
        answer = subprocess.run([PROGRAM, "--prompt"], env=env or self.bus_env, capture_output=True, timeout=TIMEOUT)
        return answer.returncode, answer.stderr.decode()

    # --- the program -----------------------------------------------------

    def start(self, locale=None, env=None):
        """Starts the program, on the session's bus (start_session_bus) or
        else under a session bus of its own, with `env` added to its
        environment; its main window.
        `locale` maps locale variables (LANG, LC_ALL, LANGUAGE, ...) to the
        values the program gets instead of the desktop's C.UTF-8 (the
        desktop's tools keep theirs); None as a value leaves one unset.
        Under a locale whose character set cannot hold the caption (LANG=C,
        or a locale this machine has not installed) the window has no
        WM_NAME for xdotool to search: with `locale` given, the main window
        is the program's one visible window of its class."""
        if XPROBE and self._keys is None:
            # Sees the program's Shift tap, the end of its first activation.
            self._keys = self.probe("raw-keys")
            wait_until(lambda: "ready" in self._keys, "the key listener")
        self._keys_before = len(self._keys) if self._keys is not None else 0
        self._ready = False
        self.log = self.log_file()
        program_env = dict(self.env if self.bus_env is None else self.bus_env, **(env or {}))
        for name, value in (locale or {}).items():
            program_env.pop(name, None)
            if value is not None:
                program_env[name] = value
        command = [PROGRAM] if self.bus_env is not None else ["dbus-run-session", "--", PROGRAM]
        self.program = self.spawn(command, env=program_env, stdout=self.log, stderr=self.log)
        self._named = not locale
        return self.main_window()

    def start_copy(self):
        """Starts one more copy of the program beside the running ones, under
        a session bus of its own; its process and its main window. The copy
        is the caller's to close."""
        log = open(self.home / "tarnwick.log", "ab")
        self.test.addCleanup(log.close)
        process = self.spawn(["dbus-run-session", "--", PROGRAM], stdout=log, stderr=log)

        def own_windows():
            # The window whose process is this copy's: a search of all
            # windows can miss some while another copy's go.
            pids = set(descendants(process.pid))
            found = []
            for window in self.visible_windows(MAIN_WINDOW_NAME):
                owner = self.property(window, "_NET_WM_PID").partition("=")[2].strip()
                if owner.isdigit() and int(owner) in pids:
                    found.append(window)
            return found
        return process, wait_until(own_windows, "the copy's main window")[0]

    def main_window(self):
        if self._named:
            return self.wait_window(MAIN_WINDOW_NAME, what="the main window")
        found = lambda: self.search("--onlyvisible", "--classname", "^tarnwick$")
        return wait_until(found, "the main window")[0]

    def wait_until_ready(self):
        """Waits until the program's window has been shown (minimised, for a
        start in that state) and active and its first activation, with the
        Shift tap, is over."""
        if self._ready:
            return
        window = self.main_window()
        wait_until(lambda: self.is_viewable(window) or self.is_iconic(window), "the main window to be shown")
        if self._keys is not None:
            shift = next(line.split()[1] for line in self._keys if line.startswith("shift"))
            tap = [f"press {shift}", f"release {shift}"]
            wait_until(lambda: all(event in self._keys[self._keys_before:] for event in tap),
                       "the first activation's Shift tap")
        else:
            wait_until(lambda: self.active_window() == window, "the first activation")
        self._ready = True

    def program_processes(self, name):
        """The processes under the program whose command line holds `name`."""
        found = []
        for pid in descendants(self.program.pid):
            try:
                if name in Path(f"/proc/{pid}/cmdline").read_bytes().decode(errors="replace"):
                    found.append(pid)
            except OSError:
                pass
        return found

    def send_signal(self, number):
        """Sends a signal to the program itself, not to the session bus that
        it runs under."""
        pid = next(pid for pid in descendants(self.program.pid)
                   if Path(f"/proc/{pid}/cmdline").read_bytes().split(b"\0")[0] == PROGRAM.encode())
        os.kill(pid, number)

    def wait_for_exit(self, timeout=TIMEOUT):
        try:
            return self.program.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("the program did not end") from None

    def close(self, window):
        """The close button: the window manager asks the window to close; the
        program's exit code."""
        self.run("wmctrl", "-i", "-c", hex(window), check=True)
        return self.wait_for_exit()

    # --- looking at windows ----------------------------------------------

    def visible_windows(self, name):
        return self.windows(name, visible=True)

    def prompts(self):
        return self.visible_windows(exact_name(PROMPT_CAPTION))

    # --- the player's hands ----------------------------------------------

    def key(self, *keys, window=None):
        self.wait_until_ready()
        super().key(*keys, window=window)

    def type(self, text, window=None, delay_ms=15):
        self.wait_until_ready()
        super().type(text, window=window, delay_ms=delay_ms)

    def probe(self, *args):
        """The X probe helper; its output lines arrive in the returned list."""
        process = self.spawn([XPROBE, *args], stdout=subprocess.PIPE)
        lines = []

        def read():
            for line in process.stdout:
                lines.append(line.decode().strip())
        threading.Thread(target=read, daemon=True).start()
        return lines
