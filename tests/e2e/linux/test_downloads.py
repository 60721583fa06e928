"""Pages that try to download: a silent shell asks nothing and writes
nothing, so every download is cancelled, wherever it comes from, and no file
appears outside the program's own folders, not even a temporary one."""

import unittest

from tarnwick_session import Session, settings_text, wait_until

# Long enough that a cancelled download cannot have arrived whole.
TRANSFER_SIZE = 64 * 1024 * 1024
CHUNK = b"\0" * (64 * 1024)

# The way a page starts a download (the #fragment of downloads.html), and the
# transfer that comes with it or after it.
KINDS = {
    "main-attachment": "/transfer/main-attachment",
    "frame-attachment": "/transfer/frame-attachment",
    "anchor": "/transfer/anchor",
    "frame-anchor": "/transfer/frame-anchor",
    "data-anchor": "/transfer/after-data-anchor",
    "data-frame": "/transfer/after-data-frame",
    "blob-anchor": "/transfer/after-blob-anchor",
    "new-window": "/transfer/new-window",
}

# Where the program may write: its own settings, data and cache folders; the
# runtime folder holds the session bus; the log is the test's.
OWN = ("config/tarnwick/", "data/tarnwick/", "cache/tarnwick/", "runtime/", "tarnwick.log",
       # the media framework's registry of its plug-ins
       "cache/gstreamer-1.0/")


class _Transfer:
    """An attachment large enough to see whether it was taken whole."""

    def __init__(self):
        self.requested = False
        self.outcome = None

    def __call__(self, handler):
        self.requested = True
        handler.send_response(200)
        handler.send_header("Content-Type", "application/octet-stream")
        handler.send_header("Content-Disposition", 'attachment; filename="transfer.bin"')
        handler.send_header("Content-Length", str(TRANSFER_SIZE))
        handler.end_headers()
        try:
            for _ in range(TRANSFER_SIZE // len(CHUNK)):
                handler.wfile.write(CHUNK)
            handler.wfile.flush()
            self.outcome = "taken whole"
        except OSError:
            self.outcome = "cut off"


def files_under(folder):
    return {str(path.relative_to(folder)) for path in folder.rglob("*") if not path.is_dir()}


class Downloads(unittest.TestCase):
    def test_every_download_is_cancelled_and_writes_nothing(self):
        for kind, transfer_path in KINDS.items():
            with self.subTest(kind):
                self.check_download(kind, transfer_path)
            self.doCleanups()

    def check_download(self, kind, transfer_path):
        session = Session(self)
        # A home with a downloads folder, and temporary files kept in it.
        (session.home / "Downloads").mkdir()
        (session.config / "user-dirs.dirs").parent.mkdir(parents=True)
        (session.config / "user-dirs.dirs").write_text('XDG_DOWNLOAD_DIR="$HOME/Downloads"\n')
        (session.home / "tmp").mkdir()
        session.env["TMPDIR"] = str(session.home / "tmp")
        session.write_settings(settings_text(("地址", session.url(f"downloads.html#{kind}"))))
        before = files_under(session.home)
        transfer = _Transfer()
        session.pages.routes[transfer_path] = transfer

        window = session.start()
        # A download from a link asks for its transfer before the page goes
        # on, unless it was cancelled first.
        wait_until(lambda: transfer.requested or "/after-download.html" in session.pages.requests,
                   f"the download of {kind} to be dealt with")
        if transfer.requested:
            wait_until(lambda: transfer.outcome, f"the transfer of {kind} to end", timeout=60)
        new = {path for path in files_under(session.home) - before if not path.startswith(OWN)}
        self.assertEqual(new, set())
        self.assertNotEqual(transfer.outcome, "taken whole")
        self.assertEqual(session.close(window), 0)
        self.assertEqual(files_under(session.home / "tmp"), set())


if __name__ == "__main__":
    unittest.main()
