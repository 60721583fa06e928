"""The commit-msg hook in tools/hooks: a subject of at most 72 characters,
then a blank line before the body."""

import subprocess
import tempfile
import unittest
from pathlib import Path

HOOK = Path(__file__).resolve().parents[2] / "tools" / "hooks" / "commit-msg"

# name, message, accepted
CASES = [
    ("72 characters", "a" * 72 + "\n\nWhy.\n", True),
    ("73 characters", "a" * 73 + "\n\nWhy.\n", False),
    ("72 Chinese characters, more bytes", "设" * 72 + "\n", True),
    ("73 Chinese characters", "设" * 73 + "\n", False),
    ("a body without the blank line", "Short subject\nWhy.\n", False),
    ("git's comments left out", "# " + "c" * 80 + "\nShort subject\n\n# " + "c" * 80 + "\n", True),
    ("a fixup folded in before it lands", "fixup! " + "a" * 72 + "\n", True),
]


class CommitMessageHook(unittest.TestCase):
    def test_the_subject_fits_in_72_characters(self):
        for name, message, accepted in CASES:
            with self.subTest(name), tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".msg") as file:
                file.write(message)
                file.flush()
                done = subprocess.run([str(HOOK), file.name], capture_output=True, timeout=30)
                self.assertEqual(done.returncode == 0, accepted, done.stderr.decode())


if __name__ == "__main__":
    unittest.main()
