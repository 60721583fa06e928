#!/usr/bin/python3
"""A native Wayland window, for the tests on a real compositor: a program
that draws through Wayland itself, as a terminal or a browser does, to hold
the keyboard focus while the player presses the hotkey.

Its application id is "tarnwick-native-window". Lines on standard output
say what it sees: "focus in" and "focus out" as the compositor gives and
takes the keyboard focus (with a keyboard there: a virtual one comes and
goes with each of the test's key sequences), and "key NAME" for each key
pressed while it has it (GDK's key names, such as "F1").

Runs under Debian's own python3, where python3-gi lives, with
GDK_BACKEND=wayland.
"""

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402

# The window's application id, by which the compositor names it.
APP_ID = "tarnwick-native-window"


def say(line):
    print(line, flush=True)


def main():
    GLib.set_prgname(APP_ID)
    window = Gtk.Window(title="native Wayland window")
    window.set_default_size(400, 300)
    window.connect("focus-in-event", lambda *_: say("focus in"))
    window.connect("focus-out-event", lambda *_: say("focus out"))
    window.connect("key-press-event", lambda _, event: say("key " + Gdk.keyval_name(event.keyval)))
    window.connect("destroy", Gtk.main_quit)
    window.show_all()
    Gtk.main()


if __name__ == "__main__":
    main()
