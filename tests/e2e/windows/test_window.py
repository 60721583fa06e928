"""Starting, closing and starting again: the window, its state and the
settings file's bytes."""
import os
import subprocess
import unittest

from harness import (CAPTION, ERROR_CAPTION, PROMPT_CAPTION, SCREEN, SHIFT_TAP, WineTestCase, read_text, wait_exit,
                     wait_until)

# WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN
MAIN_STYLE = 0x02CF0000
# The system adds these to every shown overlapped window.
SHOWN = 0x10000000 | 0x04000000  # WS_VISIBLE | WS_CLIPSIBLINGS
WS_EX_WINDOWEDGE = 0x100
# CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS
MAIN_CLASS_STYLE = 0x1 | 0x2 | 0x8
# WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP
GAME_VIEW_STYLE = 0x40000000 | 0x10000000 | 0x04000000 | 0x00010000


def rect(info, key="rect"):
    return tuple(int(v) for v in info[key].split())


def children(info):
    """Each child as (class, style, left, top, right, bottom)."""
    result = []
    for line in info["children"]:
        parts = line.split(" ")
        result.append((parts[0], int(parts[2], 16), *map(int, parts[3:7])))
    return result


class FirstStart(WineTestCase):
    def test_opens_the_design_window_at_the_default_rectangle(self):
        self.assertIsNone(self.prefix.settings())
        process = self.start_tarnwick()
        info = self.prefix.window(CAPTION)
        self.assertEqual(rect(info), (50, 50, 850, 650))
        self.assertEqual(info["text"], CAPTION)
        self.assertEqual((info["iconic"], info["zoomed"]), ("0", "0"))
        self.assertEqual(int(info["style"], 16), MAIN_STYLE | SHOWN)
        self.assertEqual(int(info["exstyle"], 16) & ~WS_EX_WINDOWEDGE, 0)
        self.assertEqual(int(info["classstyle"], 16), MAIN_CLASS_STYLE)
        self.assertEqual(info["owner"], "- 0")
        # The hidden label, then GameView filling the client area.
        client = rect(info, "client")
        label, view = children(info)
        self.assertEqual(label, ("Static", 0x40000000, 0, 0, 40, 24))
        self.assertEqual(view, ("TarnwickGameView", GAME_VIEW_STYLE, 0, 0, client[2], client[3]))
        # The X side shows the same caption.
        window = self.prefix.wait_x_window(CAPTION)
        self.assertIn(CAPTION, self.desktop.property(window, "_NET_WM_NAME"))
        self.close_and_wait(process)
        self.assertEqual(self.prefix.settings(), self.settings_text(
            [("位置", "0"), ("左边", "50"), ("顶边", "50"), ("高度", "600"), ("宽度", "800")]))

    def test_first_activation_taps_shift_once(self):
        seen, listener = self.prefix.listen_keys("keys", seconds=12)
        process = self.start_tarnwick()
        self.assertEqual(wait_exit(listener), 0)
        keys = [line for line in seen().splitlines() if line.startswith("key ")]
        self.assertEqual(keys, SHIFT_TAP)
        self.close_and_wait(process)

    def test_no_shift_tap_after_a_deactivation_and_a_reactivation(self):
        process = self.start_tarnwick()
        window = self.prefix.wait_x_window(CAPTION)
        seen, listener = self.prefix.listen_keys("later")
        self.prefix.start("notepad")
        other = self.desktop.wait_window("记事本|Notepad", visible=True, what="another program's window")
        # The player turns to the other program and comes back, twice.
        for _ in range(2):
            self.desktop.activate(other)
            self.prefix.wait_window(CAPTION, lambda info: info["foreground"] == "0", "the window deactivated")
            self.desktop.activate(window)
            self.prefix.wait_window(CAPTION, lambda info: info["foreground"] == "1", "the window reactivated")
        # A tap would be queued input, handled by the program's message loop:
        # the prompt opening shows that the loop has run past it.
        self.prefix.key(window, "ctrl+F1")
        self.prefix.wait_window(PROMPT_CAPTION, lambda info: info["visible"] == "1", "the prompt")
        self.prefix.key(self.prefix.wait_x_window(PROMPT_CAPTION), "Escape")
        wait_until(lambda: self.prefix.window(PROMPT_CAPTION) is None, "the prompt to close")
        listener.kill()
        listener.wait()
        keys = [line for line in seen().splitlines() if line.startswith("key ") and "injected 1" in line]
        self.assertEqual(keys, [])
        self.prefix.close("记事本")
        self.close_and_wait(process)


