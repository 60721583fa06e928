"""What players install: the Debian packages, the Windows zip and installer.

Run from tools/test after tools/package, with TARNWICK_PACKAGES naming the
folder that holds them (and TARNWICK_WIN32_BUILD the Release cross build
they come from, build/package-win32 by default). The source package carries
Ruffle as its second upstream tarball, as pinned, and builds again
elsewhere, offline and without Ruffle (the profile pkg.tarnwick.noflash),
into the same program package. The source package, the .debs and the debug
symbols must be clean for lintian and the AppStream metadata for
appstreamcli; the copyright names every licence of what ships; the
project's identity (debian/control) stands nowhere else in the tree. The
program's package is installed with apt-get without its Recommends (so
without tarnwick-flash) when the tests run as root (into the machine
itself, and removed afterwards), else unpacked into a folder; the installed
program is started from its desktop entry under Xvfb and must show the demo
game, a Flash page's own fallback, and its prompt in Chinese characters
with only the fonts its dependencies bring. The installer is run silently
under Wine in a fresh prefix, the installed program once, then the
uninstaller, which must leave nothing behind. The Windows packages are the
same bytes when made again, and their version blocks agree. Every package
carries the project's version.
"""

import configparser
import fcntl
import fnmatch
import gzip
import hashlib
import base64
import json
import os
import re
import struct
import shutil
import subprocess
import sys
import tarfile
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
# The Debian version: the project's, and the Debian revision.
DEBIAN_VERSION = subprocess.run(["dpkg-parsechangelog", "-l", str(ROOT / "debian" / "changelog"), "-S", "Version"],
                                capture_output=True, text=True, check=True).stdout.strip()
DEB = PACKAGES / f"tarnwick_{DEBIAN_VERSION}_amd64.deb"
DBGSYM = PACKAGES / f"tarnwick-dbgsym_{DEBIAN_VERSION}_amd64.deb"
FLASH_DEB = PACKAGES / f"tarnwick-flash_{DEBIAN_VERSION}_all.deb"
DSC = PACKAGES / f"tarnwick_{DEBIAN_VERSION}.dsc"
RUFFLE_TARBALL = PACKAGES / f"tarnwick_{VERSION}.orig-ruffle.tar.gz"
PIN = dict(line.split("=", 1) for line in (ROOT / "tools" / "ruffle.pin").read_text().splitlines()
           if "=" in line and not line.startswith("#"))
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


# A page with Flash content and its own fallback for a browser without
# Flash; its title says whether the program serves Ruffle and whether the
# fallback shows.
FLASH_PAGE = """<!DOCTYPE html><meta charset="utf-8"><title>waiting</title>
<object type="application/x-shockwave-flash" data="movie.swf" width="320" height="200">
<p id="fallback">This game needs Flash.</p></object>
<script>
addEventListener("load", () => {
  const fallback = document.getElementById("fallback").getClientRects().length > 0 ? "shown" : "hidden";
  fetch("tarnwick-ruffle://ruffle/ruffle.js").then(() => "served", () => "none")
    .then((ruffle) => { document.title = `Ruffle ${ruffle}, fallback ${fallback}`; });
});
</script>
"""
# The characters the program draws in its prompt: the label and the buttons.
PROMPT_TEXTS = sorted(set("请输入游戏网页地址：" "确认输入" "取消"))
FONT_SUFFIXES = (".ttf", ".otf", ".ttc", ".pfb", ".pcf.gz", ".otb")


def relations(text):
    """A Depends-style field as a list of alternatives, names only."""
    return [[re.match(r"\s*([^\s(:]+)", alternative).group(1) for alternative in group.split("|")]
            for group in text.split(",") if group.strip()]


def font_alternatives(deb):
    """The alternatives of the package's font dependency: the one group of
    Depends made of font packages."""
    depends = subprocess.run(["dpkg-deb", "-f", str(deb), "Depends"], capture_output=True, text=True,
                             check=True).stdout
    groups = [group for group in relations(depends) if all(name.startswith("fonts-") for name in group)]
    return groups[0] if len(groups) == 1 else []


def depends_closure(package):
    """The installed packages that an install of `package` without
    Recommends brings: its Depends and Pre-Depends, and theirs, each group
    of alternatives met by its first installed (or provided) package."""
    listed = subprocess.run(["dpkg-query", "-W", "-f", "${db:Status-Abbrev}\t${Package}\t${Provides}\t"
                             "${Pre-Depends}, ${Depends}\n"], capture_output=True, text=True, check=True).stdout
    installed, providers = {}, {}
    for line in listed.splitlines():
        status, name, provides, depends = line.split("\t")
        if status.startswith("ii"):
            installed[name] = relations(depends)
            for virtual in (group[0] for group in relations(provides)):
                providers.setdefault(virtual, name)
    closure, todo = set(), [package]
    while todo:
        name = todo.pop()
        if name in closure:
            continue
        closure.add(name)
        for group in installed[name]:
            met = next((installed_name for alternative in group
                        for installed_name in (alternative if alternative in installed else providers.get(alternative),)
                        if installed_name), None)
            if met:
                todo.append(met)
    return closure


