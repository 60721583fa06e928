"""The Chinese README says what the English one says: every command, path,
file and link that the English README names, the Chinese one names too, and
the other way round (placeholders such as <version> and <版本> count as one),
and both tell how to uninstall and what stays behind."""

import re
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
READMES = {"en": ROOT / "README.md", "zh": ROOT / "README.zh-CN.md"}


def named(text):
    """The code blocks, code spans and link targets of a README."""
    blocks = re.findall(r"```.*?```", text, re.S)
    text = re.sub(r"```.*?```", "", text, flags=re.S)
    spans = {re.sub(r"<[^>]*>", "<>", span) for span in re.findall(r"`([^`]+)`", text)}
    links = {target for target in re.findall(r"\]\(([^)]+)\)", text) if not target.startswith("README")}
    return set(blocks), spans, links


def section(text, heading):
    """The text under one second-level heading."""
    return re.search(rf"^## {re.escape(heading)}\n(.*?)(?=^## |\Z)", text, re.M | re.S).group(1)


class Readmes(unittest.TestCase):
    def test_the_chinese_readme_names_what_the_english_one_names(self):
        english, chinese = (named(path.read_text(encoding="utf-8")) for path in READMES.values())
        for kind, en, zh in zip(("code blocks", "code spans", "links"), english, chinese):
            with self.subTest(kind=kind):
                self.assertEqual((sorted(en - zh), sorted(zh - en)), ([], []),
                                 "(only in README.md, only in README.zh-CN.md)")

    def test_both_tell_how_to_leave_and_what_stays(self):
        # Removing the package, and each system's leftovers: the Linux folders,
        # the Windows settings file in both places and the registry value.
        leftovers = ["apt-get remove tarnwick", "uninstall.exe", "~/.config/tarnwick", "~/.local/share/tarnwick",
                     "~/.cache/tarnwick", r"C:\Windows\System32\trnwk.dll",
                     r"%LOCALAPPDATA%\VirtualStore\Windows\System32\trnwk.dll", "reg delete"]
        for language, heading in (("en", "Uninstall"), ("zh", "卸载")):
            text = section(READMES[language].read_text(encoding="utf-8"), heading)
            for leftover in leftovers:
                with self.subTest(language=language, leftover=leftover):
                    self.assertIn(leftover, text)


if __name__ == "__main__":
    unittest.main()
