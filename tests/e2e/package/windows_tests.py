"""The Windows zip and installer: their publisher and version, the same
bytes when made again, and the installer and uninstaller under Wine."""

import os
import re
import shutil
import struct
import subprocess
import tempfile
import unittest
import zipfile
from pathlib import Path

from package_files import (BROWSER_EMULATION_KEY, BUILT_PROGRAM, Desktop, IDENTITY, INSTALLER, LICENSE, PROBE, ROOT,
                           TIMEOUT, UNINSTALL_KEY, VERSION, WIN32_BUILD, ZIP, wait_until)


def pe_sections_and_symbols(program):
    """A PE file's section names and its COFF symbol count."""
    header = struct.unpack_from("<I", program, 0x3C)[0]
    assert program[header:header + 4] == b"PE\0\0"
    sections, symbol_table, symbols, optional_size = struct.unpack_from("<2xH4xII H", program, header + 4)
    first = header + 24 + optional_size
    names = [program[first + 40 * i:first + 40 * i + 8].rstrip(b"\0").decode("latin-1") for i in range(sections)]
    return names, symbols if symbol_table else 0


def version_strings(program, key):
    """The values of one string of a PE file's version blocks."""
    found = set()
    for match in re.finditer(re.escape((key + "\0").encode("utf-16-le")), program):
        start = match.end()
        while program[start:start + 2] == b"\0\0":
            start += 2
        end = start
        while program[end:end + 2] != b"\0\0":
            end += 2
        found.add(program[start:end].decode("utf-16-le"))
    return found


