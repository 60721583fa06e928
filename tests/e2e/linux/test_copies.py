"""Two copies at once, for two accounts: each keeps the web data of its own,
whatever the order they end in, a crash included; and only the copy itself
holds its folders' lock, none of its web and network processes."""

import os
import signal
import unittest

from pathlib import Path

from tarnwick_session import CAPTION_SUFFIX, PROGRAM, Session, descendants, settings_text, wait_until


def held_locks(pid):
    """The copy locks that a process has open."""
    held = []
    for descriptor in Path(f"/proc/{pid}/fd").iterdir():
        try:
            target = os.readlink(descriptor)
        except OSError:
            continue
        if target.endswith("/copy.lock"):
            held.append(target)
    return held


def command(pid):
    try:
        return Path(f"/proc/{pid}/cmdline").read_bytes().split(b"\0")[0].decode(errors="replace")
    except OSError:
        return ""


class Copies(unittest.TestCase):
    def test_each_copy_keeps_its_local_storage_in_every_close_order(self):
        cases = [("first, then second", ["close first", "close second"]),
                 ("second, then first", ["close second", "close first"]),
                 ("first crashes, then second", ["crash first", "close second"])]
        for name, ending in cases:
            with self.subTest(name):
                session = Session(self)

                def start(address):
                    session.write_settings(settings_text(("地址", address)))
                    return session.start_copy()

                def wait_for_keys(window, keys):
                    session.wait_for_caption(window, "keys:" + ",".join(keys) + CAPTION_SUFFIX)

                def close(copy):
                    process, window = copy
                    session.run("wmctrl", "-i", "-c", hex(window), check=True)
                    self.assertEqual(process.wait(60), 0)

                # An earlier day: the first account logged in, alone.
                copy = start(session.url("storage.html?set=a"))
                wait_for_keys(copy[1], ["a"])
                close(copy)

                # Today both accounts play, each in a copy of its own.
                first = start(session.url("storage.html?set=a2"))
                wait_for_keys(first[1], ["a", "a2"])
                second = start(session.url("storage.html?set=b"))
                wait_for_keys(second[1], ["b"])
                copies = {"first": first, "second": second}
                for step in ending:
                    action, which = step.split()
                    if action == "close":
                        close(copies[which])
                        continue
                    os.kill(int(session.property(copies[which][1], "_NET_WM_PID").split("=")[1]), signal.SIGKILL)
                    copies[which][0].wait(60)
                    # The crashed copy's folders are free again: the next copy
                    # to start, while the other still runs, has them.
                    again = start(session.url("storage.html"))
                    wait_until(lambda: session.caption(again[1]).startswith("keys:a"),
                               "the first copy's storage")
                    close(again)

                # The next day both start again: each finds what it stored.
                first = start(session.url("storage.html"))
                if "crash" in name:
                    # What the crash cut short may be gone; what was stored before stays.
                    wait_until(lambda: session.caption(first[1]) in [f"keys:{keys}{CAPTION_SUFFIX}"
                                                                     for keys in ("a", "a,a2")],
                               "the first copy's storage")
                else:
                    wait_for_keys(first[1], ["a", "a2"])
                second = start(session.url("storage.html"))
                wait_for_keys(second[1], ["b"])
                close(second)
                close(first)

    def test_no_child_process_holds_a_copys_lock(self):
        # A web or network process that kept the lock would keep the copy's
        # folders after the copy crashed, for as long as it outlives it.
        session = Session(self)
        session.write_settings(settings_text(("地址", session.url("game.html"))))
        copies = [session.start_copy(), session.start_copy()]
        locks = []
        for process, window in copies:
            session.wait_for_caption(window, "小游戏" + CAPTION_SUFFIX)
            pids = descendants(process.pid)
            program = [pid for pid in pids if command(pid) == PROGRAM]
            children = [pid for pid in pids if "WebKit" in command(pid)]
            self.assertEqual(len(program), 1)
            self.assertTrue(any("WebKitWebProcess" in command(pid) for pid in children))
            self.assertTrue(any("WebKitNetworkProcess" in command(pid) for pid in children))
            # The copy holds its lock, and no process of WebKit's does.
            locks += held_locks(program[0])
            self.assertEqual({pid: held_locks(pid) for pid in children}, {pid: [] for pid in children})
        self.assertEqual(len(set(locks)), 2)
        for process, window in copies:
            session.run("wmctrl", "-i", "-c", hex(window), check=True)
            self.assertEqual(process.wait(60), 0)


if __name__ == "__main__":
    unittest.main()
