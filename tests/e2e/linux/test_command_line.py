"""tarnwick --help and --version answer in the user's language, Chinese or
English, and exit 0 without a display (DISPLAY is unset: a program that tried
to open one would end with the fatal error, 255); any other argument is
refused with one line on standard error and exit code 2. An answer that
cannot be written (a full disk) fails with a line saying so and exit code 1."""

import os
import subprocess
import unittest

from tarnwick_session import PROGRAM, chinese_locales

VERSION = os.environ["TARNWICK_VERSION"]


class CommandLine(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.locales = chinese_locales(cls.addClassCleanup, "UTF-8", "GBK")

    def tarnwick(self, *arguments, stdout=subprocess.PIPE, command=(PROGRAM,), **locale):
        env = {name: value for name, value in os.environ.items()
               if not name.startswith(("LC_", "LANG")) and name not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update(LOCPATH=self.locales, **locale)
        return subprocess.run([*command, *arguments], env=env, stdout=stdout, stderr=subprocess.PIPE, timeout=30)

    def test_help_and_version_in_the_users_language(self):
        cases = [
            ("--help", dict(LANG="C.UTF-8"), "Usage: tarnwick", "utf-8"),
            ("--help", dict(LANG="zh_CN.UTF-8"), "用法：tarnwick", "utf-8"),
            ("--help", dict(LC_ALL="C", LANG="zh_CN.UTF-8"), "Usage: tarnwick", "utf-8"),
            ("--help", dict(LANG="C.UTF-8", LC_MESSAGES="zh_CN.UTF-8"), "用法：tarnwick", "utf-8"),
            ("--help", dict(LANG="C.UTF-8", LANGUAGE="zh_CN"), "Usage: tarnwick", "utf-8"),
            ("--help", dict(LC_ALL="zh_CN.GBK"), "用法：tarnwick", "gbk"),
            ("--version", dict(LANG="C.UTF-8"), f"Tarnwick {VERSION}\nCopyright", "utf-8"),
            ("--version", dict(LC_ALL="zh_CN.GBK"), f"Tarnwick {VERSION}\n版权所有", "gbk"),
        ]
        for option, locale, opening, charset in cases:
            with self.subTest(option=option, **locale):
                done = self.tarnwick(option, **locale)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertTrue(done.stdout.decode(charset).startswith(opening), done.stdout)
                self.assertEqual(done.stderr, b"")

    def test_an_answer_that_cannot_be_written_fails_with_a_message(self):
        # A full disk, and a standard output that is closed; the reason is the system's.
        full = [PROGRAM]
        closed = ["sh", "-c", 'exec "$0" "$@" >&-', PROGRAM]
        cases = [
            (full, "--version", dict(LANG="C.UTF-8"), "tarnwick: write error: No space left on device\n"),
            (full, "--help", dict(LANG="C.UTF-8"), "tarnwick: write error: No space left on device\n"),
            (closed, "--version", dict(LANG="C.UTF-8"), "tarnwick: write error: Bad file descriptor\n"),
            (full, "--version", dict(LANG="zh_CN.UTF-8"), "tarnwick：写入出错："),
        ]
        for command, option, locale, message in cases:
            with self.subTest(command=command[0], option=option, **locale), open("/dev/full", "wb") as output:
                done = self.tarnwick(option, stdout=output, command=command, **locale)
                self.assertEqual(done.returncode, 1, done.stderr)
                error = done.stderr.decode("utf-8")
                self.assertTrue(error.startswith(message), error)
                self.assertEqual(error.count("\n"), 1, error)

    def test_other_arguments_are_refused_with_one_line(self):
        cases = [
            (("--bogus",), dict(LANG="C.UTF-8"), "unknown option '--bogus'"),
            (("--bogus", "--help"), dict(LANG="zh_CN.UTF-8"), "未知选项“--bogus”"),
            (("example.com",), dict(LANG="C.UTF-8"), "takes no arguments: 'example.com'"),
        ]
        for arguments, locale, message in cases:
            with self.subTest(arguments=arguments, **locale):
                done = self.tarnwick(*arguments, **locale)
                self.assertEqual(done.returncode, 2)
                self.assertEqual(done.stdout, b"")
                error = done.stderr.decode("utf-8")
                self.assertIn(message, error)
                self.assertEqual(error.count("\n"), 1, error)
                self.assertTrue(error.endswith("\n"))


if __name__ == "__main__":
    unittest.main()
