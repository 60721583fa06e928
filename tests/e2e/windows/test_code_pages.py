"""The program on an English (ANSI code page 1252) and a Japanese (932)
system: its own texts read back as the characters they are, and a settings
file written on a Chinese system (936) is read right and comes back byte for
byte."""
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
    def test_on_an_english_system(self):
        self.check(ENGLISH)

    def test_on_a_japanese_system(self):
        self.check(JAPANESE)

    def check(self, locale):
        prefix = self.new_prefix(locale)
        url = self.server.url("/中文/宽度游戏.html")
        stored = self.settings_text([("地址", url), ("位置", "0"), ("左边", "120"), ("顶边", "90"),
                                     ("高度", "480"), ("宽度", "640")])
        self.assertIn(WIDTH_KEY + b"=640", stored)
        self.assertIn(gbk("/中文/宽度游戏.html"), stored)
        prefix.write_settings(stored)
        process = self.start_tarnwick(prefix)

        # The caption as the window system holds it and as X shows it; the
        # width read under its GBK key.
        info = prefix.window(CAPTION)
        self.assertEqual(info["text"], CAPTION)
        self.assertEqual(rect(info), (120, 90, 760, 570))
        window = prefix.wait_x_window(CAPTION)
        self.assertIn(f'"{CAPTION}"', self.desktop.property(window, "_NET_WM_NAME"))

        # The prompt's caption, label and buttons, and the stored address
        # given to the browser and read back as the characters it is.
        prefix.key(window, "ctrl+F1")
        prompt = prefix.wait_window(PROMPT_CAPTION, lambda info: info["visible"] == "1", "the prompt")
        self.assertEqual(prompt["text"], PROMPT_CAPTION)
        texts = [child.split(" ", 7)[-1] for child in prompt["children"]]
        for text in (ADDRESS_PROMPT, "确认输入(&O)", "取消(&C)"):
            self.assertIn(text, texts)
        entry = [child for child in prompt["children"] if child.startswith("Edit 1001 ")][0]
        self.assertEqual(entry.split(" ", 7)[7], url)
        dialog = prefix.wait_x_window(PROMPT_CAPTION)
        self.assertIn(f'"{PROMPT_CAPTION}"', self.desktop.property(dialog, "_NET_WM_NAME"))
        prefix.key(dialog, "Escape")
        wait_until(lambda: prefix.window(PROMPT_CAPTION) is None, "the prompt to close")

        # Closing stores the same items: the file keeps every byte.
        self.close_and_wait(process, prefix)
        self.assertEqual(prefix.settings(), stored)

        process = prefix.start(overrides="ieframe,shdocvw=d")
        box = prefix.wait_window(ERROR_CAPTION, what="the error box")
        texts = [line.split(" ", 7)[-1] for line in box["children"] if line.startswith("Static")]
        self.assertIn("运行时出错!\\r\\n\\r\\n错误信息：载入启动窗口失败\\r\\n", texts)
        prefix.key(prefix.wait_x_window(ERROR_CAPTION), "Return")
        self.assertEqual(wait_exit(process), 255)


if __name__ == "__main__":
    unittest.main()
