#!/usr/bin/python3
"""A desktop's global shortcuts, as the portal frontend asks its backend.

Serves org.freedesktop.impl.portal.GlobalShortcuts on the session bus under
the name given as the first argument, for xdg-desktop-portal to forward its
GlobalShortcuts calls to. With "refuse" as the second argument every
BindShortcuts is answered as a player's refusal (response 1); otherwise the
shortcuts are bound as asked.

Lines on standard output say what happened: "ready" once the name is owned,
"session APP_ID", "bind ID TRIGGER DESCRIPTION" for each shortcut asked
for, "bound" or "refused". A line "press" on standard input presses every
shortcut asked for once (Activated, then Deactivated), refused ones too,
each after a shortcut of the same session that nobody asked for.

Runs under Debian's own python3, where python3-gi lives.
"""

import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

INTERFACE = """
<node>
  <interface name="org.freedesktop.impl.portal.GlobalShortcuts">
    <method name="CreateSession">
      <arg type="o" name="handle" direction="in"/>
      <arg type="o" name="session_handle" direction="in"/>
      <arg type="s" name="app_id" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="u" name="response" direction="out"/>
      <arg type="a{sv}" name="results" direction="out"/>
    </method>
    <method name="BindShortcuts">
      <arg type="o" name="handle" direction="in"/>
      <arg type="o" name="session_handle" direction="in"/>
      <arg type="a(sa{sv})" name="shortcuts" direction="in"/>
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="u" name="response" direction="out"/>
      <arg type="a{sv}" name="results" direction="out"/>
    </method>
    <method name="ListShortcuts">
      <arg type="o" name="handle" direction="in"/>
      <arg type="o" name="session_handle" direction="in"/>
      <arg type="u" name="response" direction="out"/>
      <arg type="a{sv}" name="results" direction="out"/>
    </method>
    <signal name="Activated">
      <arg type="o" name="session_handle"/>
      <arg type="s" name="shortcut_id"/>
      <arg type="t" name="timestamp"/>
      <arg type="a{sv}" name="options"/>
    </signal>
    <signal name="Deactivated">
      <arg type="o" name="session_handle"/>
      <arg type="s" name="shortcut_id"/>
      <arg type="t" name="timestamp"/>
      <arg type="a{sv}" name="options"/>
    </signal>
    <signal name="ShortcutsChanged">
      <arg type="o" name="session_handle"/>
      <arg type="a(sa{sv})" name="shortcuts"/>
    </signal>
    <property name="version" type="u" access="read"/>
  </interface>
</node>
"""
PATH = "/org/freedesktop/portal/desktop"
NAME = "org.freedesktop.impl.portal.GlobalShortcuts"
RESPONSE_SUCCESS, RESPONSE_CANCELLED = 0, 1


def say(line):
    print(line, flush=True)


class Backend:
    def __init__(self, refuse):
        self.refuse = refuse
        self.connection = None
        self.bound = []  # (session handle, shortcut id)
        self.time = 1000

    def call(self, connection, sender, path, interface, method, parameters, invocation):
        if method == "CreateSession":
            _, _, app_id, _ = parameters.unpack()
            say(f"session {app_id or '-'}")
            invocation.return_value(GLib.Variant("(ua{sv})", (RESPONSE_SUCCESS, {})))
        elif method == "BindShortcuts":
            _, session, shortcuts, _, _ = parameters.unpack()
            for shortcut_id, properties in shortcuts:
                say(f"bind {shortcut_id} {properties.get('preferred_trigger', '-')} "
                    f"{properties.get('description', '-')}")
            # A refused shortcut is pressed all the same, as a careless
            # desktop might: the program must not take it.
            self.bound = [(session, shortcut_id) for shortcut_id, _ in shortcuts]
            if self.refuse:
                say("refused")
                invocation.return_value(GLib.Variant("(ua{sv})", (RESPONSE_CANCELLED, {})))
                return
            answer = [(shortcut_id, {"description": GLib.Variant("s", properties.get("description", "")),
                                     "trigger_description": GLib.Variant("s", "Ctrl+F1")})
                      for shortcut_id, properties in shortcuts]
            say("bound")
            invocation.return_value(GLib.Variant("(ua{sv})", (RESPONSE_SUCCESS,
                                                              {"shortcuts": GLib.Variant("a(sa{sv})", answer)})))
        else:
            invocation.return_value(GLib.Variant("(ua{sv})", (RESPONSE_SUCCESS, {})))

    def get_property(self, connection, sender, path, interface, name):
        return GLib.Variant("u", 1)

    def press(self):
        # First a shortcut that the program did not ask for, which it must
        # leave alone.
        presses = [(session, "other-" + shortcut_id) for session, shortcut_id in self.bound] + self.bound
        for session, shortcut_id in presses:
            for signal in ("Activated", "Deactivated"):
                self.time += 50
                self.connection.emit_signal(None, PATH, NAME, signal,
                                            GLib.Variant("(osta{sv})", (session, shortcut_id, self.time, {})))
        self.connection.flush_sync(None)
        say("pressed")

    def read_command(self, channel, condition):
        line = channel.readline()
        if not line:
            loop.quit()
            return False
        if line.strip() == "press":
            self.press()
        return True


def main():
    global loop
    name, refuse = sys.argv[1], sys.argv[2:] == ["refuse"]
    backend = Backend(refuse)
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
    backend.connection = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    backend.connection.register_object(PATH, node.interfaces[0], backend.call, backend.get_property, None)
    loop = GLib.MainLoop()
    Gio.bus_own_name_on_connection(backend.connection, name, Gio.BusNameOwnerFlags.NONE,
                                   lambda *_: say("ready"), lambda *_: loop.quit())
    channel = GLib.IOChannel.unix_new(sys.stdin.fileno())
    GLib.io_add_watch(channel, GLib.PRIORITY_DEFAULT, GLib.IO_IN | GLib.IO_HUP, backend.read_command)
    loop.run()


if __name__ == "__main__":
    main()