def fonts_of(packages):
    listed = subprocess.run(["dpkg-query", "-L", *sorted(packages)], capture_output=True, text=True).stdout
    return sorted({os.path.realpath(path) for path in listed.splitlines()
                   if path.endswith(FONT_SUFFIXES) and os.path.isfile(path)})


def fontconfig_with(test, fonts):
    """A fontconfig set-up whose fonts are `fonts` alone, with the system's
    rules; the path of its file."""
    folder = Path(tempfile.mkdtemp(prefix="tarnwick-fonts-"))
    test.addCleanup(shutil.rmtree, folder, ignore_errors=True)
    (folder / "fonts").mkdir()
    for number, font in enumerate(fonts):
        (folder / "fonts" / f"{number}-{Path(font).name}").symlink_to(font)
    config = folder / "fonts.conf"
    config.write_text(f"""<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>{folder / "fonts"}</dir>
  <cachedir>{folder / "cache"}</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
""")
    return str(config)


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


def integrity_of(path):
    return "sha512-" + base64.b64encode(hashlib.sha512(Path(path).read_bytes()).digest()).decode()


def control_paragraphs(text):
    """The paragraphs of a deb822 file (debian/copyright, a .dsc) as
    dictionaries; a field's continuation lines joined with newlines."""
    paragraphs = []
    for block in re.split(r"\n\s*\n", text.strip()):
        fields, name = {}, None
        for line in block.splitlines():
            if line.startswith((" ", "\t")) and name:
                fields[name] += "\n" + line.strip()
            elif ":" in line and not line.startswith("-----"):
                name, _, value = line.partition(":")
                fields[name] = value.strip()
        paragraphs.append(fields)
    return paragraphs


