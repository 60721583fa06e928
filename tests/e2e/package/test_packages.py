"""What players install: the Debian package, the Windows zip and installer.

Run from tools/test after tools/package, with TARNWICK_PACKAGES naming the
folder that holds them (and TARNWICK_WIN32_BUILD the Release cross build
they come from, build/package-win32 by default). The source package, the .deb and its debug symbols
must be clean for lintian and the AppStream metadata for appstreamcli; the
project's identity (debian/control) stands nowhere else in the tree; it is installed with apt-get when the tests run
as root (into the machine itself, and removed afterwards), else unpacked into
a folder; the installed program is started from its desktop entry under Xvfb
and must show the demo game. The installer is run silently under Wine in a
fresh prefix, the installed program once, then the uninstaller, which must
leave nothing behind. Every package carries the project's version.
"""

import configparser
import struct
import fcntl
import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
import zipfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
sys.path.insert(0, str(ROOT / "tests" / "e2e"))
from desktop import TIMEOUT, Desktop, wait_until  # noqa: E402

PACKAGES = Path(os.environ.get("TARNWICK_PACKAGES", ROOT / "out"))
# The version stands once, in the project's CMakeLists.txt.
VERSION = re.search(r"^project\(Tarnwick VERSION ([0-9.]+)", (ROOT / "CMakeLists.txt").read_text(), re.M).group(1)
DEB = PACKAGES / f"tarnwick_{VERSION}_amd64.deb"
DBGSYM = PACKAGES / f"tarnwick-dbgsym_{VERSION}_amd64.deb"
DSC = PACKAGES / f"tarnwick_{VERSION}.dsc"
ZIP = PACKAGES / f"tarnwick-{VERSION}-win32.zip"
INSTALLER = PACKAGES / f"tarnwick-{VERSION}-win32-setup.exe"
# The Release cross build that tools/package makes the Windows packages from.
WIN32_BUILD = Path(os.environ.get("TARNWICK_WIN32_BUILD", ROOT / "build" / "package-win32"))
BUILT_PROGRAM = WIN32_BUILD / "src" / "platform" / "win32" / "tarnwick.exe"
# The Windows tests' probe, which reads the installer's pages.
PROBE = WIN32_BUILD / "tests" / "e2e" / "windows" / "probe.exe"
# The project's identity stands once, in the source package's control file.
CONTROL = (ROOT / "debian" / "control").read_text()
IDENTITY = {field: re.search(rf"^{field}: (.+)$", CONTROL, re.M).group(1)
            for field in ("Maintainer", "Homepage", "X-Appstream-Id", "X-Screenshot")}
