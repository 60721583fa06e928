"""Ctrl+F1 whatever lock keys are on, on every key that gives F1, after the
keymap has changed; and the prompt shown as the answer to the press."""

import itertools
import unittest

from tarnwick_session import XPROBE, Session, wait_until

CONTROL = 0x04
LOCK_KEYS = ("Caps_Lock", "Num_Lock", "Scroll_Lock")


def free_keycode(session):
    """A keycode that gives no keysym in the server's keymap, of two digits
    or more (xdotool reads a single digit as the digit's key)."""
    for line in session.run("xmodmap", "-pke", check=True).splitlines():
        keycode, _, keysyms = line.partition("=")
        if not keysyms.strip() and int(keycode.split()[1]) >= 10:
            return int(keycode.split()[1])
    raise AssertionError("no free keycode")


class HotkeyKeys(unittest.TestCase):
    def test_the_prompt_opens_with_every_combination_of_locks_on_every_f1_key(self):
        session = Session(self)
        window = session.start()
        session.wait_until_ready()
        # The player's keymap changes while the program runs: Scroll Lock
        # becomes a modifier, as on many desktops, and a second key gives F1.
        second_f1 = free_keycode(session)
        session.run("xmodmap", "-e", "add mod3 = Scroll_Lock", "-e", f"keycode {second_f1} = F1", check=True)
        wait_until(lambda: session.run(XPROBE, "grab", str(second_f1), str(CONTROL)).strip() == "refused",
                   "the program's grab of the new key")

        combinations = [locks for count in range(len(LOCK_KEYS) + 1)
                        for locks in itertools.combinations(LOCK_KEYS, count)]
        cases = [(locks, "F1") for locks in combinations] + [((), str(second_f1)), (LOCK_KEYS, str(second_f1))]
        for locks, f1 in cases:
            with self.subTest(locks=locks, key=f1):
                session.focus(window)
                for lock in locks:
                    session.key(lock)
                try:
                    session.key(f"ctrl+{f1}")
                    prompt = wait_until(session.prompts, "the prompt")[0]
                    session.key("Escape", window=prompt)
                    wait_until(lambda: not session.prompts(), "the prompt to close")
                finally:
                    for lock in locks:
                        session.key(lock)
        self.assertEqual(session.close(window), 0)

    def test_the_prompt_is_shown_with_the_time_of_the_press(self):
        session = Session(self)
        events = session.probe("raw-keys")
        wait_until(lambda: "ready" in events, "the key listener")
        session.start()
        session.wait_until_ready()
        # The player works in another program and presses the hotkey there.
        helper = session.probe("window", "elsewhere")
        other = int(wait_until(lambda: helper[:1], "the other window")[0])
        session.activate(other)
        f1 = session.run("xmodmap", "-pke", check=True)
        f1 = next(int(line.split()[1]) for line in f1.splitlines() if line.split("=")[1].split()[:1] == ["F1"])
        before = len(events)
        session.key("ctrl+F1", window=other)
        prompt = wait_until(session.prompts, "the prompt")[0]
        later = events[before:]
        press_time = int(later[later.index(f"press {f1}") + 1].split()[1])
        user_time = session.property(prompt, "_NET_WM_USER_TIME").split("=")[-1].strip()
        self.assertEqual(int(user_time), press_time)
        wait_until(lambda: session.active_window() == prompt, "the prompt to take the focus")
        session.key("Escape", window=prompt)
        wait_until(lambda: not session.prompts(), "the prompt to close")


if __name__ == "__main__":
    unittest.main()
