"""The Debian package of the program: its control fields, lintian, the debug
symbols, the AppStream metadata, its files, and the installed program
started from its desktop entry."""

import configparser
import fcntl
import gzip
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
from pathlib import Path

from package_files import (APP_ID, DBGSYM, DEB, DEBIAN_VERSION, DESKTOP_ENTRY, DSC, Desktop, FLASH_DEB, FLASH_PAGE,
                           IDENTITY, LICENSE, METAINFO, PACKAGES, PROMPT_TEXTS, ROOT, RUFFLE_TARBALL, VERSION,
                           depends_closure, font_alternatives, fontconfig_with, fonts_of, wait_until)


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
            # As a minimal install has it: what the package depends on, and
            # not what it recommends (tarnwick-flash, of this build only).
            subprocess.run(apt + ["install", "--no-install-recommends", str(DEB.resolve())], env=env, check=True,
                           stdout=subprocess.DEVNULL)
            cls.addClassCleanup(subprocess.run, apt + ["remove", "tarnwick"], env=env,
                                stdout=subprocess.DEVNULL)
            cls.prefix = Path("/")
        else:
            cls.prefix = cls.root

    def installed(self, path):
        return self.prefix / path.lstrip("/")

    def test_control_fields_come_from_the_project_and_the_binary(self):
        fields = subprocess.run(["dpkg-deb", "-f", str(DEB), "Version", "Depends", "Recommends"],
                                capture_output=True, text=True, check=True).stdout
        self.assertIn(f"Version: {DEBIAN_VERSION}\n", fields)
        for library in ("libgtk-3-0", "libwebkit2gtk-4.1-0", "libxtst6", "libc6"):
            self.assertIn(library, fields)
        # Flash is recommended, never needed; the program's own texts need a
        # font with Chinese characters, Debian's common ones first.
        self.assertIn(f"Recommends: tarnwick-flash (= {DEBIAN_VERSION})\n", fields)
        self.assertEqual(font_alternatives(DEB)[:2], ["fonts-noto-cjk", "fonts-wqy-microhei"])
        flash = subprocess.run(["dpkg-deb", "-f", str(FLASH_DEB), "Version", "Architecture"], capture_output=True,
                               text=True, check=True).stdout
        self.assertEqual(flash, f"Version: {DEBIAN_VERSION}\nArchitecture: all\n")

    def test_lintian_finds_no_error_and_no_warning(self):
        for package in (DSC, DEB, DBGSYM, FLASH_DEB):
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
        changelog = self.installed("/usr/share/doc/tarnwick/changelog.Debian.gz").read_bytes()
        self.assertTrue(gzip.decompress(changelog).decode().startswith(f"tarnwick ({DEBIAN_VERSION}) "))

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

    def test_ruffle_is_in_tarnwick_flash_as_pinned_and_not_in_tarnwick(self):
        # The scripts and the WebAssembly of the source package's Ruffle,
        # where the program looks for them.
        with tarfile.open(RUFFLE_TARBALL) as tarball:
            expected = {Path(member.name).name: tarball.extractfile(member).read() for member in tarball.getmembers()
                        if member.isfile() and Path(member.name).suffix in (".js", ".wasm")}
        self.assertIn("ruffle.js", expected)
        flash = Path(tempfile.mkdtemp(prefix="tarnwick-flash-"))
        self.addCleanup(shutil.rmtree, flash, ignore_errors=True)
        subprocess.run(["dpkg-deb", "-x", str(FLASH_DEB), str(flash)], check=True)
        installed = flash / "usr/share/tarnwick/ruffle"
        self.assertEqual({file.name: file.read_bytes() for file in installed.iterdir()}, expected)
        # Beside them only its documentation.
        self.assertEqual(sorted(path.relative_to(flash).as_posix() for path in flash.rglob("*")
                                if path.is_file() and not path.is_relative_to(flash / "usr/share/doc/tarnwick-flash")
                                and not path.is_relative_to(flash / "usr/share/lintian")),
                         sorted(f"usr/share/tarnwick/ruffle/{name}" for name in expected))
        self.assertTrue((flash / "usr/share/doc/tarnwick-flash/copyright").is_file())
        self.assertFalse((self.root / "usr/share/tarnwick").exists())

    def session(self):
        """A player's session with the installed program."""
        command = self.desktop_entry()["Exec"].split()[0]
        # Games live in /usr/games, which Debian puts on every user's PATH.
        program = shutil.which(command, path=str(self.installed("/usr/games")))
        self.assertIsNotNone(program, "the entry's command is not installed")
        os.environ["TARNWICK_PROGRAM"] = program
        # With the key listener (tools/test gives it), a key waits until the
        # program's first activation is over and Ctrl+F1 is its own;
        # without it, only until its window is active.
        os.environ.setdefault("TARNWICK_XPROBE", "")
        sys.path.insert(0, str(ROOT / "tests" / "e2e" / "linux"))
        from tarnwick_session import Session
        return Session(self)

    def test_without_tarnwick_flash_a_flash_page_shows_its_own_fallback(self):
        from desktop import PageServer, settings_text
        folder = Path(tempfile.mkdtemp(prefix="tarnwick-flash-page-"))
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        (folder / "index.html").write_text(FLASH_PAGE)
        page = PageServer(folder)
        self.addCleanup(page.close)
        session = self.session()
        session.write_settings(settings_text(("地址", page.url())))
        window = session.start()
        from tarnwick_session import CAPTION_SUFFIX
        session.wait_for_caption(window, "Ruffle none, fallback shown" + CAPTION_SUFFIX)
        self.assertEqual(session.close(window), 0)

    def test_the_prompt_shows_its_chinese_with_the_fonts_of_a_minimal_install(self):
        # The fonts that the package and what it depends on bring, without
        # anything recommended: nothing else of this machine.
        packages = depends_closure("tarnwick")
        alternatives = font_alternatives(DEB)
        chosen = [name for name in alternatives if name in packages]
        self.assertEqual(len(chosen), 1, (alternatives, chosen))
        minimal = fontconfig_with(self, fonts_of(packages))
        without = fontconfig_with(self, fonts_of(packages - set(chosen)))
        for character in PROMPT_TEXTS:
            covering = subprocess.run(["fc-list", f":charset={ord(character):x}", "file"], capture_output=True,
                                      text=True, check=True, env=dict(os.environ, FONTCONFIG_FILE=minimal)).stdout
            self.assertNotEqual(covering.strip(), "", f"no font of a minimal install has {character}")

        def prompt_pixels(fonts, png):
            session = self.session()
            window = session.start(env={"FONTCONFIG_FILE": fonts})
            session.activate(window)
            session.key("ctrl+F1")
            prompt = wait_until(lambda: session.prompts(), "the prompt")[0]
            wait_until(lambda: session.active_window() == prompt, "the prompt to be active")
            # Drawn once its window shows; the same pixels twice in a row.
            pixels = wait_until(lambda: (lambda first: first if first == session.client_pixels(prompt) else None)(
                session.client_pixels(prompt)), "the prompt drawn")
            session.screenshot(png, window=prompt)
            session.key("Escape")
            wait_until(lambda: session.prompts() == [], "the prompt to close")
            self.assertEqual(session.close(window), 0)
            return pixels

        shown = prompt_pixels(minimal, PACKAGES / "minimal-install-prompt.png")
        boxes = prompt_pixels(without, PACKAGES / "minimal-install-prompt-without-cjk-font.png")
        # The depended-on font draws the texts: without it they are boxes.
        self.assertNotEqual(shown, boxes, "the prompt looks the same without the font it depends on")

    def test_the_installed_program_tells_its_version_without_a_display(self):
        env = {key: value for key, value in os.environ.items() if key not in ("DISPLAY", "WAYLAND_DISPLAY")}
        done = subprocess.run([str(self.installed("/usr/games/tarnwick")), "--version"], env=dict(env, LC_ALL="C"),
                              capture_output=True, text=True, timeout=30)
        self.assertEqual((done.returncode, done.stdout.splitlines()[0]), (0, f"Tarnwick {VERSION}"))

    def test_the_installed_program_starts_from_its_entry_and_shows_the_demo(self):
        session = self.session()
        from tarnwick_session import CAPTION_SUFFIX, PageServer, settings_text

        demo = PageServer(ROOT / "demo")
        self.addCleanup(demo.close)
        session.write_settings(settings_text(("地址", demo.url())))
        window = session.start()
        session.wait_for_caption(window, "星尘弹球 · 第 1 关" + CAPTION_SUFFIX)
        self.assertEqual(session.close(window), 0)