APP_ID = IDENTITY["X-Appstream-Id"]
DESKTOP_ENTRY = f"/usr/share/applications/{APP_ID}.desktop"
METAINFO = f"/usr/share/metainfo/{APP_ID}.metainfo.xml"
LICENSE = (ROOT / "LICENSE").read_text()
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnwick"
# Where tarnwick.exe keeps the WebBrowser control's standards mode for itself.
BROWSER_EMULATION_KEY = r"HKCU\Software\Microsoft\Internet Explorer\Main\FeatureControl\FEATURE_BROWSER_EMULATION"


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # Unpacked, for the checks of the package's own tree.
        cls.root = Path(tempfile.mkdtemp(prefix="tarnwick-deb-"))
        cls.addClassCleanup(shutil.rmtree, cls.root, ignore_errors=True)
        subprocess.run(["dpkg-deb", "-x", str(DEB), str(cls.root)], check=True)
        if os.geteuid() == 0:
            # One run at a time has the package installed on this machine;
            # other installs may hold dpkg's lock for a while.
            lock = open("/run/lock/tarnwick-package-test.lock", "w")
            cls.addClassCleanup(lock.close)
            fcntl.flock(lock, fcntl.LOCK_EX)
            env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
            apt = ["apt-get", "-o", "DPkg::Lock::Timeout=600", "-y", "-qq"]
            subprocess.run(apt + ["install", str(DEB.resolve())], env=env, check=True, stdout=subprocess.DEVNULL)
            cls.addClassCleanup(subprocess.run, apt + ["remove", "tarnwick"], env=env,
                                stdout=subprocess.DEVNULL)
            cls.prefix = Path("/")
        else:
            cls.prefix = cls.root

    def installed(self, path):
        return self.prefix / path.lstrip("/")

    def test_control_fields_come_from_the_project_and_the_binary(self):
        fields = subprocess.run(["dpkg-deb", "-f", str(DEB), "Version", "Depends"], capture_output=True,
                                text=True, check=True).stdout
        self.assertIn(f"Version: {VERSION}\n", fields)
        for library in ("libgtk-3-0", "libwebkit2gtk-4.1-0", "libxtst6", "libc6"):
            self.assertIn(library, fields)

    def test_lintian_finds_no_error_and_no_warning(self):
        for package in (DSC, DEB, DBGSYM):
            with self.subTest(package=package.name):
                checked = subprocess.run(["lintian", "--fail-on", "error,warning", str(package)],
                                         capture_output=True, text=True)
                print(f"\nlintian {package.name}:\n{checked.stdout}", end="", file=sys.stderr)
                self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
                self.assertEqual([line for line in checked.stdout.splitlines() if line.startswith(("E:", "W:"))], [])

    def test_the_program_is_stripped_and_its_symbols_are_in_the_dbgsym_package(self):
        program = self.root / "usr/games/tarnwick"
        notes = subprocess.run(["readelf", "-n", str(program)], capture_output=True, text=True, check=True).stdout
        build_id = re.search(r"Build ID: ([0-9a-f]+)", notes).group(1)
        sections = subprocess.run(["readelf", "-S", str(program)], capture_output=True, text=True, check=True).stdout
        self.assertNotIn(".debug_info", sections)
        symbols = Path(tempfile.mkdtemp(prefix="tarnwick-dbgsym-"))
        self.addCleanup(shutil.rmtree, symbols, ignore_errors=True)
        subprocess.run(["dpkg-deb", "-x", str(DBGSYM), str(symbols)], check=True)
        debug = symbols / f"usr/lib/debug/.build-id/{build_id[:2]}/{build_id[2:]}.debug"
        sections = subprocess.run(["readelf", "-S", str(debug)], capture_output=True, text=True, check=True).stdout
        self.assertIn(".debug_info", sections)

    def test_appstream_metadata_validates_and_names_the_desktop_entry(self):
        # Offline: the validator would otherwise fetch the addresses it names.
        for command in (["validate", str(self.installed(METAINFO))], ["validate-tree", str(self.root)]):
            checked = subprocess.run(["appstreamcli", *command[:1], "--pedantic", "--no-net", *command[1:]],
                                     capture_output=True, text=True)
            print(f"\nappstreamcli {command[0]}:\n{checked.stdout}", end="", file=sys.stderr)
            self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
            self.assertEqual([line for line in checked.stdout.splitlines()
                              if line.strip().startswith(("E:", "W:"))], [])

        component = ElementTree.parse(self.installed(METAINFO)).getroot()
        lang = "{http://www.w3.org/XML/1998/namespace}lang"

        def texts(tag):
            return {element.get(lang): element.text for element in component.findall(tag)}

        # The identity comes from debian/control.
        self.assertEqual(component.findtext("id"), APP_ID)
        self.assertEqual(component.findtext("url[@type='homepage']"), IDENTITY["Homepage"])
        self.assertEqual(component.findtext("screenshots/screenshot/image"), IDENTITY["X-Screenshot"])
        self.assertEqual(component.findtext("developer_name"), IDENTITY["Maintainer"].split(" <")[0])
        fields = subprocess.run(["dpkg-deb", "-f", str(DEB), "Homepage", "Maintainer"], capture_output=True,
                                text=True, check=True).stdout
        self.assertEqual(fields, f"Homepage: {IDENTITY['Homepage']}\nMaintainer: {IDENTITY['Maintainer']}\n")
        self.assertEqual(component.findtext("launchable"), Path(DESKTOP_ENTRY).name)
        entry = self.desktop_entry()
        self.assertEqual(texts("name"), {None: entry["Name"], "zh_CN": entry["Name[zh_CN]"]})
        self.assertEqual(set(texts("summary")), {None, "zh_CN"})
        self.assertEqual(set(texts("description/p")), {None, "zh_CN"})
        self.assertEqual(component.findtext("project_license"), "MIT")
        self.assertEqual(component.findtext("metadata_license"), "MIT")
        self.assertIsNotNone(component.find("content_rating[@type='oars-1.1']"))
        self.assertTrue(component.findtext("screenshots/screenshot/image").startswith("https://"))
        self.assertEqual(component.find("releases/release").get("version"), VERSION)

    def test_copyright_and_changelog(self):
        copyright_file = self.installed("/usr/share/doc/tarnwick/copyright").read_text()
        self.assertTrue(copyright_file.startswith(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"))
        self.assertIn("Files: *\nCopyright: 2026 The Tarnwick developers\nLicense: Expat\n", copyright_file)
        # The licence paragraph holds LICENSE's permission and disclaimer, line for line.
        paragraph = copyright_file.split("\n\nLicense: Expat\n")[1].split("\n\n")[0]
        stated = [line[1:] if line != " ." else "" for line in paragraph.splitlines()]
        self.assertEqual(stated, LICENSE.splitlines()[4:])
        changelog = gzip.decompress(self.installed("/usr/share/doc/tarnwick/changelog.gz").read_bytes()).decode()
        self.assertTrue(changelog.startswith(f"tarnwick ({VERSION}) "), changelog)

    def desktop_entry(self):
        desktop = configparser.ConfigParser(interpolation=None)
        desktop.optionxform = str
        desktop.read(self.installed(DESKTOP_ENTRY), encoding="utf-8")
        return desktop["Desktop Entry"]

    def test_files_a_desktop_expects(self):
        subprocess.run(["desktop-file-validate", str(self.installed(DESKTOP_ENTRY))], check=True)
        section = self.desktop_entry()
        self.assertEqual(section["Name"], "Tarnwick")
        self.assertEqual(section["Name[zh_CN]"], "任意网页游戏的桌面版")
        self.assertTrue(section["Comment[zh_CN]"].startswith("任意网页游戏的桌面版"))
        self.assertIn("Game", section["Categories"].split(";"))
        for size in (16, 32, 48, 128, 256):
            icon = self.installed(f"/usr/share/icons/hicolor/{size}x{size}/apps/tarnwick.png")
            self.assertTrue(icon.read_bytes().startswith(b"\x89PNG"), icon)
        manual = gzip.decompress(self.installed("/usr/share/man/man6/tarnwick.6.gz").read_bytes()).decode()
        self.assertTrue(manual.startswith(f'.TH TARNWICK 6 "2026-12-18" "Tarnwick {VERSION}"'))
        for topic in ("Ctrl+F1", "trnwk.dll", "OPTIONS", "EXIT STATUS", "MIT License"):
            self.assertIn(topic, manual)

    def test_ruffle_is_installed_as_pinned_with_its_licences_named(self):
        # What tools/fetch-ruffle fetched and checked, scripts and WebAssembly.
        pin = dict(line.split("=", 1) for line in (ROOT / "tools" / "ruffle.pin").read_text().splitlines()
                   if "=" in line and not line.startswith("#"))
        fetched = ROOT / "build" / "deps" / f"ruffle-{pin['version']}"
        expected = {file.name: file.read_bytes() for file in fetched.iterdir() if file.suffix in (".js", ".wasm")}
        installed = self.installed("/usr/share/tarnwick/ruffle")
        self.assertIn("ruffle.js", expected)
        self.assertEqual({file.name: file.read_bytes() for file in installed.iterdir()}, expected)
        copyright_text = self.installed("/usr/share/doc/tarnwick/copyright").read_text()
        self.assertRegex(copyright_text, r"Files: usr/share/tarnwick/ruffle/\*\n(.+\n)*License: Expat or Apache-2.0\n")
        self.assertIn("\nLicense: Apache-2.0\n", copyright_text)

    def test_the_installed_program_tells_its_version_without_a_display(self):
        env = {key: value for key, value in os.environ.items() if key not in ("DISPLAY", "WAYLAND_DISPLAY")}
        done = subprocess.run([str(self.installed("/usr/games/tarnwick")), "--version"], env=dict(env, LC_ALL="C"),
                              capture_output=True, text=True, timeout=30)
        self.assertEqual((done.returncode, done.stdout.splitlines()[0]), (0, f"Tarnwick {VERSION}"))

    def test_the_installed_program_starts_from_its_entry_and_shows_the_demo(self):
        command = self.desktop_entry()["Exec"].split()[0]
        # Games live in /usr/games, which Debian puts on every user's PATH.
        program = shutil.which(command, path=str(self.installed("/usr/games")))
        self.assertIsNotNone(program, "the entry's command is not installed")

        os.environ["TARNWICK_PROGRAM"] = program
        os.environ.setdefault("TARNWICK_XPROBE", "")
        sys.path.insert(0, str(ROOT / "tests" / "e2e" / "linux"))
        from tarnwick_session import CAPTION_SUFFIX, PageServer, Session, settings_text

        demo = PageServer(ROOT / "demo")
        self.addCleanup(demo.close)
        session = Session(self)
        session.write_settings(settings_text(("地址", demo.url())))
        window = session.start()
        session.wait_for_caption(window, "星尘弹球 · 第 1 关" + CAPTION_SUFFIX)
        self.assertEqual(session.close(window), 0)


class ProjectIdentity(unittest.TestCase):
    def test_the_identity_stands_only_in_debian_control(self):
        # The changelog's entries are signed by the maintainer of their day.
        allowed = {"debian/control", "debian/changelog"}
        tracked = subprocess.run(["git", "-C", str(ROOT), "ls-files", "-z"], capture_output=True, text=True,
                                 check=True).stdout.split("\0")
        for name in sorted(set(tracked) - allowed - {""}):
            path = ROOT / name
            if not path.is_file():
                continue
            text = path.read_bytes().decode("utf-8", errors="replace")
            for field, value in IDENTITY.items():
                with self.subTest(file=name, field=field):
                    self.assertNotIn(value, text)


def pe_sections_and_symbols(program):
    """A PE file's section names and its COFF symbol count."""
    header = struct.unpack_from("<I", program, 0x3C)[0]
    assert program[header:header + 4] == b"PE\0\0"
    sections, symbol_table, symbols, optional_size = struct.unpack_from("<2xH4xII H", program, header + 4)
    first = header + 24 + optional_size
    names = [program[first + 40 * i:first + 40 * i + 8].rstrip(b"\0").decode("latin-1") for i in range(sections)]
    return names, symbols if symbol_table else 0


class WindowsPackages(unittest.TestCase):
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


if __name__ == "__main__":
    unittest.main()
