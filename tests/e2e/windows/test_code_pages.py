"""The program on an English (ANSI code page 1252) and a Japanese (932)
system: its own texts read back as the characters they are, and a settings
file written on a Chinese system (936) comes back byte for byte."""
import unittest

from harness import (CAPTION, ENGLISH, ERROR_CAPTION, JAPANESE, PROMPT_CAPTION, WineTestCase, gbk, wait_exit,
                     wait_until)
from test_hotkey import ADDRESS_PROMPT
from test_window import rect

# 宽度 in GBK. Code page 932 reads ED B6 and FA D2 as one character, so a
# trip through it writes the key back as BF FA D2 C8.
WIDTH_KEY = b"\xBF\xED\xB6\xC8"


class OtherCodePages(WineTestCase):
    # One test per system, so that they run side by side.
    def test_the_texts_on_an_english_system(self):
        self.check_texts(self.new_prefix(ENGLISH))

    def test_the_texts_on_a_japanese_system(self):
        self.check_texts(self.new_prefix(JAPANESE))

    def test_the_settings_file_on_a_japanese_system(self):
        self.check_round_trip(self.new_prefix(JAPANESE))

    def test_the_settings_file_on_an_english_system(self):
        self.check_round_trip(self.new_prefix(ENGLISH))

    def check_texts(self, prefix):
        """The caption, the prompt's caption, label and buttons, and the
        error box, as the window system holds them and as X shows them."""
        process = self.start_tarnwick(prefix)
        self.assertEqual(prefix.window(CAPTION)["text"], CAPTION)
        window = prefix.wait_x_window(CAPTION)
        self.assertIn(f'"{CAPTION}"', self.desktop.property(window, "_NET_WM_NAME"))
        prefix.key(window, "ctrl+F1")
        prompt = prefix.wait_window(PROMPT_CAPTION, lambda info: info["visible"] == "1", "the prompt")
        self.assertEqual(prompt["text"], PROMPT_CAPTION)
        texts = [child.split(" ", 7)[-1] for child in prompt["children"]]
        for text in (ADDRESS_PROMPT, "确认输入(&O)", "取消(&C)"):
            self.assertIn(text, texts)
        dialog = prefix.wait_x_window(PROMPT_CAPTION)
        self.assertIn(f'"{PROMPT_CAPTION}"', self.desktop.property(dialog, "_NET_WM_NAME"))
        prefix.key(dialog, "Escape")
        wait_until(lambda: prefix.window(PROMPT_CAPTION) is None, "the prompt to close")
        self.close_and_wait(process, prefix)

        process = prefix.start(overrides="ieframe,shdocvw=d")
        box = prefix.wait_window(ERROR_CAPTION, what="the error box")
        texts = [line.split(" ", 7)[-1] for line in box["children"] if line.startswith("Static")]
        self.assertIn("运行时出错!\\r\\n\\r\\n错误信息：载入启动窗口失败\\r\\n", texts)
        prefix.key(prefix.wait_x_window(ERROR_CAPTION), "Return")
        self.assertEqual(wait_exit(process), 255)

    def check_round_trip(self, prefix):
        """A file written on a Chinese system: read right, and byte for byte
        the same after the run."""
        url = self.server.url("/中文/宽度游戏.html")
        stored = self.settings_text([("地址", url), ("位置", "0"), ("左边", "120"), ("顶边", "90"),
                                     ("高度", "480"), ("宽度", "640")])
        self.assertIn(WIDTH_KEY + b"=640", stored)
        self.assertIn(gbk("/中文/宽度游戏.html"), stored)
        prefix.write_settings(stored)
        process = self.start_tarnwick(prefix)
        # The width read under its GBK key, and the stored address given to
        # the browser as the characters it is.
        self.assertEqual(rect(prefix.window(CAPTION)), (120, 90, 760, 570))
        prefix.key(prefix.wait_x_window(CAPTION), "ctrl+F1")
        prompt = prefix.wait_window(PROMPT_CAPTION, lambda info: info["visible"] == "1", "the prompt")
        entry = [child for child in prompt["children"] if child.startswith("Edit 1001 ")][0]
        self.assertEqual(entry.split(" ", 7)[7], url)
        prefix.key(prefix.wait_x_window(PROMPT_CAPTION), "Escape")
        wait_until(lambda: prefix.window(PROMPT_CAPTION) is None, "the prompt to close")
        self.close_and_wait(process, prefix)
        self.assertEqual(prefix.settings(), stored)


if __name__ == "__main__":
    unittest.main()
