"""What a desktop's processes and keyboard leave behind, read from /proc and
from the X server: the processes below a process or carrying a desktop's
mark, and the keys the server holds down (XQueryKeymap), so that a test can
fail on a stray process or a held key and name it."""

import ctypes
import ctypes.util
import os
from pathlib import Path


# --- processes ---------------------------------------------------------------

def proc_entries():
    return [entry for entry in Path("/proc").iterdir() if entry.name.isdigit()]


def stat_of(entry):
    """(parent, session) of a /proc entry, or None once it is gone."""
    try:
        fields = entry.joinpath("stat").read_text().rsplit(")", 1)[1].split()
        return int(fields[1]), int(fields[3])
    except (OSError, ValueError, IndexError):
        return None


def has_mark(entry, mark):
    try:
        return mark in entry.joinpath("environ").read_bytes().split(b"\0")
    except OSError:
        return False


def command_line(pid):
    try:
        text = Path(f"/proc/{pid}/cmdline").read_bytes().replace(b"\0", b" ")
        return text.decode(errors="replace").strip() or "?"
    except OSError:
        return "?"


def descendants(pid):
    """The processes below pid, children first."""
    children = {}
    for entry in proc_entries():
        stat = stat_of(entry)
        if stat:
            children.setdefault(stat[0], []).append(int(entry.name))
    found, pending = [], list(children.get(pid, []))
    while pending:
        child = pending.pop(0)
        found.append(child)
        pending += children.get(child, [])
    return found


def signal_all(pids, number):
    for pid in pids:
        try:
            os.kill(pid, number)
        except OSError:
            pass


# --- the keyboard, read back from the server ---------------------------------

class _Keymap:
    """XQueryKeymap through libX11: which keys the X server holds down."""

    def __init__(self):
        self.x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x.XQueryKeymap.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
        self.x.XkbKeycodeToKeysym.restype = ctypes.c_ulong
        self.x.XkbKeycodeToKeysym.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.c_int]
        self.x.XKeysymToString.restype = ctypes.c_char_p
        self.x.XKeysymToString.argtypes = [ctypes.c_ulong]

    def held(self, display):
        """The names of the keys held down on display."""
        connection = self.x.XOpenDisplay(display.encode())
        if not connection:
            raise AssertionError(f"cannot open the display {display}")
        try:
            keys = ctypes.create_string_buffer(32)
            self.x.XQueryKeymap(connection, keys)
            names = []
            for keycode in range(8, 256):
                if keys.raw[keycode // 8] & (1 << (keycode % 8)):
                    name = self.x.XKeysymToString(self.x.XkbKeycodeToKeysym(connection, keycode, 0, 0))
                    names.append(f"{name.decode() if name else '?'} (keycode {keycode})")
            return names
        finally:
            self.x.XCloseDisplay(connection)


_keymap = None


def held_keys(display):
    global _keymap
    _keymap = _keymap or _Keymap()
    return _keymap.held(display)
