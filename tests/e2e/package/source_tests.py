"""The source package alone, unpacked and built again as a builder does it;
the project's identity, which stands only in debian/control; and
tools/package's own command line."""

import base64
import fnmatch
import hashlib
import json
import os
import re
import shutil
import subprocess
import tarfile
import tempfile
import unittest
from pathlib import Path

from package_files import (DBGSYM, DEB, DEBIAN_VERSION, DSC, IDENTITY, PACKAGES, PIN, ROOT, RUFFLE_TARBALL, TIMEOUT,
                           VERSION)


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
