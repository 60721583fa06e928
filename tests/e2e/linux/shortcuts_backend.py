#!/usr/bin/python3
"""A desktop's global shortcuts, as the portal frontend asks its backend.

Serves org.freedesktop.impl.portal.GlobalShortcuts on the session bus under
the name given as the first argument, for xdg-desktop-portal to forward its
GlobalShortcuts calls to. The second argument, when given, is the desktop:

- "refuse": every BindShortcuts is answered as a player's refusal
  (response 1);
- "empty": BindShortcuts is answered yes (response 0) with no shortcuts;
- "plasma": as KDE Plasma 5.27 to 6.3: CreateSession binds the shortcuts
  named in its options under "shortcuts" and lists them in its answer;
  BindShortcuts ignores its list, answers yes with no shortcuts and, while
  the session has none, opens the desktop's shortcut settings;
- "plasma-taken": the same, with the key held by the window manager: the
  shortcuts are listed with no trigger description and never pressed;

otherwise the shortcuts are bound as BindShortcuts asks.

With "frontend" as the third argument the name is the portal's own
(org.freedesktop.portal.Desktop) and this serves what programs call, as a
portal frontend that requires an application id would:
org.freedesktop.portal.GlobalShortcuts, refused to a caller that has not
first said who it is through org.freedesktop.host.portal.Registry.Register.

Lines on standard output say what happened: "ready" once the name is owned,
"register APP_ID" (or "register refused"), "session APP_ID" (or "session
refused"), "create-bind ID TRIGGER DESCRIPTION" for each shortcut named in
CreateSession, "bind ID TRIGGER DESCRIPTION" for each shortcut given to
BindShortcuts, "bound" or "refused" for its answer, and "settings" when the
desktop opens its shortcut settings. A line "press" on standard input
presses every shortcut bound once (Activated, then Deactivated), refused
ones too, each after a shortcut of the same session that nobody asked for.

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


FRONTEND_INTERFACE = """
<node>
  <interface name="org.freedesktop.portal.GlobalShortcuts">
    <method name="CreateSession">
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <method name="BindShortcuts">
      <arg type="o" name="session_handle" direction="in"/>
      <arg type="a(sa{sv})" name="shortcuts" direction="in"/>
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <signal name="Activated">
      <arg type="o" name="session_handle"/>
      <arg type="s" name="shortcut_id"/>
      <arg type="t" name="timestamp"/>
      <arg type="a{sv}" name="options"/>
    </signal>
    <property name="version" type="u" access="read"/>
  </interface>
  <interface name="org.freedesktop.host.portal.Registry">
    <method name="Register">
      <arg type="s" name="app_id" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
    </method>
  </interface>
