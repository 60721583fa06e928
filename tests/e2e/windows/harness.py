"""What the Windows end-to-end tests share: one X display with a window
manager, one freshly booted 32-bit Wine prefix copied per test, a web server
on 127.0.0.1 that records the requests reaching it, and helpers that start
tarnwick.exe, look at its windows (xdotool, xprop and probe.exe) and read the
settings file's bytes.

`run` sets up a Session and then runs the test modules; a test gets its own
prefix from `new_prefix()`.
"""
import http.server
import os
import shutil
import subprocess
import tempfile
import threading
import time
import unittest

CAPTION = "Tarnwick Ctrl+F1设置"
PROMPT_CAPTION = "请输入："
ERROR_CAPTION = "错误"
SETTINGS = "drive_c/windows/system32/trnwk.dll"


def gbk(text):
    return text.encode("gbk")


def wait_for(condition, timeout=15.0, step=0.1):
    """The first true value of condition() within timeout seconds, else None."""
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            return None
        time.sleep(step)


class RecordingServer:
    """A web server on 127.0.0.1 that answers every GET with a small page and
    keeps the paths it was asked for."""

    def __init__(self):
        self.paths = []
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                server.paths.append(self.path)
                body = b"<html><head><title>Tarnwick test page</title></head><body>game</body></html>"
                self.send_response(200)
                self.send_header("Content-Type", "text/html")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def url(self, path):
        return "http://127.0.0.1:%d%s" % (self.port, path)

    def stop(self):
        self.httpd.shutdown()


class Session:
    """The display, the template prefix and the server of one test run."""

    current = None

    def __init__(self, build_dir):
        self.build_dir = os.path.abspath(build_dir)
        self.tarnwick = os.path.join(self.build_dir, "src/platform/win32/tarnwick.exe")
        self.event_driver = os.path.join(self.build_dir, "tests/e2e/windows/event_driver.exe")
        self.probe = os.path.join(self.build_dir, "tests/e2e/windows/probe.exe")
        self.root = tempfile.mkdtemp(prefix="tarnwick-wine-")
        self.processes = []
        self.env = dict(os.environ)
        for name in list(self.env):
            if name.startswith(("WINE", "LC_", "LANG")):
                del self.env[name]
        self.env.update(WINEARCH="win32", WINEDEBUG="-all", LC_ALL="zh_CN.UTF-8", LANG="zh_CN.UTF-8")
        self.env.pop("DBUS_SESSION_BUS_ADDRESS", None)

    def start(self):
        self._locale()
        self._display()
        self.template = os.path.join(self.root, "template")
        boot = dict(self.env, WINEPREFIX=self.template)
        subprocess.run(["wineboot", "-i"], env=boot, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-w"], env=boot, check=True)
        self.server = RecordingServer()

    def _locale(self):
        # The ANSI code page follows the locale: zh_CN.UTF-8 gives 936.
        available = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.lower()
        if "zh_cn.utf8" not in available:
            locales = os.path.join(self.root, "locales")
            os.makedirs(locales)
            subprocess.run(["localedef", "-i", "zh_CN", "-f", "UTF-8", os.path.join(locales, "zh_CN.UTF-8")],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.env["LOCPATH"] = locales

    def _display(self):
        read, write = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                                 "-nolisten", "tcp"], pass_fds=(write,),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read, 16)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(read)
        self.processes.append(xvfb)
        self.env["DISPLAY"] = ":" + number.decode().strip()
        self.processes.append(subprocess.Popen(["openbox"], env=self.env,
                                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        wait_for(lambda: subprocess.run(["wmctrl", "-m"], env=self.env, capture_output=True).returncode == 0)
        # No key repeats: a held key would type on into the next test.
        subprocess.run(["xset", "r", "off"], env=self.env)

    def stop(self):
        if getattr(self, "server", None):
            self.server.stop()
        for process in reversed(self.processes):
            process.terminate()
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
        shutil.rmtree(self.root, ignore_errors=True)


class Prefix:
    """A copy of the template prefix for one test, with its own wineserver."""

    def __init__(self, session):
        self.session = session
        self.path = tempfile.mkdtemp(prefix="prefix-", dir=session.root)
        os.rmdir(self.path)
        subprocess.run(["cp", "-a", session.template, self.path], check=True)
        self.env = dict(session.env, WINEPREFIX=self.path)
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

    def probe(self, *arguments, timeout=30):
        output = self.output_file("probe")
        process = self.start("C:\\probe.exe", *arguments, output=output)
        code = wait_exit(process, timeout)
        with open(output, "rb") as f:
            return code, f.read().decode("utf-8", "replace")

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

    def wait_window(self, title, condition=lambda info: True, timeout=20):
        def look():
            info = self.window(title)
            return info if info is not None and condition(info) else None
        return wait_for(look, timeout, step=0.3)

    def x(self, *arguments):
        return subprocess.run(list(arguments), env=self.env, capture_output=True, text=True)

    def x_windows(self, title):
        """The X windows captioned exactly title."""
        pattern = "^" + "".join("\\" + c if c in ".+*?()[]{}|^$\\" else c for c in title) + "$"
        out = self.x("xdotool", "search", "--name", pattern).stdout
        return [w for w in out.split()]

    def wait_x_window(self, title, timeout=20):
        found = wait_for(lambda: self.x_windows(title), timeout)
        return found[0] if found else None

    def key(self, window, *keys):
        """Keys sent to one window, wherever the focus is."""
        self.x("xdotool", "key", "--window", window, *keys)

    def press(self, window, *keys):
        """Keys typed on the keyboard once the window has the focus: for keys
        that close the window, whose release would find it gone."""
        self.x("xdotool", "windowfocus", "--sync", window)
        self.x("xdotool", "key", *keys)

    def type(self, window, text):
        self.x("xdotool", "type", "--window", window, "--delay", "60", text)

    def close(self, title):
        self.x("wmctrl", "-c", title)

    def stop(self):
        for process in self.programs:
            if process.poll() is None:
                process.kill()
        subprocess.run(["wineserver", "-k"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-w"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shutil.rmtree(self.path, ignore_errors=True)


def wait_exit(process, timeout=20):
    try:
        return process.wait(timeout)
    except subprocess.TimeoutExpired:
        return None


class WineTestCase(unittest.TestCase):
    """A test with its own prefix, taken down afterwards."""

    def setUp(self):
        self.session = Session.current
        self.server = self.session.server
        self.prefix = self.new_prefix()

    def new_prefix(self):
        prefix = Prefix(self.session)
        self.addCleanup(prefix.stop)
        return prefix

    def start_tarnwick(self, prefix=None):
        """Starts the program and waits until its window is shown."""
        prefix = prefix or self.prefix
        process = prefix.start()
        self.assertIsNotNone(prefix.wait_window(CAPTION, lambda info: info["visible"] == "1"),
                             "the window does not appear")
        return process

    def close_and_wait(self, process, prefix=None):
        prefix = prefix or self.prefix
        prefix.close(CAPTION)
        code = wait_exit(process)
        self.assertEqual(code, 0, "exit code after closing")

    def settings_text(self, pairs):
        """A settings file as the profile functions write it from scratch."""
        return b"[Tarnwick]\r\n" + b"".join(gbk(k) + b"=" + gbk(v) + b"\r\n" for k, v in pairs)
