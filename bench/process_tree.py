"""What a program's whole process tree costs the machine, read from /proc.

CPU is counted in clock ticks of user and system time; memory both as PSS
(which moves with whatever else shares the same libraries) and as the tree's
own physical pages: every page frame mapped by any process of the tree,
counted once, from /proc/PID/pagemap (reading frame numbers needs root).
"""

import array
import os

from desktop import descendants

PAGE = os.sysconf("SC_PAGE_SIZE")
TICK = os.sysconf("SC_CLK_TCK")
PRESENT = 1 << 63
FRAME_MASK = (1 << 55) - 1


def tree(pid):
    """The pid and all its descendants."""
    return [pid, *descendants(pid)]


def left_over(session, text):
    """Running processes (zombies excluded) of a session, or whose command
    line contains text: what a program started, also what left its session
    or rewrote its environment (as chromium's helpers do)."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                command = f.read().decode(errors="replace")
        except OSError:
            continue
        # After the command's name: the state, the parent, the process
        # group, the session (the stat file's sixth field), the terminal.
        if fields[0] != "Z" and (int(fields[3]) == session or text in command):
            found.append(int(entry))
    return found


def cpu_ticks(pids):
    """User plus system ticks of each pid that still runs."""
    ticks = {}
    for p in pids:
        try:
            with open(f"/proc/{p}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            ticks[p] = int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return ticks


def used_seconds(before, after):
    """CPU seconds between two cpu_ticks readings; new processes count whole."""
    return sum(t - before.get(p, 0) for p, t in after.items()) / TICK


def pss_mb(pid):
    total_kb = 0
    for p in tree(pid):
        try:
            with open(f"/proc/{p}/smaps_rollup") as f:
                for line in f:
                    if line.startswith("Pss:"):
                        total_kb += int(line.split()[1])
        except OSError:
            pass
    return total_kb / 1024


def _resident_ranges(pid):
    """(start, end) of each mapping of pid that has pages in memory."""
    ranges, current = [], None
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            head = line.split(None, 1)[0]
            if "-" in head and not head.endswith(":"):
                start, end = (int(x, 16) for x in head.split("-"))
                current = (start, end)
            elif head == "Rss:" and current and int(line.split()[1]) > 0:
                ranges.append(current)
    return ranges


def own_mb(pid):
    """The tree's own physical memory: each page frame counted once."""
    frames = set()
    for p in tree(pid):
        try:
            ranges = _resident_ranges(p)
            with open(f"/proc/{p}/pagemap", "rb") as pagemap:
                for start, end in ranges:
                    pagemap.seek(start // PAGE * 8)
                    entries = array.array("Q")
                    entries.frombytes(pagemap.read((end - start) // PAGE * 8))
                    frames.update(e & FRAME_MASK for e in entries if e & PRESENT)
        except OSError:
            pass
    frames.discard(0)
    return len(frames) * PAGE / 2**20


def mapped_files(pid, needles):
    """How many processes of the tree map a file whose path contains each needle."""
    counts = dict.fromkeys(needles, 0)
    for p in tree(pid):
        try:
            with open(f"/proc/{p}/maps") as f:
                text = f.read()
        except OSError:
            continue
        for needle in needles:
            counts[needle] += needle in text
    return counts