</node>
"""


def shortcut_list(shortcuts, trigger):
    return GLib.Variant("a(sa{sv})", [(shortcut_id, {"description": GLib.Variant("s", properties.get("description", "")),
                                                     "trigger_description": GLib.Variant("s", trigger)})
                                      for shortcut_id, properties in shortcuts])


def say_shortcuts(word, shortcuts):
    for shortcut_id, properties in shortcuts:
        say(f"{word} {shortcut_id} {properties.get('preferred_trigger', '-')} {properties.get('description', '-')}")


class Backend:
    def __init__(self, desktop, interface=NAME):
        self.desktop = desktop
        self.interface = interface
        self.connection = None
        self.bound = []  # (session handle, shortcut id)
        self.time = 1000

    def create_session(self, session, app_id, options):
        """The answer to CreateSession: response and results."""
        say(f"session {app_id or '-'}")
        if not self.desktop.startswith("plasma"):
            return RESPONSE_SUCCESS, {}
        named = options.get("shortcuts", [])
        say_shortcuts("create-bind", named)
        taken = self.desktop == "plasma-taken"
        if not taken:
            self.bound += [(session, shortcut_id) for shortcut_id, _ in named]
        return RESPONSE_SUCCESS, {"shortcuts": shortcut_list(named, "" if taken else "Ctrl+F1")}

    def bind_shortcuts(self, session, shortcuts):
        """The answer to BindShortcuts: response and results."""
        say_shortcuts("bind", shortcuts)
        if self.desktop.startswith("plasma"):
            if not any(bound_session == session for bound_session, _ in self.bound):
                say("settings")
            return RESPONSE_SUCCESS, {"shortcuts": GLib.Variant("a(sa{sv})", [])}
        # A refused shortcut is pressed all the same, as a careless desktop
        # might: the program must not take it.
        self.bound = [(session, shortcut_id) for shortcut_id, _ in shortcuts]
        if self.desktop == "refuse":
            say("refused")
            return RESPONSE_CANCELLED, {}
        say("bound")
        if self.desktop == "empty":
            return RESPONSE_SUCCESS, {}
        return RESPONSE_SUCCESS, {"shortcuts": shortcut_list(shortcuts, "Ctrl+F1")}

    def call(self, connection, sender, path, interface, method, parameters, invocation):
        if method == "CreateSession":
            _, session, app_id, options = parameters.unpack()
            answer = self.create_session(session, app_id, options)
        elif method == "BindShortcuts":
            _, session, shortcuts, _, _ = parameters.unpack()
            answer = self.bind_shortcuts(session, shortcuts)
        else:
            answer = RESPONSE_SUCCESS, {}
        invocation.return_value(GLib.Variant("(ua{sv})", answer))

    def get_property(self, connection, sender, path, interface, name):
        return GLib.Variant("u", 1)

    def press(self):
        # First a shortcut that the program did not ask for, which it must
        # leave alone.
        presses = [(session, "other-" + shortcut_id) for session, shortcut_id in self.bound] + self.bound
        for session, shortcut_id in presses:
            for signal in ("Activated", "Deactivated"):
                self.time += 50
                self.connection.emit_signal(None, PATH, self.interface, signal,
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


class Frontend:
    """What programs call, answered through a Backend, for callers that have
    registered their application id first."""

    def __init__(self, backend):
        self.backend = backend
        self.app_ids = {}  # sender: its application id
        self.callers = set()  # senders that have called a portal

    def call(self, connection, sender, path, interface, method, parameters, invocation):
        if method == "Register":
            app_id, _ = parameters.unpack()
            # As the portal does: the id comes before any other call.
            if sender in self.callers or not app_id:
                say("register refused")
                invocation.return_dbus_error("org.freedesktop.portal.Error.Failed",
                                             "The connection already has an application id")
                return
            self.callers.add(sender)
            self.app_ids[sender] = app_id
            say(f"register {app_id}")
            invocation.return_value(None)
            return
        self.callers.add(sender)
        options = parameters.unpack()[-1]
        caller = sender[1:].replace(".", "_")
        request = f"{PATH}/request/{caller}/{options.get('handle_token', 'request')}"
        if method == "CreateSession" and sender not in self.app_ids:
            say("session refused")
            invocation.return_dbus_error("org.freedesktop.portal.Error.NotAllowed",
                                         "An application id is required")
            return
        if method == "CreateSession":
            session = f"{PATH}/session/{caller}/{options.get('session_handle_token', 'session')}"
            response, results = self.backend.create_session(session, self.app_ids[sender], options)
            results = dict(results, session_handle=GLib.Variant("s", session))
        else:
            session, shortcuts, _, _ = parameters.unpack()
            response, results = self.backend.bind_shortcuts(session, shortcuts)
        invocation.return_value(GLib.Variant("(o)", (request,)))
        connection.emit_signal(sender, request, "org.freedesktop.portal.Request", "Response",
                               GLib.Variant("(ua{sv})", (response, results)))


def main():
    global loop
    name = sys.argv[1]
    desktop = sys.argv[2] if len(sys.argv) > 2 else "bind"
    frontend = sys.argv[3:] == ["frontend"]
    backend = Backend(desktop, "org.freedesktop.portal.GlobalShortcuts" if frontend else NAME)
    backend.connection = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    if frontend:
        node = Gio.DBusNodeInfo.new_for_xml(FRONTEND_INTERFACE)
        portal = Frontend(backend)
        for interface in node.interfaces:
            backend.connection.register_object(PATH, interface, portal.call, backend.get_property, None)
    else:
        node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
        backend.connection.register_object(PATH, node.interfaces[0], backend.call, backend.get_property, None)
    loop = GLib.MainLoop()
    Gio.bus_own_name_on_connection(backend.connection, name, Gio.BusNameOwnerFlags.NONE,
                                   lambda *_: say("ready"), lambda *_: loop.quit())
    channel = GLib.IOChannel.unix_new(sys.stdin.fileno())
    GLib.io_add_watch(channel, GLib.PRIORITY_DEFAULT, GLib.IO_IN | GLib.IO_HUP, backend.read_command)
    loop.run()


if __name__ == "__main__":
    main()
