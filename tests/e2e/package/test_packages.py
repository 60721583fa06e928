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

The tests stand in modules by subject beside this one, which gathers them.
"""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from debian_tests import DebianPackage  # noqa: E402,F401
from source_tests import PackageCommand, ProjectIdentity, SourcePackage  # noqa: E402,F401
from windows_tests import WindowsPackages  # noqa: E402,F401

if __name__ == "__main__":
    unittest.main()
