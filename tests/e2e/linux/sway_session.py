"""A player's session on a real Wayland desktop: sway, headless, with
XWayland, instead of Xvfb with openbox.

The program draws through X and so talks to the compositor's XWayland, as
it does on any Wayland desktop, while native Wayland programs
(wayland_client.py) hold the focus beside it. sway refuses to run as root:
it, its XWayland, the Wayland clients and whatever its bindings start run
as nobody, with a runtime folder of their own; the program and the tools
that read the X screen stay the test's, let in by XWayland's access list.
The session bus is started before the compositor, so that the commands
its bindings run find the program on it.

Keys for Wayland go through the compositor's virtual keyboard protocol
(wtype), the way an input method or a remote desktop sends them.

The test's process moves into a network namespace of its own first:
XWayland's display number is the first free one of 0 to 32, counting the
abstract sockets of every X server that shares the network namespace, and
on a busy machine those run out. Everything the test starts (the page
server, the program, the compositor) then lives in the new namespace, with
its loopback up.
"""

import ctypes
import json
import os
import pwd
import subprocess
import tempfile
import shutil
import threading
from pathlib import Path

from tarnwick_session import PROGRAM, SYSTEM_PYTHON, TIMEOUT, Session, wait_until

HERE = Path(__file__).resolve().parent
# The native window's application id (wayland_client.py).
NATIVE_APP_ID = "tarnwick-native-window"
AS_NOBODY = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]
# A fresh virtual keyboard may lose its first key while the compositor takes
# its keymap in; wtype's own pause before the keys lets it settle.
KEYBOARD_SETTLE_MS = 300
CLONE_NEWNET = 0x40000000
_private_network = False


def enter_private_network():
    """Moves this process into a network namespace of its own, once."""
    global _private_network
    if _private_network:
        return
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.unshare(CLONE_NEWNET) != 0:
        raise OSError(ctypes.get_errno(), "unshare(CLONE_NEWNET)")
    subprocess.run(["ip", "link", "set", "lo", "up"], check=True, timeout=TIMEOUT)
    _private_network = True


CONFIG = """output HEADLESS-1 resolution {width}x{height}
xwayland force
{bindings}
exec sh -c 'xhost +si:localuser:root >/dev/null && echo "$DISPLAY $WAYLAND_DISPLAY $SWAYSOCK" >{ready}.part && mv {ready}.part {ready}'
"""


class WaylandClient:
    """A native Wayland window (wayland_client.py): what it saw, in `lines`."""

    def __init__(self, session):
        self.process = session.spawn(AS_NOBODY + [SYSTEM_PYTHON, str(HERE / "wayland_client.py")],
                                     env=dict(session.wayland_env, GDK_BACKEND="wayland", NO_AT_BRIDGE="1"),
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.lines = []

        def read():
            for line in self.process.stdout:
                self.lines.append(line.decode().strip())
        threading.Thread(target=read, daemon=True).start()


class SwaySession(Session):
    """A Session whose desktop is sway with `bindings` (lines of its
    configuration); the Wayland display's name is `wayland_display`."""

    def __init__(self, test, bindings=()):
        self._bindings = list(bindings)
        super().__init__(test)
        # Session's own set-up knows no bus yet; the compositor's is it.
        self.bus_env = self._bus_env

    def _start_display(self):
        enter_private_network()
        nobody = pwd.getpwnam("nobody")
        runtime = Path(tempfile.mkdtemp(prefix="tarnwick-sway-"))
        self.test.addCleanup(shutil.rmtree, runtime, ignore_errors=True)
        commands = runtime / "bin"
        commands.mkdir()
        # The bindings name the program as a player's do: `tarnwick`.
        (commands / "tarnwick").symlink_to(PROGRAM)
        ready = runtime / "ready"
        config = runtime / "config"
        config.write_text(CONFIG.format(width=self.screen[0], height=self.screen[1],
                                        bindings="\n".join(self._bindings), ready=ready))
        for path in (runtime, commands, config):
            os.chown(path, nobody.pw_uid, nobody.pw_gid, follow_symlinks=False)
        # The bus's socket lies in the home: `tarnwick --prompt` as nobody
        # passes through to it.
        self.home.chmod(0o711)
        self.start_session_bus(any_user=True)
        self.wayland_env = {name: value for name, value in self.env.items() if not name.startswith("XDG_")}
        self.wayland_env.update(PATH=f"{commands}:/usr/bin:/bin", HOME=str(runtime), XDG_RUNTIME_DIR=str(runtime),
                                DBUS_SESSION_BUS_ADDRESS=self.bus_env["DBUS_SESSION_BUS_ADDRESS"])
        log = self.home / "sway.log"
        output = open(log, "wb")
        self.test.addCleanup(output.close)
        compositor = self.spawn(AS_NOBODY + ["sway", "-c", str(config)], stdout=output,
                                stderr=subprocess.STDOUT,
                                env=dict(self.wayland_env, WLR_BACKENDS="headless", WLR_RENDERER="pixman",
                                         WLR_LIBINPUT_NO_DEVICES="1"))

        def started():
            if compositor.poll() is not None:
                raise AssertionError(f"sway ended with {compositor.returncode}")
            return ready.exists() and ready.read_text().split()
        try:
            display, self.wayland_display, socket = wait_until(started, "sway and its XWayland")
        except AssertionError as failure:
            raise AssertionError(f"{failure}; sway said:\n{log.read_text(errors='replace')[-3000:]}") from None
        self.wayland_env.update(WAYLAND_DISPLAY=self.wayland_display, SWAYSOCK=socket)
        self.env["DISPLAY"] = self.bus_env["DISPLAY"] = display
        self._bus_env = self.bus_env

    def start(self, locale=None, env=None):
        # The program's environment in a Wayland session.
        return super().start(locale, dict(env or {}, XDG_SESSION_TYPE="wayland", WAYLAND_DISPLAY=self.wayland_display))

    def close(self, window):
        """The close button: the compositor asks the window to close; the
        program's exit code."""
        subprocess.run(AS_NOBODY + ["swaymsg", f"[id={window}] kill"], env=self.wayland_env, capture_output=True,
                       check=True, timeout=TIMEOUT)
        return self.wait_for_exit()

    def start_wayland_client(self):
        """A native Wayland window, once the compositor has given it the focus."""
        client = WaylandClient(self)
        wait_until(lambda: self.focused() == NATIVE_APP_ID, "the native window to have the focus")
        return client

    def focused(self):
        """What has the compositor's focus: a Wayland window's application
        id, or an X window's name."""
        answer = subprocess.run(AS_NOBODY + ["swaymsg", "-r", "-t", "get_tree"], env=self.wayland_env,
                                capture_output=True, check=True, timeout=TIMEOUT)
        nodes = [json.loads(answer.stdout)]
        while nodes:
            node = nodes.pop()
            if node.get("focused"):
                return node.get("app_id") or node.get("name")
            nodes += node.get("nodes", []) + node.get("floating_nodes", [])
        return None

    def wayland_keys(self, *actions):
        """Keys through a Wayland virtual keyboard: wtype's actions, such as
        "-M", "ctrl", "-k", "F1", "-m", "ctrl", or a text to type."""
        subprocess.run(AS_NOBODY + ["wtype", "-s", str(KEYBOARD_SETTLE_MS), *actions], env=self.wayland_env,
                       check=True, timeout=TIMEOUT, capture_output=True)
