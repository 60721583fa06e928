"""What the package tests share: where the packages are, the project's
version and identity, and the Debian relations and fonts they read."""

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
