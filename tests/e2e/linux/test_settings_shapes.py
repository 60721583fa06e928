"""A settings path that holds no readable regular file: the program starts
with the defaults, closes with exit code 0 and leaves the path as it found
it, whether the path was like that at the start or became so meanwhile."""

import os
import stat
import unittest

from tarnwick_session import Session, settings_text, wait_until

DEFAULT_RECT = (50, 50, 800, 600)
STORED_RECT = (120, 90, 700, 500)
STORED = settings_text(("位置", 0), ("左边", 120), ("顶边", 90), ("高度", 500), ("宽度", 700))


def kind(path):
    return stat.S_IFMT(os.lstat(path).st_mode)


class SettingsShapes(unittest.TestCase):
    def start_and_look(self, session, rect):
        window = session.start()
        wait_until(lambda: session.is_viewable(window), "the window to be shown")
        self.assertEqual(session.outer_rect(window), rect)
        return window

    def test_at_the_start_the_defaults_apply_and_the_path_stays(self):
        session = Session(self)
        path = session.settings_file
        path.parent.mkdir(parents=True)
        shapes = (
            ("folder", path.mkdir, path.rmdir),
            ("FIFO", lambda: os.mkfifo(path), path.unlink),
            ("link to an endless device", lambda: path.symlink_to("/dev/zero"), path.unlink),
        )
        for name, make, remove in shapes:
            with self.subTest(name):
                make()
                try:
                    before = kind(path)
                    window = self.start_and_look(session, DEFAULT_RECT)
                    self.assertEqual(session.close(window), 0)
                    self.assertEqual(kind(path), before)
                    self.assertEqual(sorted(os.listdir(path.parent)), [path.name])
                finally:
                    remove()

    def test_a_folder_in_place_of_the_file_while_running_is_left_alone_at_the_close(self):
        session = Session(self)
        session.write_settings(STORED)
        window = self.start_and_look(session, STORED_RECT)
        session.settings_file.unlink()
        session.settings_file.mkdir()
        self.assertEqual(session.close(window), 0)
        self.assertEqual(list(session.settings_file.iterdir()), [])
        self.assertEqual(sorted(os.listdir(session.settings_file.parent)), [session.settings_file.name])


if __name__ == "__main__":
    unittest.main()