class WindowsPackages(unittest.TestCase):
    def test_the_program_and_the_installer_say_the_same_publisher_and_version(self):
        publisher = IDENTITY["Maintainer"].split(" <")[0]
        quad = ".".join((VERSION.split(".") + ["0"] * 4)[:4])
        for package in (BUILT_PROGRAM, INSTALLER):
            program = package.read_bytes()
            for key, value in (("CompanyName", publisher), ("ProductVersion", VERSION), ("FileVersion", quad),
                               ("ProductName", "Tarnwick")):
                with self.subTest(package=package.name, key=key):
                    self.assertEqual(version_strings(program, key), {value})

    def test_the_zip_and_the_installer_are_the_same_bytes_when_made_again(self):
        # Their files dated anew, as in another checkout or build: the
        # packages keep SOURCE_DATE_EPOCH's date, not the files'.
        made = {ZIP: ZIP.read_bytes(), INSTALLER: INSTALLER.read_bytes()}
        for path in (BUILT_PROGRAM, ROOT / "packaging" / "windows" / "README.txt",
                     WIN32_BUILD / "packaging" / "LICENSE.txt"):
            os.utime(path)
        again = Path(tempfile.mkdtemp(prefix="tarnwick-win32-again-"))
        self.addCleanup(shutil.rmtree, again, ignore_errors=True)
        epoch = subprocess.run(["dpkg-parsechangelog", "-l", str(ROOT / "debian" / "changelog"), "-S", "Timestamp"],
                               capture_output=True, text=True, check=True).stdout.strip()
        env = dict(os.environ, SOURCE_DATE_EPOCH=epoch, TZ="UTC")
        subprocess.run(["cpack", "-B", str(again)], cwd=WIN32_BUILD, env=env, check=True, stdout=subprocess.DEVNULL)
        self.assertEqual((again / ZIP.name).read_bytes(), made[ZIP], "the zip differs")
        subprocess.run(["cmake", "--build", str(WIN32_BUILD), "--target", "tarnwick_installer"], env=env, check=True,
                       stdout=subprocess.DEVNULL)
        self.assertEqual(INSTALLER.read_bytes(), made[INSTALLER], "the installer differs")

    def test_the_shipped_program_is_the_stripped_release_build(self):
        built = BUILT_PROGRAM.read_bytes()
        names, symbols = pe_sections_and_symbols(built)
        # Debug sections have long names, kept in the symbol table's strings
        # ("/4", "/19", ...); a stripped program has neither.
        self.assertEqual([name for name in names if name.startswith(("/", ".debug"))], [])
        self.assertEqual(symbols, 0)
        with zipfile.ZipFile(ZIP) as archive:
            self.assertEqual(archive.read("tarnwick.exe"), built, "the zip's program is another file")

    def test_the_installers_pages_end_without_starting_the_program(self):
        # Started by the installer, the program would run as the
        # administrator: its first run would write the system directory's
        # settings file, and every later run as the player another one (the
        # VirtualStore's). The player clicks through every page; the last
        # offers no start, and nothing of the prefix runs after it.
        prefix = Path(tempfile.mkdtemp(prefix="tarnwick-nsis-"))
        self.addCleanup(shutil.rmtree, prefix, ignore_errors=True)
        env = {key: value for key, value in os.environ.items()
               if key != "DISPLAY" and not key.startswith(("LC_", "LANG"))}
        env.update(WINEPREFIX=str(prefix), WINEARCH="win32", WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=",
                   LC_ALL="C.UTF-8")
        subprocess.run(["wineboot", "-i"], env=env, check=True, capture_output=True, timeout=180)
        subprocess.run(["wineserver", "-w"], env=env, timeout=TIMEOUT)
        shutil.copy(PROBE, prefix / "drive_c")
        desktop = Desktop.for_test(self, env)
        installer = desktop.spawn(["wine", str(INSTALLER)])
        window = desktop.wait_window(f"^Tarnwick {re.escape(VERSION)} Setup", visible=True, what="the installer")
        title = desktop.caption(window)

        def page_texts():
            with open(prefix / "texts.out", "wb") as out:
                probe = desktop.spawn(["wine", r"C:\probe.exe", "texts", title], stdout=out,
                                      stderr=subprocess.DEVNULL)
                probe.wait(TIMEOUT)
            return (prefix / "texts.out").read_text(encoding="utf-8", errors="replace").splitlines()

        for button in ("I &Agree", "&Install", "&Finish"):
            texts = wait_until(lambda: (lambda found: found if f"Button {button}" in found else None)(page_texts()),
                               f"the page with {button}")
            desktop.key("Return", window=window)
        self.assertEqual(installer.wait(TIMEOUT), 0)
        try:
            subprocess.run(["wineserver", "-w"], env=env, timeout=20)
        except subprocess.TimeoutExpired:
            self.fail("a program of the prefix still runs after the installer: " + str(desktop.windows(".")))
        self.assertTrue((prefix / "drive_c" / "Program Files" / "Tarnwick" / "tarnwick.exe").exists())
        self.assertEqual([text for text in texts if "Run" in text or "tarnwick.exe" in text], [], texts)

    def test_zip_holds_the_program_its_read_me_and_the_licence(self):
        with zipfile.ZipFile(ZIP) as archive:
            self.assertEqual(sorted(archive.namelist()), ["LICENSE.txt", "README.txt", "tarnwick.exe"])
            self.assertTrue(archive.read("tarnwick.exe").startswith(b"MZ"))
            readme = archive.read("README.txt").decode("utf-8-sig")
            licence = archive.read("LICENSE.txt").decode()
        for topic in ("Ctrl+F1", "中文", "English", "LICENSE.txt"):
            self.assertIn(topic, readme)
        self.assertEqual(licence, LICENSE.replace("\n", "\r\n"))

    def test_installer_installs_and_the_uninstaller_leaves_nothing_behind(self):
        prefix = Path(tempfile.mkdtemp(prefix="tarnwick-nsis-"))
        self.addCleanup(shutil.rmtree, prefix, ignore_errors=True)
        env = {key: value for key, value in os.environ.items() if key != "DISPLAY"}
        env.update(WINEPREFIX=str(prefix), WINEARCH="win32", WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")

        def wine(*arguments, check=True):
            return subprocess.run(["wine", *arguments], env=env, check=check, capture_output=True, text=True,
                                  timeout=120)

        subprocess.run(["wineboot", "-i"], env=env, check=True, capture_output=True, timeout=180)
        wine(str(INSTALLER), "/S")
        folder = prefix / "drive_c" / "Program Files" / "Tarnwick"
        shortcut = prefix / "drive_c" / "ProgramData" / "Microsoft" / "Windows" / "Start Menu" / "Programs" / "Tarnwick.lnk"
        # The installer's program is the Release build's, stripped.
        self.assertEqual((folder / "tarnwick.exe").read_bytes(),
                         BUILT_PROGRAM.read_bytes())
        self.assertTrue((folder / "README.txt").exists())
        self.assertEqual((folder / "LICENSE.txt").read_bytes(), LICENSE.replace("\n", "\r\n").encode())
        self.assertTrue(shortcut.exists(), "no Start-menu shortcut")
        listed = wine("reg", "query", UNINSTALL_KEY).stdout
        self.assertIn("uninstall.exe", listed)
        self.assertRegex(listed, rf"DisplayVersion\s+REG_SZ\s+{re.escape(VERSION)}\s")
        publisher = re.escape(IDENTITY["Maintainer"].split(" <")[0])
        self.assertRegex(listed, rf"Publisher\s+REG_SZ\s+{publisher}\s")

        # The installed program, started once and closed, keeps the WebBrowser
        # control's standards mode for its file name, beside another program's.
        # It runs on a display, and so with a Wine server started anew (the
        # installer's ran without one). The caption's Chinese depends on the
        # locale's code page, which plays no part here.
        subprocess.run(["wineserver", "-w"], env=env, timeout=TIMEOUT)
        desktop = Desktop.for_test(self, env)
        program = desktop.spawn(["wine", r"C:\Program Files\Tarnwick\tarnwick.exe"])
        window = desktop.wait_window("^Tarnwick Ctrl.F1", visible=True, what="the installed program's window")
        desktop.run("wmctrl", "-i", "-c", str(window))
        self.assertEqual(program.wait(TIMEOUT), 0)
        subprocess.run(["wineserver", "-w"], env=env, timeout=TIMEOUT)
        self.assertRegex(wine("reg", "query", BROWSER_EMULATION_KEY).stdout, r"tarnwick\.exe\s+REG_DWORD\s+0x2af9")
        wine("reg", "add", BROWSER_EMULATION_KEY, "/v", "other.exe", "/t", "REG_DWORD", "/d", "11000", "/f")

        # In place (_?=), so that it ends before it is looked at.
        wine(str(folder / "uninstall.exe"), "/S", r"_?=C:\Program Files\Tarnwick")
        self.assertEqual(sorted(path.name for path in folder.iterdir()) if folder.exists() else [], [])
        self.assertFalse(shortcut.exists())
        self.assertNotIn("uninstall.exe", wine("reg", "query", UNINSTALL_KEY, check=False).stdout)
        emulation = wine("reg", "query", BROWSER_EMULATION_KEY).stdout
        self.assertNotIn("tarnwick.exe", emulation)
        self.assertIn("other.exe", emulation)
