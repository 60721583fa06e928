"""What players install: the Debian package, the Windows zip and installer.

Run from tools/test after tools/package, with TARNWICK_PACKAGES naming the
folder that holds them. The .deb is installed with apt-get when the tests run
as root (into the machine itself, and removed afterwards), else unpacked into
a folder; the installed program is started from its desktop entry under Xvfb
and must show the demo game. The installer is run silently under Wine in a
fresh prefix, then its uninstaller.
"""

import configparser
import fcntl
import gzip
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
PACKAGES = Path(os.environ.get("TARNWICK_PACKAGES", ROOT / "out"))
DEB = PACKAGES / "tarnwick_1.0.0_amd64.deb"
ZIP = PACKAGES / "tarnwick-1.0.0-win32.zip"
INSTALLER = PACKAGES / "tarnwick-1.0.0-win32-setup.exe"


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = Path(tempfile.mkdtemp(prefix="tarnwick-deb-"))
        cls.addClassCleanup(shutil.rmtree, cls.root, ignore_errors=True)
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
            subprocess.run(["dpkg-deb", "-x", str(DEB), str(cls.root)], check=True)
            cls.prefix = cls.root

    def installed(self, path):
        return self.prefix / path.lstrip("/")

    def test_dependencies_come_from_the_binary(self):
        depends = subprocess.run(["dpkg-deb", "-f", str(DEB), "Depends"], capture_output=True,
                                 text=True, check=True).stdout
        for library in ("libgtk-3-0", "libwebkit2gtk-4.1-0", "libxtst6", "libc6"):
            self.assertIn(library, depends)

    def test_files_a_desktop_expects(self):
        entry = self.installed("/usr/share/applications/tarnwick.desktop")
        subprocess.run(["desktop-file-validate", str(entry)], check=True)
        desktop = configparser.ConfigParser(interpolation=None)
        desktop.optionxform = str
        desktop.read(entry, encoding="utf-8")
        section = desktop["Desktop Entry"]
        self.assertEqual(section["Name"], "Tarnwick")
        self.assertEqual(section["Name[zh_CN]"], "任意网页游戏的桌面版")
        self.assertTrue(section["Comment[zh_CN]"].startswith("任意网页游戏的桌面版"))
        self.assertIn("Game", section["Categories"].split(";"))
        for size in (16, 32, 48, 128, 256):
            icon = self.installed(f"/usr/share/icons/hicolor/{size}x{size}/apps/tarnwick.png")
            self.assertTrue(icon.read_bytes().startswith(b"\x89PNG"), icon)
        manual = gzip.decompress(self.installed("/usr/share/man/man6/tarnwick.6.gz").read_bytes()).decode()
        self.assertTrue(manual.startswith(".TH TARNWICK 6"))
        for topic in ("Ctrl+F1", "trnwk.dll", "EXIT STATUS"):
            self.assertIn(topic, manual)

    def test_the_installed_program_starts_from_its_entry_and_shows_the_demo(self):
        desktop = configparser.ConfigParser(interpolation=None)
        desktop.read(self.installed("/usr/share/applications/tarnwick.desktop"), encoding="utf-8")
        command = desktop["Desktop Entry"]["Exec"].split()[0]
        program = shutil.which(command, path=str(self.installed("/usr/bin")))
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


class WindowsPackages(unittest.TestCase):
    def test_zip_holds_the_program_and_its_read_me(self):
        with zipfile.ZipFile(ZIP) as archive:
            self.assertEqual(sorted(archive.namelist()), ["README.txt", "tarnwick.exe"])
            self.assertTrue(archive.read("tarnwick.exe").startswith(b"MZ"))
            readme = archive.read("README.txt").decode("utf-8-sig")
        self.assertIn("Ctrl+F1", readme)
        self.assertIn("中文", readme)
        self.assertIn("English", readme)

    def test_installer_installs_into_program_files_and_uninstalls(self):
        prefix = Path(tempfile.mkdtemp(prefix="tarnwick-nsis-"))
        self.addCleanup(shutil.rmtree, prefix, ignore_errors=True)
        env = {key: value for key, value in os.environ.items() if key != "DISPLAY"}
        env.update(WINEPREFIX=str(prefix), WINEARCH="win32", WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
        subprocess.run(["wineboot", "-i"], env=env, check=True, capture_output=True, timeout=180)
        subprocess.run(["wine", str(INSTALLER), "/S"], env=env, check=True, capture_output=True, timeout=120)
        folder = prefix / "drive_c" / "Program Files" / "Tarnwick"
        shortcut = prefix / "drive_c" / "ProgramData" / "Microsoft" / "Windows" / "Start Menu" / "Programs" / "Tarnwick.lnk"
        self.assertTrue((folder / "tarnwick.exe").read_bytes().startswith(b"MZ"))
        self.assertTrue((folder / "README.txt").exists())
        self.assertTrue(shortcut.exists(), "no Start-menu shortcut")
        key = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnwick"
        listed = subprocess.run(["wine", "reg", "query", key], env=env, capture_output=True, text=True)
        self.assertIn("uninstall.exe", listed.stdout)

        # In place (_?=), so that it ends before it is looked at.
        subprocess.run(["wine", str(folder / "uninstall.exe"), "/S", r"_?=C:\Program Files\Tarnwick"],
                       env=env, check=True, capture_output=True, timeout=120)
        self.assertFalse((folder / "tarnwick.exe").exists())
        self.assertFalse(shortcut.exists())
        listed = subprocess.run(["wine", "reg", "query", key], env=env, capture_output=True, text=True)
        self.assertNotIn("uninstall.exe", listed.stdout)


if __name__ == "__main__":
    unittest.main()