class CloseAndRestore(WineTestCase):
    def test_a_stored_state_out_of_range_is_clamped_at_the_start(self):
        # Above 3 is maximised, below 0 normal; closing stores the state read
        # back, and the rectangle only for the normal window.
        stored = [("左边", "120"), ("顶边", "90"), ("高度", "480"), ("宽度", "640")]
        for state, zoomed, saved in [("4", "1", [("位置", "3")] + stored),
                                     ("2147483647", "1", [("位置", "3")] + stored),
                                     ("-7", "0", [("位置", "0"), ("左边", "120"), ("顶边", "90"),
                                                  ("高度", "480"), ("宽度", "640")])]:
            with self.subTest(state=state):
                prefix = self.new_prefix()
                prefix.write_settings(self.settings_text([("位置", state)] + stored))
                process = self.start_tarnwick(prefix)
                info = prefix.wait_window(CAPTION, lambda info: info["zoomed"] == zoomed, "the state clamped")
                self.assertEqual(info["iconic"], "0")
                self.close_and_wait(process, prefix)
                self.assertEqual(prefix.settings(), self.settings_text(saved))
                prefix.stop()

    def test_maximised_then_minimised_restarts_minimised_and_restores_to_normal(self):
        stored = [("左边", "120"), ("顶边", "90"), ("高度", "480"), ("宽度", "640")]
        self.prefix.write_settings(self.settings_text([("位置", "0")] + stored))
        process = self.start_tarnwick()
        window = self.prefix.wait_x_window(CAPTION)
        self.desktop.run("wmctrl", "-r", CAPTION, "-b", "add,maximized_vert,maximized_horz")
        self.prefix.wait_window(CAPTION, lambda info: info["zoomed"] == "1", "the window maximised")
        self.desktop.run("xdotool", "windowminimize", str(window))
        self.prefix.wait_window(CAPTION, lambda info: info["iconic"] == "1", "the window minimised")
        self.close_and_wait(process)
        # Minimised wins: 位置 is 2, and the rectangle stays as it was stored.
        self.assertEqual(self.prefix.settings(), self.settings_text([("位置", "2")] + stored))
        process = self.prefix.start()
        self.prefix.wait_window(CAPTION, lambda info: info["visible"] == "1" and info["iconic"] == "1",
                                "the next start minimised")
        # Restoring it gives a normal window, not the maximised one. (Where:
        # Wine 8 keeps no normal place for a window first shown minimised,
        # and the window manager places it.)
        self.desktop.activate(self.prefix.wait_x_window(CAPTION))
        info = self.prefix.wait_window(CAPTION, lambda info: info["iconic"] == "0", "the window restored")
        self.assertEqual(info["zoomed"], "0")
        self.close_and_wait(process)
        self.assertTrue(self.prefix.settings().startswith(self.settings_text([("位置", "0")])))

    def test_normal_state_restores_the_stored_rectangle(self):
        stored = self.settings_text(
            [("位置", "0"), ("左边", "120"), ("顶边", "90"), ("高度", "480"), ("宽度", "640")])
        self.prefix.write_settings(stored)
        process = self.start_tarnwick()
        info = self.prefix.window(CAPTION)
        self.assertEqual(rect(info), (120, 90, 760, 570))
        self.assertEqual((info["iconic"], info["zoomed"]), ("0", "0"))
        client = rect(info, "client")
        self.assertEqual(children(info)[1][2:], (0, 0, client[2], client[3]))
        self.close_and_wait(process)
        self.assertEqual(self.prefix.settings(), stored)

    def test_a_rectangle_on_no_monitor_comes_back_viewable_and_closable(self):
        # 100000, 100000 and the 32-bit extremes put the window on no monitor:
        # it is shown, whole, on the screen, closes as any window does, and is
        # stored where it was closed. (Where exactly, before
        # the window manager's own placement, event_driver checks.)
        for left, top in [(100000, 100000), (2147483647, 2147483647), (-2147483648, -2147483648)]:
            with self.subTest(left=left, top=top):
                prefix = self.new_prefix()
                prefix.write_settings(self.settings_text(
                    [("位置", "0"), ("左边", str(left)), ("顶边", str(top)), ("高度", "600"), ("宽度", "800")]))
                process = self.start_tarnwick(prefix)
                window = prefix.wait_x_window(CAPTION)
                self.assertTrue(self.desktop.is_viewable(window))
                x, y, width, height = self.desktop.outer_rect(window)
                self.assertTrue(0 <= x and x + width <= SCREEN[0] and 0 <= y and y + height <= SCREEN[1],
                                (x, y, width, height))
                shown = rect(prefix.window(CAPTION))
                self.close_and_wait(process, prefix)
                self.assertEqual(prefix.settings(), self.settings_text(
                    [("位置", "0"), ("左边", str(shown[0])), ("顶边", str(shown[1])), ("高度", "600"),
                     ("宽度", "800")]))
                prefix.stop()

    def test_closing_maximised_stores_only_the_state_and_restarts_maximised(self):
        self.close_in_state_and_restart(
            ["wmctrl", "-r", CAPTION, "-b", "add,maximized_vert,maximized_horz"], "zoomed", "3")

    def test_closing_minimised_stores_only_the_state_and_restarts_minimised(self):
        self.close_in_state_and_restart(["xdotool", "windowminimize", "WINDOW"], "iconic", "2")

    def test_the_end_of_the_session_saves_the_window_as_at_a_close(self):
        # Log-off or shut-down: the system asks the window whether the session
        # may end (WM_QUERYENDSESSION), ends it (WM_ENDSESSION), and ends the
        # process.
        process = self.start_tarnwick()
        self.desktop.run("wmctrl", "-r", CAPTION, "-b", "add,maximized_vert,maximized_horz")
        self.prefix.wait_window(CAPTION, lambda info: info["zoomed"] == "1", "the window maximised")
        subprocess.run(["wineboot", "--end-session"], env=self.prefix.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_exit(process)
        self.assertEqual(self.prefix.settings(), self.settings_text([("位置", "3")]))

    def test_a_read_only_or_locked_settings_file_loses_nothing(self):
        # Closing maximised would store the state; the file refuses the write
        # and keeps every byte.
        stored = self.settings_text([("位置", "0"), ("左边", "120"), ("顶边", "90"), ("高度", "480"), ("宽度", "640")])
        for case in ("read-only", "locked"):
            with self.subTest(case=case):
                prefix = self.new_prefix()
                try:
                    prefix.write_settings(stored)
                    if case == "read-only":
                        os.chmod(prefix.settings_path, 0o444)
                    else:
                        output = prefix.output_file("lock")
                        prefix.start("C:\\probe.exe", "lock", "C:\\windows\\system32\\trnwk.dll", output=output)
                        wait_until(lambda: "locked" in read_text(output), "the settings file locked")
                    process = self.start_tarnwick(prefix)
                    if case == "read-only":
                        # Read as ever: the stored rectangle.
                        self.assertEqual(rect(prefix.window(CAPTION)), (120, 90, 760, 570))
                    self.desktop.run("wmctrl", "-r", CAPTION, "-b", "add,maximized_vert,maximized_horz")
                    prefix.wait_window(CAPTION, lambda info: info["zoomed"] == "1", "the window maximised")
                    self.close_and_wait(process, prefix)
                    self.assertEqual(prefix.settings(), stored)
                    self.assertEqual([name for name in os.listdir(os.path.dirname(prefix.settings_path))
                                      if name.startswith("trnwk.dll")], ["trnwk.dll"])
                finally:
                    prefix.stop()

    def close_in_state_and_restart(self, action, flag, state):
        process = self.start_tarnwick()
        window = self.prefix.wait_x_window(CAPTION)
        self.desktop.run(*[str(window) if a == "WINDOW" else a for a in action])
        self.prefix.wait_window(CAPTION, lambda info: info[flag] == "1", "the window to change state")
        self.close_and_wait(process)
        self.assertEqual(self.prefix.settings(), self.settings_text([("位置", state)]))
        # The next start shows it in that state again.
        process = self.prefix.start()
        self.prefix.wait_window(CAPTION, lambda info: info["visible"] == "1" and info[flag] == "1",
                                "the next start in that state")
        self.close_and_wait(process)
        self.assertEqual(self.prefix.settings(), self.settings_text([("位置", state)]))


class TwoMonitors(WineTestCase):
    # Side by side: the second monitor begins at x = 1024.
    HEADS = [(1024, 768), (800, 600)]

    def test_a_window_closed_on_the_second_monitor_comes_back_there(self):
        self.assertEqual(self.prefix.monitors(), [(0, 0, 1024, 768), (1024, 0, 1824, 600)])
        process = self.start_tarnwick()
        self.desktop.run("wmctrl", "-r", CAPTION, "-e", "0,1200,60,500,400")
        info = self.prefix.wait_window(CAPTION, lambda info: rect(info)[0] >= 1024, "the window on the second monitor")
        left, top, right, bottom = rect(info)
        self.close_and_wait(process)
        stored = self.settings_text([("位置", "0"), ("左边", str(left)), ("顶边", str(top)),
                                     ("高度", str(bottom - top)), ("宽度", str(right - left))])
        self.assertEqual(self.prefix.settings(), stored)
        # The next start puts it back there, whole on the second monitor.
        process = self.start_tarnwick()
        self.assertEqual(rect(self.prefix.window(CAPTION)), (left, top, right, bottom))
        x, y, width, height = self.desktop.outer_rect(self.prefix.wait_x_window(CAPTION))
        self.assertTrue(1024 <= x and x + width <= 1824 and 0 <= y and y + height <= 600, (x, y, width, height))
        self.close_and_wait(process)
        self.assertEqual(self.prefix.settings(), stored)


class FatalError(WineTestCase):
    def test_browser_unavailable_shows_the_error_box_and_exits_with_minus_one(self):
        process = self.prefix.start(overrides="ieframe,shdocvw=d")
        box = self.prefix.wait_window(ERROR_CAPTION, what="the error box")
        self.assertEqual(box["owner"], "- 0")
        texts = [line.split(" ", 7)[-1] for line in box["children"] if line.startswith("Static")]
        self.assertIn("运行时出错!\\r\\n\\r\\n错误信息：载入启动窗口失败\\r\\n", texts)
        self.assertIsNone(self.prefix.window(CAPTION))
        window = self.prefix.wait_x_window(ERROR_CAPTION)
        self.prefix.key(window, "Return")
        self.assertEqual(wait_exit(process), 255)
        self.assertIsNone(self.prefix.settings())


if __name__ == "__main__":
    unittest.main()
