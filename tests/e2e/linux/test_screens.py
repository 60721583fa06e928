"""Linux on a player's own screen: a HiDPI screen (GDK_SCALE=2) and large
text (GDK_DPI_SCALE).

On every scale the settings file holds GTK's application pixels: a window
closed at a size comes back at that size start after start, and the page
fills the client area to the pixel. At every text scale the prompt's
controls are whole and none stands over another; at the normal scale the
prompt keeps its template's size.
"""

import unittest

from tarnwick_session import PROMPT_CAPTION, Session, settings_text, wait_until

# A large screen, as a HiDPI laptop's, that holds the window at scale 2.
LARGE_SCREEN = (2560, 1600)
SAVED = (120, 90, 800, 600)
GREEN = b"\x00\xff\x00"
# The prompt's client area at the normal text scale: 252 x 92 dialog units
# of 1.5 pixels.
PROMPT_CLIENT = (378, 138)


def saved_file(rect, address):
    left, top, width, height = rect
    return settings_text(("位置", 0), ("左边", left), ("顶边", top), ("高度", height), ("宽度", width),
                         ("地址", address))


def in_application_pixels(rect, scale):
    """A rectangle of screen pixels as GTK reads it back at `scale`: the
    corner rounded down, the size up."""
    left, top, width, height = rect
    return (left // scale, top // scale, -(-width // scale), -(-height // scale))


def client_area(session, window):
    """Left, top, width, height of a window's client area on the screen."""
    info = {}
    for line in session.run("xwininfo", "-id", str(window)).splitlines():
        key, _, value = line.strip().partition(":")
        info[key] = value.strip()
    return (int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"]), int(info["Width"]),
            int(info["Height"]))


def overlap(first, second):
    """Whether two rectangles (left, top, width, height) share a pixel."""
    return (first[0] < second[0] + second[2] and second[0] < first[0] + first[2]
            and first[1] < second[1] + second[3] and second[1] < first[1] + first[3])


def inside(inner, outer):
    return (outer[0] <= inner[0] and outer[1] <= inner[1] and inner[0] + inner[2] <= outer[0] + outer[2]
            and inner[1] + inner[3] <= outer[1] + outer[3])


class Screens(unittest.TestCase):
    def test_a_window_comes_back_at_its_size_and_the_page_fills_it(self):
        for scale in (1, 2):
            with self.subTest(scale=scale):
                session = Session(self, screen=LARGE_SCREEN)
                address = session.url("fullscreen.html")
                session.write_settings(saved_file(SAVED, address))
                for start in (1, 2, 3):
                    window = session.start(env={"GDK_SCALE": str(scale)})
                    wait_until(lambda: session.is_viewable(window), "the window to be shown")
                    wait_until(lambda: session.caption(window).startswith("全屏页"), "the page")
                    self.assertEqual(in_application_pixels(session.outer_rect(window), scale), SAVED,
                                     f"start {start}")
                    self.wait_for_the_page_to_fill(session, window)
                    self.assertEqual(session.close(window), 0)
                    self.assertEqual(session.settings_bytes(), saved_file(SAVED, address), f"start {start}")

    def wait_for_the_page_to_fill(self, session, window):
        """Until the page (all green) covers the whole client area."""
        def filled():
            pixels = session.client_pixels(window)
            return len(pixels) > 0 and pixels == GREEN * (len(pixels) // 3)
        wait_until(filled, "the page over the whole client area")

    def test_the_prompt_is_whole_at_every_text_scale(self):
        for text_scale in ("1", "1.5", "2"):
            with self.subTest(text_scale=text_scale):
                session = Session(self)
                env = dict(session.start_accessibility(), GDK_DPI_SCALE=text_scale)
                window = session.start(env=env)
                session.focus(window)
                session.key("ctrl+F1")
                prompt = wait_until(session.prompts, "the prompt")[0]
                wait_until(lambda: session.active_window() == prompt, "the prompt to be active")

                def shown():
                    found = session.accessible_controls(PROMPT_CAPTION)
                    return found if [role for _, role, _, _ in found].count("push button") == 2 else None
                controls = wait_until(shown, "the prompt's controls")
                by_role = {}
                for _, role, name, rect in controls:
                    by_role.setdefault(role, []).append((name, rect))
                (label_text, label), = by_role["label"]
                self.assertEqual(label_text, "请输入游戏网页地址：")
                (_, entry), = by_role["text"]
                buttons = dict(by_role["push button"])
                self.assertEqual(sorted(buttons), ["取消(C)", "确认输入(O)"])
                # The sunken frame is the smallest panel that holds the
                # prompt text.
                frame = min((rect for _, rect in by_role["panel"] if inside(label, rect)),
                            key=lambda rect: rect[2] * rect[3])

                client = client_area(session, prompt)
                parts = {"frame": frame, "entry": entry, **buttons}
                names = sorted(parts)
                for index, name in enumerate(names):
                    for other in names[index + 1:]:
                        self.assertFalse(overlap(parts[name], parts[other]),
                                         f"{name} {parts[name]} over {other} {parts[other]}")
                for name, rect in parts.items():
                    self.assertTrue(inside(rect, client), f"{name} {rect} in the prompt {client}")
                # The template's size at the normal scale, grown with the text.
                if text_scale == "1":
                    self.assertEqual(client[2:], PROMPT_CLIENT)
                else:
                    self.assertGreaterEqual(client[2], PROMPT_CLIENT[0] * float(text_scale))
                    self.assertGreaterEqual(client[3], PROMPT_CLIENT[1] * float(text_scale))
                session.key("Escape")
                wait_until(lambda: session.prompts() == [], "the prompt to close")
                self.assertEqual(session.close(window), 0)


if __name__ == "__main__":
    unittest.main()
