"""The Shift tap at the first activation, seen by a raw key listener."""

import time
import unittest

from tarnwick_session import Session, settings_text, wait_until


class ShiftTap(unittest.TestCase):
    def test_exactly_one_shift_press_and_release_at_the_first_activation_only(self):
        session = Session(self)
        events = session.probe("raw-keys")
        wait_until(lambda: "ready" in events, "the key listener")
        shift = next(line.split()[1] for line in events if line.startswith("shift"))
        keys = lambda: [line for line in events if line.startswith(("press", "release"))]

        window = session.start()
        wait_until(lambda: session.active_window() == window, "the first activation")
        wait_until(lambda: len(keys()) >= 2, "the Shift tap")
        time.sleep(1.0)
        self.assertEqual(keys(), [f"press {shift}", f"release {shift}"])

        # Another window takes the focus, then the player comes back, twice.
        helper = session.probe("window", "elsewhere")
        other = int(wait_until(lambda: helper[:1], "the other window")[0])
        for _ in range(2):
            session.activate(other)
            session.activate(window)
        time.sleep(1.0)
        self.assertEqual(keys(), [f"press {shift}", f"release {shift}"])
        self.assertEqual(session.close(window), 0)

    def test_the_tap_comes_at_start_up_in_every_starting_state(self):
        # As on Windows, a window started minimised is shown minimised and
        # active: its first activation is part of the start, with no help
        # from the player.
        cases = [("normal", 0), ("centred", 1), ("minimised", 2), ("maximised", 3)]
        for name, state in cases:
            with self.subTest(name):
                session = Session(self)
                session.write_settings(settings_text(("位置", state)))
                events = session.probe("raw-keys")
                wait_until(lambda: "ready" in events, "the key listener")
                shift = next(line.split()[1] for line in events if line.startswith("shift"))
                keys = lambda: [line for line in events if line.startswith(("press", "release"))]

                window = session.start()
                wait_until(lambda: len(keys()) >= 2, "the Shift tap at start-up")
                self.assertEqual(session.is_iconic(window), state == 2)
                time.sleep(0.5)
                self.assertEqual(keys(), [f"press {shift}", f"release {shift}"])
                self.assertEqual(session.close(window), 0)


if __name__ == "__main__":
    unittest.main()
