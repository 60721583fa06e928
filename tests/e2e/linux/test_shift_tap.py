"""The Shift tap at the first activation, seen by a raw key listener."""

import unittest

from tarnwick_session import Session, settings_text, wait_until


def handled_so_far(session):
    """Returns once the program has handled every event that came before:
    its prompt for a Ctrl+F1 pressed now opens only after those, and any
    key it synthesized on the way has reached the X server before the
    prompt's window did. The prompt is closed again."""
    session.key("ctrl+F1")
    wait_until(lambda: session.active_window() in session.prompts(), "the prompt to be active")
    session.key("Escape")
    wait_until(lambda: session.prompts() == [], "the prompt to close")


class ShiftTap(unittest.TestCase):
    def test_exactly_one_shift_press_and_release_at_the_first_activation_only(self):
        session = Session(self)
        events = session.probe("raw-keys")
        wait_until(lambda: "ready" in events, "the key listener")
        shift = next(line.split()[1] for line in events if line.startswith("shift"))
        taps = lambda: [line for line in events if line in (f"press {shift}", f"release {shift}")]

        window = session.start()
        wait_until(lambda: session.active_window() == window, "the first activation")
        wait_until(lambda: len(taps()) >= 2, "the Shift tap")
        handled_so_far(session)
        self.assertEqual(taps(), [f"press {shift}", f"release {shift}"])

        # Another window takes the focus, then the player comes back, twice.
        helper = session.probe("window", "elsewhere")
        other = int(wait_until(lambda: helper[:1], "the other window")[0])
        for _ in range(2):
            session.activate(other)
            session.activate(window)
        handled_so_far(session)
        self.assertEqual(taps(), [f"press {shift}", f"release {shift}"])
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
                taps = lambda: [line for line in events if line in (f"press {shift}", f"release {shift}")]

                window = session.start()
                wait_until(lambda: len(taps()) >= 2, "the Shift tap at start-up")
                self.assertEqual(session.is_iconic(window), state == 2)
                handled_so_far(session)
                self.assertEqual(taps(), [f"press {shift}", f"release {shift}"])
                self.assertEqual(session.close(window), 0)


if __name__ == "__main__":
    unittest.main()