class SourcePackage(unittest.TestCase):
    """The source package alone, unpacked as a builder unpacks it."""

    @classmethod
    def setUpClass(cls):
        cls.folder = Path(tempfile.mkdtemp(prefix="tarnwick-source-"))
        cls.addClassCleanup(shutil.rmtree, cls.folder, ignore_errors=True)
        cls.files = [line.split()[-1] for line in control_paragraphs(DSC.read_text())[0]["Files"].splitlines()[1:]]
        for name in [DSC.name, *cls.files]:
            shutil.copy(PACKAGES / name, cls.folder)
        cls.tree = cls.folder / "tree"
        subprocess.run(["dpkg-source", "--extract", DSC.name, "tree"], cwd=cls.folder, check=True,
                       capture_output=True)

    def test_the_source_package_carries_ruffle_as_pinned(self):
        fields = control_paragraphs(DSC.read_text())[0]
        self.assertEqual((fields["Format"], fields["Version"]), ("3.0 (quilt)", DEBIAN_VERSION))
        self.assertEqual(sorted(self.files), sorted([f"tarnwick_{VERSION}.orig.tar.xz", RUFFLE_TARBALL.name,
                                                     f"tarnwick_{DEBIAN_VERSION}.debian.tar.xz"]))
        self.assertEqual(integrity_of(RUFFLE_TARBALL), PIN["integrity"])
        manifest = json.loads((self.tree / "ruffle" / "package.json").read_text())
        self.assertEqual((manifest["name"], manifest["version"]), (PIN["package"], PIN["version"]))
        self.assertTrue((self.tree / "ruffle" / "ruffle.js").is_file())
        with tarfile.open(PACKAGES / f"tarnwick_{VERSION}.orig.tar.xz") as upstream:
            names = upstream.getnames()
        self.assertIn(f"tarnwick-{VERSION}/CMakeLists.txt", names)
        self.assertEqual([name for name in names if name.startswith((f"tarnwick-{VERSION}/debian/",
                                                                     f"tarnwick-{VERSION}/ruffle"))], [])

    def test_built_again_elsewhere_offline_and_without_ruffle_it_gives_the_same_program(self):
        # Another folder, another time zone, no network, no Ruffle: the
        # profile for an archive that takes only what it builds from source.
        again = Path(tempfile.mkdtemp(prefix="tarnwick-noflash-"))
        self.addCleanup(shutil.rmtree, again, ignore_errors=True)
        for name in [DSC.name, *self.files]:
            shutil.copy(PACKAGES / name, again)
        subprocess.run(["dpkg-source", "--extract", DSC.name, "elsewhere"], cwd=again, check=True,
                       capture_output=True)
        shutil.rmtree(again / "elsewhere" / "ruffle")
        env = {key: value for key, value in os.environ.items() if not key.startswith(("TARNWICK_", "DEB_"))}
        env.update(TZ="Asia/Shanghai", DEB_BUILD_OPTIONS=f"nocheck parallel={os.cpu_count()}")
        offline = ["unshare", "-n"] if os.geteuid() == 0 else []
        built = subprocess.run(offline + ["dpkg-buildpackage", "-us", "-uc", "-b", "-Ppkg.tarnwick.noflash"],
                               cwd=again / "elsewhere", env=env, capture_output=True, text=True)
        self.assertEqual(built.returncode, 0, built.stdout[-3000:] + built.stderr[-3000:])
        self.assertEqual(sorted(path.name for path in again.glob("*.deb")), sorted([DBGSYM.name, DEB.name]))
        self.assertEqual((again / DEB.name).read_bytes(), DEB.read_bytes(), "the program's package differs")
        self.assertEqual((again / DBGSYM.name).read_bytes(), DBGSYM.read_bytes(), "its debug symbols differ")

    def test_the_copyright_names_every_licence_of_what_ships(self):
        paragraphs = control_paragraphs((self.tree / "debian" / "copyright").read_text())
        files = [paragraph for paragraph in paragraphs if "Files" in paragraph]
        texts = {paragraph["License"].split("\n")[0] for paragraph in paragraphs
                 if "License" in paragraph and "Files" not in paragraph and "\n" in paragraph["License"]}
        shipped = sorted(path.relative_to(self.tree).as_posix() for path in self.tree.rglob("*")
                         if path.is_file() and ".pc" not in path.parts)

        def paragraph_of(name):
            # The last paragraph that matches holds.
            matching = [paragraph for paragraph in files
                        if any(fnmatch.fnmatchcase(name, pattern) for pattern in paragraph["Files"].split())]
            return matching[-1] if matching else None

        for paragraph in files:
            for pattern in paragraph["Files"].split():
                with self.subTest(pattern=pattern):
                    self.assertTrue(any(fnmatch.fnmatchcase(name, pattern) for name in shipped),
                                    "names no file of the source")
            for licence in re.split(r",? and |,? or ", paragraph["License"].split("\n")[0]):
                with self.subTest(licence=licence):
                    self.assertIn(licence.strip("() "), texts, "has no paragraph with its text")
        for name in shipped:
            if name.startswith("ruffle/"):
                with self.subTest(file=name):
                    self.assertNotEqual(paragraph_of(name)["Files"], "*", "Ruffle's file under the project's")

        # The crates compiled into the WebAssembly, as their source paths
        # stand in it, each with its version, and the scripts bundled into
        # Ruffle's JavaScript, as its source maps list them.
        wasm = paragraph_of("ruffle/ruffle.wasm")
        self.assertIn("MPL-2.0", wasm["License"])
        named = " ".join(wasm["Comment"].split())
        crates = set()
        for path in (self.tree / "ruffle").glob("*.wasm"):
            data = path.read_bytes()
            crates |= {match.decode() for match in re.findall(rb"registry/src/[^/]+/([A-Za-z0-9_.-]+?-[0-9]+[.][0-9]+[.][0-9]+)/", data)}
            crates |= {match.decode() for match in re.findall(rb"[.]cargo/git/checkouts/([A-Za-z0-9_-]+?)-[0-9a-f]{16}/", data)}
        self.assertGreater(len(crates), 50)
        for crate in sorted(crates):
            with self.subTest(crate=crate):
                name, _, version = crate.rpartition("-") if re.search(r"-[0-9.]+$", crate) else (crate, "", "")
                self.assertIn(f"{name} {version}".strip(), named)
        scripts = " ".join(paragraph_of("ruffle/ruffle.js")["Comment"].split())
        for source_map in (self.tree / "ruffle").glob("*.js.map"):
            for source in json.loads(source_map.read_text())["sources"]:
                bundled = re.search(r"node_modules/((@[^/]+/)?[^/]+)", source)
                if bundled:
                    with self.subTest(script=bundled.group(1)):
                        self.assertIn(bundled.group(1), scripts)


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


class PackageCommand(unittest.TestCase):
    def test_help_prints_the_usage_and_an_unknown_argument_is_refused(self):
        before = sorted((path.name, path.stat().st_mtime_ns) for path in PACKAGES.iterdir())
        for arguments, status, stream in ((["--help"], 0, "stdout"), (["--sorce"], 2, "stderr"),
                                          (["--source", "extra"], 2, "stderr")):
            with self.subTest(arguments=arguments):
                done = subprocess.run([str(ROOT / "tools" / "package"), *arguments], capture_output=True, text=True,
                                      timeout=TIMEOUT)
                self.assertEqual(done.returncode, status, done.stderr)
                self.assertTrue(getattr(done, stream).startswith(("usage: tools/package", "tools/package: unknown")))
                self.assertIn("--source", getattr(done, stream))
        # Nothing was built.
        self.assertEqual(sorted((path.name, path.stat().st_mtime_ns) for path in PACKAGES.iterdir()), before)


if __name__ == "__main__":
    unittest.main()
