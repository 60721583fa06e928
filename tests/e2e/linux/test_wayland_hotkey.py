"""Ctrl+F1 without the X server: the desktop's GlobalShortcuts portal in a
Wayland session, and `tarnwick --prompt` on any desktop.

The portal is Debian's real xdg-desktop-portal on a session bus of the
test's own, with a test backend for its global shortcuts
(shortcuts_backend.py) in place of the compositor's. The program still
draws through X (Xvfb here, XWayland on a real Wayland desktop), so the X
grab keeps working beside the portal."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

from tarnwick_session import PROGRAM, PROMPT_CAPTION, Session, chinese_locales, wait_until

# The program's name on the session bus is its application id, which stands
# in debian/control.
APP_ID = re.search(r"^X-Appstream-Id: (.+)$", (Path(__file__).resolve().parents[3] / "debian/control").read_text(),
                   re.M).group(1)
MEDIA_KEYS_SCHEMA = "/usr/share/glib-2.0/schemas/org.gnome.settings-daemon.plugins.media-keys.gschema.xml"

# The program's debug lines (G_MESSAGES_DEBUG=tarnwick) that show what it
# did with a report of the hotkey: the same press by a second road, dropped;
# the desktop's refusal of the shortcut, after which the program listens to
# the portal no more.
DEBUG = {"G_MESSAGES_DEBUG": "tarnwick"}
DROPPED = "tarnwick-DEBUG: .* hotkey press by the .* dropped"
REFUSAL = "tarnwick-DEBUG: .* GlobalShortcuts.BindShortcuts: response"
# What the program says when the desktop gives its shortcut no key.
UNBOUND = {
    "English": "tarnwick: the desktop gave Tarnwick's shortcut no key. To open the prompt from any window,\n"
               "bind Ctrl+F1 to the command \"tarnwick --prompt\" in the desktop's keyboard settings, or give\n"
               "Tarnwick a key in the desktop's shortcut settings\n",
    "Chinese": "tarnwick：桌面没有给 Tarnwick 的快捷键分配按键。要在任何窗口中打开输入框，\n"
               "请在桌面的键盘设置中把 Ctrl+F1 绑定到命令“tarnwick --prompt”，或在桌面的快捷键设置中为 Tarnwick 指定一个按键\n",
}

WAYLAND_SESSIONS = [
    ("session type", {"XDG_SESSION_TYPE": "wayland"}),
    ("Wayland display", {"WAYLAND_DISPLAY": "wayland-1"}),
]


class WaylandHotkey(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # The players' Chinese, for the shortcut's description.
        cls.locales = chinese_locales(cls.addClassCleanup, "UTF-8")

    def portal_session(self, refuse=False, desktop=None):
        session = Session(self)
        session.start_session_bus()
        return session, session.start_portal(refuse, desktop=desktop)

    def open_prompts(self, session, count):
        # The prompts of the one search that found them all: a search can
        # miss windows while others come and go.
        def found():
            prompts = session.prompts()
            return prompts if len(prompts) == count else None
        prompt = wait_until(found, f"{count} prompt(s)")[0]
        self.assertEqual(session.caption(prompt), PROMPT_CAPTION)
        return prompt

    @staticmethod
    def told(session, line):
        return re.search(line, session.log_text()) is not None

    def close_prompt(self, session, prompt):
        session.activate(prompt)
        session.key("Escape")
        wait_until(lambda: session.prompts() == [], "the prompt to close")

    def test_the_portals_press_opens_the_prompt(self):
        cases = [(name, env, "Type the game's address") for name, env in WAYLAND_SESSIONS]
        cases.append(("Chinese", {"XDG_SESSION_TYPE": "wayland", "LOCPATH": self.locales, "LC_ALL": "zh_CN.UTF-8"},
                      "输入游戏网页地址"))
        for name, env, description in cases:
            with self.subTest(name):
                session, backend = self.portal_session()
                window = session.start(env=env)
                wait_until(lambda: "bound" in backend.lines, "the shortcut to be bound")
                self.assertEqual(backend.lines[1:3], ["session -", f"bind address-prompt CTRL+F1 {description}"])
                session.wait_until_ready()
                # No key at all: the desktop's press alone, as when a native
                # Wayland window has the focus.
                backend.press()
                prompt = self.open_prompts(session, 1)
                self.close_prompt(session, prompt)
                self.assertEqual(session.close(window), 0)

    def test_one_press_by_two_roads_opens_one_prompt(self):
        session, backend = self.portal_session()
        window = session.start(env={"XDG_SESSION_TYPE": "wayland", **DEBUG})
        wait_until(lambda: "bound" in backend.lines, "the shortcut to be bound")
        session.activate(window)
        # The compositor reports the press and XWayland, whose window has the
        # focus, sees the key as well.
        session.wait_until_ready()
        backend.press(also=lambda: session.key("ctrl+F1"))
        prompt = self.open_prompts(session, 1)
        # The second road's report, dropped: once it is in, no second prompt
        # can come of the press.
        wait_until(lambda: self.told(session, DROPPED), "the second road's report")
        self.assertEqual(len(session.prompts()), 1)
        self.close_prompt(session, prompt)
        self.assertEqual(session.close(window), 0)

    def test_without_the_portals_shortcut_the_program_runs_on_the_x_grab(self):
        for name in ("refused", "no portal", "a portal without global shortcuts"):
            with self.subTest(name):
                session = Session(self)
                session.start_session_bus()
                backend = None
                if name == "refused":
                    backend = session.start_portal(refuse=True)
                elif name == "a portal without global shortcuts":
                    session.start_portal(shortcuts=False)
                window = session.start(env={"XDG_SESSION_TYPE": "wayland", **DEBUG})
                if backend is not None:
                    wait_until(lambda: "refused" in backend.lines, "the refusal")
                    wait_until(lambda: self.told(session, REFUSAL), "the program to take the refusal")
                    # A refused shortcut gives no presses, even were the
                    # desktop to send one.
                    backend.press()
                session.activate(window)
                self.assertEqual(session.prompts(), [])
                session.key("ctrl+F1")
                self.close_prompt(session, self.open_prompts(session, 1))
                # Had the desktop's press been taken, the grab's press just
                # after it would have been dropped as its twin, or opened a
                # second prompt that close_prompt would have found.
                self.assertFalse(self.told(session, DROPPED))
                self.assertEqual(session.close(window), 0)

    def test_a_desktop_that_binds_with_the_session_is_not_asked_again(self):
        # KDE Plasma 5.27: only the shortcuts named in CreateSession are
        # bound, and BindShortcuts would open the desktop's settings.
        session, backend = self.portal_session(desktop="plasma")
        window = session.start(env={"XDG_SESSION_TYPE": "wayland"})
        wait_until(lambda: len(backend.lines) >= 3, "the session")
        self.assertEqual(backend.lines[1:3], ["session -", "create-bind address-prompt CTRL+F1 Type the game's address"])
        session.wait_until_ready()
        backend.press()
        self.close_prompt(session, self.open_prompts(session, 1))
        self.assertEqual(session.close(window), 0)
        self.assertEqual([line for line in backend.lines if line.startswith("bind") or line == "settings"], [])
        self.assertNotIn(UNBOUND["English"], session.log_text())

    def test_a_shortcut_without_a_key_is_told_once_and_the_x_grab_stays(self):
        cases = [
            # KWin holds Ctrl+F1: the shortcut is listed with no key.
            ("listed without a key", "plasma-taken", {}, UNBOUND["English"]),
            # Bound, the desktop says, but it names no shortcut.
            ("bound to nothing", "empty", {"LOCPATH": self.locales, "LC_ALL": "zh_CN.UTF-8"}, UNBOUND["Chinese"]),
        ]
        for name, desktop, env, text in cases:
            with self.subTest(name):
                session, backend = self.portal_session(desktop=desktop)
                window = session.start(env=dict(env, XDG_SESSION_TYPE="wayland"))
                wait_until(lambda: text in session.log_text(), "the program to say what to do")
                session.activate(window)
                session.key("ctrl+F1")
                self.close_prompt(session, self.open_prompts(session, 1))
                self.assertEqual(session.close(window), 0)
                self.assertEqual(session.log_text().count(text), 1)
                self.assertNotIn("settings", backend.lines)

    def test_a_portal_that_requires_an_application_id_gets_it_first(self):
        session = Session(self)
        session.start_session_bus()
        backend = session.start_registry_portal()
        window = session.start(env={"XDG_SESSION_TYPE": "wayland"})
        wait_until(lambda: "bound" in backend.lines, "the shortcut to be bound")
        self.assertEqual(backend.lines[1:3], [f"register {APP_ID}", f"session {APP_ID}"])
        session.wait_until_ready()
        backend.press()
        self.close_prompt(session, self.open_prompts(session, 1))
        self.assertEqual(session.close(window), 0)

    def test_under_x_the_portal_is_not_asked(self):
        session, backend = self.portal_session()
        window = session.start(env={"XDG_SESSION_TYPE": "x11"})
        session.activate(window)
        session.key("ctrl+F1")
        self.close_prompt(session, self.open_prompts(session, 1))
        self.assertEqual(session.close(window), 0)
        self.assertEqual(backend.lines, ["ready"])

    def test_the_prompt_command_asks_the_running_copy(self):
        session = Session(self)
        session.start_session_bus()
        window = session.start()
        session.wait_until_ready()
        wait_until(lambda: session.name_has_owner(APP_ID), "the program's bus name")
        self.assertEqual(session.ask_for_prompt(), (0, ""))
        self.close_prompt(session, self.open_prompts(session, 1))
        self.assertEqual(session.close(window), 0)

        # With none running, on the bus or without a bus: said plainly.
        none = (1, "tarnwick: no Tarnwick is running in this session to open its prompt\n")
        self.assertEqual(session.ask_for_prompt(), none)
        self.assertEqual(session.ask_for_prompt(dict(session.env, XDG_RUNTIME_DIR=str(session.home))), none)


    def test_the_helps_gnome_lines_bind_ctrl_f1_to_the_command(self):
        # GNOME's own schema and gsettings, on a settings file of the test's.
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        schemas = os.path.join(folder, "schemas")
        os.mkdir(schemas)
        shutil.copy(MEDIA_KEYS_SCHEMA, schemas)
        subprocess.run(["glib-compile-schemas", schemas], check=True)
        env = dict(os.environ, GSETTINGS_SCHEMA_DIR=schemas, GSETTINGS_BACKEND="keyfile",
                   XDG_CONFIG_HOME=folder, LC_ALL="C.UTF-8")
        help_text = subprocess.run([PROGRAM, "--help"], env=env, capture_output=True, check=True).stdout.decode()
        lines = re.findall(r"^  (gsettings set .*?)$", re.sub(r"\\\n +", "", help_text), flags=re.M)
        self.assertEqual(len(lines), 4)
        # The READMEs and the manual page give the same lines.
        top = Path(__file__).resolve().parents[3]
        for document in ("README.md", "README.zh-CN.md", "packaging/tarnwick.6"):
            text = (top / document).read_text().replace("\\-", "-")
            with self.subTest(document):
                self.assertEqual([line for line in lines if line + "\n" not in text], [])
        for line in lines:
            subprocess.run(["sh", "-c", line], env=env, check=True, capture_output=True)

        def get(schema, key):
            return subprocess.run(["gsettings", "get", schema, key], env=env, capture_output=True,
                                  check=True).stdout.decode().strip()
        media_keys = "org.gnome.settings-daemon.plugins.media-keys"
        path = "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/tarnwick/"
        self.assertEqual(get(media_keys, "custom-keybindings"), f"['{path}']")
        binding = f"{media_keys}.custom-keybinding:{path}"
        self.assertEqual([get(binding, key) for key in ("name", "command", "binding")],
                         ["'Tarnwick'", "'tarnwick --prompt'", "'<Control>F1'"])


if __name__ == "__main__":
    unittest.main()
