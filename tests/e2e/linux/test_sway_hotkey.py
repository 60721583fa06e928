"""Ctrl+F1 on a real Wayland desktop: sway, with a native Wayland window
holding the focus, where only the compositor sees the key. The README's
binding line runs `tarnwick --prompt`; the prompt opens with the focus, and
the address typed there loads and is stored."""

import unittest
from pathlib import Path

from sway_session import SwaySession
from tarnwick_session import CAPTION_SUFFIX, PROMPT_CAPTION, settings_text, wait_until

# The line that the READMEs and the manual page give for sway.
BINDING = "bindsym Ctrl+F1 exec tarnwick --prompt"
CTRL_F1 = ("-M", "ctrl", "-k", "F1", "-m", "ctrl")


class SwayHotkey(unittest.TestCase):
    def start(self, bindings):
        session = SwaySession(self, bindings)
        window = session.start()
        session.wait_until_ready()
        return session, window, session.start_wayland_client()

    def test_the_binding_opens_the_prompt_from_a_native_window(self):
        session, window, client = self.start([BINDING])
        session.wayland_keys(*CTRL_F1)
        wait_until(lambda: len(session.prompts()) == 1, "the prompt")
        # The prompt has the focus: what the player types goes there.
        wait_until(lambda: session.focused() == PROMPT_CAPTION, "the prompt to have the focus")
        typed = session.url("game.html")
        session.wayland_keys(typed, "-k", "Return")
        session.wait_for_caption(window, "小游戏" + CAPTION_SUFFIX)
        self.assertEqual(session.prompts(), [])
        self.assertEqual(session.settings_bytes(), settings_text(("地址", typed)))
        # The key was pressed in the native window, and the compositor took it.
        self.assertIn("focus in", client.lines)
        self.assertNotIn("key F1", client.lines)
        self.assertEqual(session.close(window), 0)

    def test_the_documents_give_the_binding(self):
        top = Path(__file__).resolve().parents[3]
        for document in ("README.md", "README.zh-CN.md", "packaging/tarnwick.6"):
            with self.subTest(document):
                self.assertIn(BINDING + "\n", (top / document).read_text().replace("\\-", "-"))

    def test_without_the_binding_the_key_stays_with_the_native_window(self):
        session, window, client = self.start([])
        session.wayland_keys(*CTRL_F1)
        # Had anything taken the key, the window would not have it.
        wait_until(lambda: "key F1" in client.lines, "the native window to see F1")
        self.assertEqual(session.prompts(), [])
        self.assertEqual(session.close(window), 0)


if __name__ == "__main__":
    unittest.main()
