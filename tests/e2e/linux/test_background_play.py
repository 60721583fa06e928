"""A game that plays itself keeps its pace while the window is minimised:
its timers run as often as they do on the screen, its sound goes on, and
the window comes back with the same page, alive."""

import unittest

from tarnwick_session import CAPTION_SUFFIX, Session, settings_text, wait_until


class BackgroundPlay(unittest.TestCase):
    @staticmethod
    def report(session, window):
        """The page's ticks, its clock and its tone's position (ms), or None."""
        words = session.caption(window).removesuffix(CAPTION_SUFFIX).split()
        if len(words) != 4 or words[0] != "idle":
            return None
        return tuple(int(word) for word in words[1:])

    def pace(self, session, window, span_ms):
        """Ticks per second and the tone's ms per page ms over `span_ms` of
        the page's own clock."""
        ticks, clock, tone = self.report(session, window)
        def later():
            now = self.report(session, window)
            return now if now[1] >= clock + span_ms else None
        end_ticks, end_clock, end_tone = wait_until(later, "the page's clock", timeout=2 * span_ms / 1000 + 5)
        elapsed = end_clock - clock
        return (end_ticks - ticks) * 1000 / elapsed, (end_tone - tone) / elapsed

    def test_a_minimised_game_keeps_its_timers_and_sound(self):
        session = Session(self)
        session.write_settings(settings_text(("地址", session.url("idle.html"))))
        window = session.start()
        wait_until(lambda: (self.report(session, window) or (0, 0, -1))[2] > 0, "the game with its tone")
        visible_rate, _ = self.pace(session, window, 5000)

        session.run("xdotool", "windowminimize", "--sync", str(window), check=True)
        wait_until(lambda: session.is_iconic(window), "the window minimised")
        hidden_rate, tone_pace = self.pace(session, window, 20000)
        self.assertGreaterEqual(hidden_rate, 0.9 * visible_rate, f"visible {visible_rate:.1f}/s")
        self.assertGreater(tone_pace, 0.9, "the tone stalled")

        session.activate(window)
        wait_until(lambda: session.is_viewable(window), "the window back")
        ticks = self.report(session, window)[0]
        wait_until(lambda: self.report(session, window)[0] > ticks, "the page counting on")
        self.assertEqual(session.pages.requests.count("/idle.html"), 1)
        self.assertEqual(session.close(window), 0)


if __name__ == "__main__":
    unittest.main()
