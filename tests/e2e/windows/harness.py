"""What the Windows end-to-end tests share: one freshly booted 32-bit Wine
prefix, copied per test, and for each test a desktop of its own (see
desktop.py) with a web server on 127.0.0.1 that answers every path with a
small page and records the requests. Helpers start tarnwick.exe, wait until
it is ready for input, look at its windows (xdotool, xprop and probe.exe)
and read the settings file's bytes.

`run` sets up a Session, boots its template and then runs the test classes
in parallel, each in a process that attaches to the session; a test gets its
own prefix from `new_prefix()`, in the Chinese locale (ANSI code page 936)
unless it names another.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from desktop import (DESIGN_CAPTION as CAPTION, ERROR_CAPTION, PROMPT_CAPTION, SCREEN, TIMEOUT,  # noqa: E402,F401
                     Desktop, PageServer, exact_name, gbk, settings_text, wait_until)

SETTINGS = "drive_c/windows/system32/trnwk.dll"

# The locales the tests run Wine in; Wine's ANSI code page follows the
# locale: 936, 932 and 1252.
CHINESE = "zh_CN.UTF-8"
JAPANESE = "ja_JP.UTF-8"
ENGLISH = "en_US.UTF-8"
LOCALES = (CHINESE, JAPANESE, ENGLISH)


class Session:
    """The programs and the template prefix of one test run."""

    current = None

    def __init__(self, build_dir, root=None):
        self.build_dir = os.path.abspath(build_dir)
        self.tarnwick = os.path.join(self.build_dir, "src/platform/win32/tarnwick.exe")
        self.event_driver = os.path.join(self.build_dir, "tests/e2e/windows/event_driver.exe")
        self.probe = os.path.join(self.build_dir, "tests/e2e/windows/probe.exe")
        self.root = root or tempfile.mkdtemp(prefix="tarnwick-wine-")
        self.env = {name: value for name, value in os.environ.items() if not name.startswith(("WINE", "LC_", "LANG"))}
        self.env.update(WINEARCH="win32", WINEDEBUG="-all", LC_ALL=CHINESE, LANG=CHINESE)

    @classmethod
    def attach(cls, build_dir, root):
        """The session whose template another process has booted in root."""
        session = cls(build_dir, root=root)
        session.template = os.path.join(root, "template")
        locales = os.path.join(root, "locales")
        if os.path.isdir(locales):
            session.env["LOCPATH"] = locales
        return session

    def start(self):
        makers = self._locales()
        self.template = os.path.join(self.root, "template")
        try:
            # The boot needs the Chinese locale only; the others are made
            # meanwhile.
            self._wait_locales(makers[:1])
            desktop = Desktop(self.env)
            try:
                boot = dict(desktop.env, WINEPREFIX=self.template)
                subprocess.run(["wineboot", "-i"], env=boot, check=True,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                subprocess.run(["wineserver", "-w"], env=boot, check=True)
            finally:
                desktop.shut_down()
            desktop.check_no_process_left()
        finally:
            self._wait_locales(makers)

    def _locales(self):
        """Where one of the locales is not installed, all of them are made
        into a folder of their own: the localedef processes, Chinese first,
        or none."""
        available = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.lower().split()
        if all(name.lower().replace("utf-8", "utf8") in available for name in LOCALES):
            return []
        locales = os.path.join(self.root, "locales")
        os.makedirs(locales)
        self.env["LOCPATH"] = locales
        return [(name, subprocess.Popen(["localedef", "-i", name.split(".")[0], "-f", "UTF-8",
                                         os.path.join(locales, name)],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)) for name in LOCALES]

    @staticmethod
    def _wait_locales(makers):
        for name, maker in makers:
            if maker.wait() != 0:
                raise RuntimeError("localedef failed for " + name)

    def stop(self):
        shutil.rmtree(self.root, ignore_errors=True)


class Prefix:
    """A copy of the template prefix for one test, with its own wineserver,
    on the test's desktop."""

    def __init__(self, session, desktop, locale=CHINESE):
        self.session = session
        self.desktop = desktop
        self.path = tempfile.mkdtemp(prefix="prefix-", dir=session.root)
        os.rmdir(self.path)
        subprocess.run(["cp", "-a", session.template, self.path], check=True)
        self.env = dict(desktop.env, WINEPREFIX=self.path, LC_ALL=locale, LANG=locale)
        self.programs = []
        for program in (session.tarnwick, session.probe):
            shutil.copy(program, os.path.join(self.path, "drive_c"))

    @property
    def settings_path(self):
        return os.path.join(self.path, SETTINGS)

    def settings(self):
        """The settings file's bytes, or None when there is none."""
        try:
            with open(self.settings_path, "rb") as f:
                return f.read()
        except FileNotFoundError:
            return None

    def write_settings(self, data):
        with open(self.settings_path, "wb") as f:
            f.write(data)

    def start(self, program="C:\\tarnwick.exe", *arguments, overrides=None, output=None):
        """Starts a program under Wine. Its output goes to a file, never a
        pipe: Wine's own helper processes would hold a pipe open."""
        env = dict(self.env)
        if overrides:
            env["WINEDLLOVERRIDES"] = overrides
        with open(output or os.devnull, "wb") as out:
            process = subprocess.Popen(["wine", program, *arguments], env=env,
                                       stdout=out, stderr=subprocess.DEVNULL)
        self.programs.append(process)
        return process

    def output_file(self, name):
        return os.path.join(self.path, name + ".out")

    def monitors(self):
        """The monitors Windows sees, each as (left, top, right, bottom)."""
        code, out = self.probe("monitors", "-")
        return [tuple(int(v) for v in line.split()[1:]) for line in out.splitlines() if line.startswith("monitor ")]

    def probe(self, *arguments, timeout=TIMEOUT):
        output = self.output_file("probe")
        process = self.start("C:\\probe.exe", *arguments, output=output)
        code = wait_exit(process, timeout)
        with open(output, "rb") as f:
            return code, f.read().decode("utf-8", "replace")

    def listen_keys(self, name="keys", seconds=600):
        """probe.exe's keyboard hook, listening once this returns; the
        function that reads what it has seen, and the listener's process."""
        output = self.output_file(name)
        listener = self.start("C:\\probe.exe", "keys", str(seconds), output=output)
        seen = lambda: read_text(output)
        wait_until(lambda: "listening" in seen(), "the key listener")
        return seen, listener

    def listen_debug_strings(self, seconds=600):
        """probe.exe reading what every process gives OutputDebugString, as
        a debugger or DebugView would, once this returns; the function that
        reads what it has seen, and the listener's process."""
        output = self.output_file("debug-strings")
        listener = self.start("C:\\probe.exe", "debug-strings", str(seconds), output=output)
        seen = lambda: read_text(output)
        wait_until(lambda: "listening" in seen(), "the debug output listener")
        return seen, listener

    def window(self, title):
        """What probe.exe reports of the top-level window captioned title,
        as a dict of its lines; None when there is no such window."""
        code, out = self.probe("window", title)
        if code != 0:
            return None
        info = {"children": []}
        for line in out.splitlines():
            key, _, value = line.partition(" ")
            if key == "child":
                info["children"].append(value)
            else:
                info[key] = value
        return info

    def wait_window(self, title, condition=lambda info: True, what=None):
        def look():
            info = self.window(title)
            return info if info is not None and condition(info) else None
        return wait_until(look, what or f"the window {title!r}", interval=0.3)

    def x_windows(self, title):
        """The X windows captioned exactly title."""
        return self.desktop.windows(exact_name(title))

    def wait_x_window(self, title):
        return self.desktop.wait_window(exact_name(title), what=f"the X window {title!r}")

    def key(self, window, *keys):
        """Keys pressed at the keyboard once the X window has the focus."""
        self.desktop.key(*keys, window=window)

    def type(self, window, text):
        self.desktop.type(text, window=window, delay_ms=60)

    def close(self, title):
        self.desktop.run("wmctrl", "-c", title)

    def stop(self):
        """Ends its programs and its Wine server and removes it; once is
        enough."""
        if not os.path.isdir(self.path):
            return
        for process in self.programs:
            if process.poll() is None:
                process.kill()
                process.wait()
        subprocess.run(["wineserver", "-k"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-w"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shutil.rmtree(self.path, ignore_errors=True)


def read_text(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()
    except FileNotFoundError:
        return ""


def wait_exit(process, timeout=TIMEOUT):
    try:
        return process.wait(timeout)
    except subprocess.TimeoutExpired:
        return None


# The first activation's Shift tap, as probe.exe's hook sees it.
SHIFT_TAP = ["key down 0x10 scan 0 injected 1 extra 0", "key up 0x10 scan 0 injected 1 extra 0"]


class WineTestCase(unittest.TestCase):
    """A test with its own desktop, server and prefix, taken down afterwards.
    A class that sets HEADS to monitor sizes gets a desktop of that many
    monitors, side by side."""

    HEADS = None

    def setUp(self):
        self.session = Session.current
        self.desktop = Desktop.for_test(self, self.session.env, heads=self.HEADS)
        self.server = PageServer()
        self.addCleanup(self.server.close)
        self.prefix = self.new_prefix()

    def new_prefix(self, locale=CHINESE):
        prefix = Prefix(self.session, self.desktop, locale)
        self.addCleanup(prefix.stop)
        return prefix

    def start_tarnwick(self, prefix=None):
        """Starts the program and waits until it is ready for input: its
        window shown and active, and its first activation's Shift tap over."""
        prefix = prefix or self.prefix
        seen, listener = prefix.listen_keys("ready")
        process = prefix.start()
        prefix.wait_window(CAPTION, lambda info: info["visible"] == "1", "the window to be shown")
        wait_until(lambda: all(line in seen().splitlines() for line in SHIFT_TAP),
                   "the first activation's Shift tap")
        listener.kill()
        listener.wait()
        return process

    def close_and_wait(self, process, prefix=None):
        prefix = prefix or self.prefix
        prefix.close(CAPTION)
        self.assertEqual(wait_exit(process), 0, "exit code after closing")

    def settings_text(self, pairs):
        return settings_text(*pairs)
