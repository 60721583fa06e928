"""Ctrl+F1, the address prompt, and what a confirmed address does."""
import os
import shutil
import unittest
import urllib.parse

from harness import CAPTION, CHINESE, ENGLISH, JAPANESE, PROMPT_CAPTION, WineTestCase, gbk, wait_exit, wait_until

ADDRESS_PROMPT = "请输入游戏网页地址："


class AddressHotkey(WineTestCase):
    def open_prompt(self, main_window):
        self.prefix.key(main_window, "ctrl+F1")
        prompt = self.prefix.wait_window(PROMPT_CAPTION, lambda info: info["visible"] == "1",
                                         "the prompt that Ctrl+F1 opens")
        return prompt, self.prefix.wait_x_window(PROMPT_CAPTION)

    def wait_prompt_closed(self):
        wait_until(lambda: self.prefix.window(PROMPT_CAPTION) is None, "the prompt to close")

    def entry_text(self, prompt):
        entry = [c for c in prompt["children"] if c.startswith("Edit 1001 ")]
        return entry[0].split(" ", 7)[7] if len(entry[0].split(" ")) > 7 else ""

    def confirm(self, typed, stored_path):
        """Types an address into the prompt, confirms it with Enter and
        checks the request and the stored bytes."""
        process = self.start_tarnwick()
        main_info = self.prefix.window(CAPTION)
        prompt, dialog = self.open_prompt(self.prefix.wait_x_window(CAPTION))
        self.assertEqual(prompt["owner"].rsplit(" ", 1), [CAPTION, main_info["process"]])
        texts = [c.split(" ", 7)[-1] for c in prompt["children"]]
        for text in (ADDRESS_PROMPT, "确认输入(&O)", "取消(&C)"):
            self.assertIn(text, texts)
        typed(dialog)
        self.prefix.key(dialog, "Return")
        self.wait_prompt_closed()
        wait_until(lambda: stored_path in self.requested(), f"a request for {stored_path}")
        return process

    def requested(self):
        """The paths asked for, percent-encoded or not (Wine sends a path's
        non-ASCII characters as raw bytes in the ANSI code page)."""
        paths = set()
        for path in self.server.requests:
            for encoding in ("utf-8", "gbk"):
                paths.add(urllib.parse.unquote(path, encoding=encoding, errors="replace"))
            paths.add(path.encode("latin-1", "replace").decode("gbk", "replace"))
        return paths

    def test_enter_navigates_stores_and_next_start_restores_the_address(self):
        url = self.server.url("/game/one.html")
        process = self.confirm(lambda dialog: self.prefix.type(dialog, url), "/game/one.html")
        self.assertEqual(self.prefix.settings(), self.settings_text([("地址", url)]))
        self.close_and_wait(process)
        self.assertEqual(self.prefix.settings(), self.settings_text(
            [("地址", url), ("位置", "0"), ("左边", "50"), ("顶边", "50"), ("高度", "600"), ("宽度", "800")]))
        # The next start goes to the stored address, and the prompt holds it.
        self.server.requests.clear()
        process = self.start_tarnwick()
        wait_until(lambda: "/game/one.html" in self.requested(), "a request for the stored address")
        prompt, dialog = self.open_prompt(self.prefix.wait_x_window(CAPTION))
        self.assertEqual(self.entry_text(prompt), url)
        self.prefix.key(dialog, "Escape")
        self.close_and_wait(process)

    def test_an_address_with_chinese_characters_is_stored_as_its_gbk_bytes(self):
        url = self.server.url("/游戏.html")
        process = self.confirm(lambda dialog: self.prefix.probe("type", url), "/游戏.html")
        self.assertEqual(self.prefix.settings(), b"[Tarnwick]\r\n" + gbk("地址=" + url) + b"\r\n")
        self.close_and_wait(process)

    def test_a_pasted_address_keeps_what_code_page_936_lacks_percent_encoded_as_utf8(self):
        # Emoji, Thai and Korean: the page server gets their UTF-8 bytes
        # percent-encoded, and so does the settings file.
        encoded = "/%F0%9F%98%80%E0%B8%81%ED%95%9C.html"

        def paste(dialog):
            self.assertEqual(self.prefix.probe("paste", self.server.url("/😀ก한.html"))[0], 0)
            self.prefix.key(dialog, "ctrl+v")
        process = self.confirm(paste, urllib.parse.unquote(encoded))
        self.assertIn(encoded, self.server.requests)
        self.assertEqual(self.prefix.settings(), self.settings_text([("地址", self.server.url(encoded))]))
        self.close_and_wait(process)

    def test_escape_closes_the_prompt_and_changes_nothing(self):
        process = self.start_tarnwick()
        prompt, dialog = self.open_prompt(self.prefix.wait_x_window(CAPTION))
        self.prefix.type(dialog, self.server.url("/never.html"))
        self.prefix.key(dialog, "Escape")
        self.wait_prompt_closed()
        # The hotkey's next prompt opens only once the program is done with
        # this one: whatever Escape did, it has done by then.
        prompt, dialog = self.open_prompt(self.prefix.wait_x_window(CAPTION))
        self.prefix.key(dialog, "Escape")
        self.wait_prompt_closed()
        self.assertNotIn("/never.html", self.requested())
        self.assertIsNone(self.prefix.settings())
        self.assertEqual(self.prefix.window(CAPTION)["text"], CAPTION)
        self.assertIsNone(process.poll())
        self.close_and_wait(process)

    def test_a_second_copy_runs_without_the_hotkey_which_stays_with_the_first(self):
        first = self.start_tarnwick()
        first_process = self.prefix.window(CAPTION)["process"]
        # Shown and through its first activation before any key.
        second = self.start_tarnwick()
        windows = wait_until(lambda: len(self.prefix.x_windows(CAPTION)) == 2 and self.prefix.x_windows(CAPTION),
                             "the second copy's window")
        for window in windows:
            prompt, dialog = self.open_prompt(window)
            self.assertEqual(prompt["process"], first_process)
            self.prefix.key(dialog, "Escape")
            self.wait_prompt_closed()
        self.assertIsNone(second.poll(), "the second copy ended")
        # One window at a time: both have the same caption.
        self.prefix.close(CAPTION)
        wait_until(lambda: len(self.prefix.x_windows(CAPTION)) == 1, "one window to close")
        self.prefix.close(CAPTION)
        self.assertEqual((wait_exit(first), wait_exit(second)), (0, 0))


    def test_the_refused_hotkey_is_told_to_a_debugger(self):
        # The second copy cannot have Ctrl+F1 (ERROR_HOTKEY_ALREADY_REGISTERED)
        # and goes on without it; a debugger hears why.
        told, listener = self.prefix.listen_debug_strings()
        first = self.start_tarnwick()
        second = self.start_tarnwick()
        wait_until(lambda: "tarnwick: RegisterHotKey: 1409 " in told(), "the refused hotkey's debug line")
        listener.kill()
        listener.wait()
        wait_until(lambda: len(self.prefix.x_windows(CAPTION)) == 2, "the second copy's window")
        self.prefix.close(CAPTION)
        wait_until(lambda: len(self.prefix.x_windows(CAPTION)) == 1, "one window to close")
        self.prefix.close(CAPTION)
        self.assertEqual((wait_exit(first), wait_exit(second)), (0, 0))


class BrowserEvents(WineTestCase):
    # A Chinese, a Japanese and an English system, side by side.
    def test_the_sink_turns_browser_events_into_caption_and_address(self):
        self.drive(CHINESE, 936)

    def test_the_same_on_a_japanese_system(self):
        self.drive(JAPANESE, 932)

    def test_the_same_on_an_english_system(self):
        self.drive(ENGLISH, 1252)

    def drive(self, locale, code_page):
        prefix = self.prefix if locale == CHINESE else self.new_prefix(locale)
        shutil.copy(self.session.event_driver, os.path.join(prefix.path, "drive_c"))
        output = prefix.output_file("driver")
        url = self.server.url(f"/driven-{code_page}.html")
        driver = prefix.start("C:\\event_driver.exe", url, output=output)
        code = wait_exit(driver)
        with open(output, encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()
        self.assertIn(f"code page {code_page}", lines)
        failed = [line for line in lines if line.startswith("FAIL")]
        self.assertEqual(failed, [])
        self.assertEqual(code, 0)
        self.assertGreaterEqual(len([line for line in lines if line.startswith("ok ")]), 30)
        self.assertIn(f"/driven-{code_page}.html", self.server.requests)


if __name__ == "__main__":
    unittest.main()
