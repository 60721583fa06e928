#!/usr/bin/env python3
"""Tarnwick against the shells a player would pick instead, in one run.

Serves the demo game page on 127.0.0.1 and runs Tarnwick, `surf URL` and
`chromium --app=URL` in turn, interleaved, under Xvfb with openbox. For each
it measures from outside: the time until its window is mapped and until the
caption shows the page's title (ready), the PSS of its whole process tree
5 s after ready, and the CPU the tree uses over the next 10 s while the page
animates. For Tarnwick alone also the time from Ctrl+F1 to the prompt, and
the tree's PSS after 50 navigations and 2,000 title changes.
"""

import argparse
import functools
import http.server
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
WIDTH, HEIGHT = 800, 600
SETTLE_S, CPU_S = 5.0, 10.0
PROMPT_NAME = "请输入："
# What demo/index.html's onload puts into its title.
READY_TITLE = "第 1 关"


def log(*args):
    print(*args, file=sys.stderr, flush=True)


# --- the X server, the window manager and the page server -------------------

class Display:
    def __init__(self):
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=(write,), stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            self.name = ":" + f.readline().strip()
        self.env = dict(os.environ, DISPLAY=self.name)
        # A session bus, as a desktop has, shared by every program of the run.
        self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"],
                                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                    text=True, env=self.env)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.bus.stdout.readline().strip()
        self.wm = subprocess.Popen(["openbox"], env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.0)

    def close(self):
        # What the bus started for the programs (the accessibility bus) goes too.
        for pid in tree(self.bus.pid)[1:]:
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        for p in (self.wm, self.bus, self.xvfb):
            p.terminate()
            p.wait()


class PageServer:
    def __init__(self):
        handler = functools.partial(QuietHandler, directory=ROOT)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def url(self, path):
        return f"http://127.0.0.1:{self.port}/{path}"

    def close(self):
        self.httpd.shutdown()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


# --- the process tree ----------------------------------------------------------

def tree(pid):
    """The pid and all its descendants."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append(int(entry))
    found, todo = [], [pid]
    while todo:
        p = todo.pop()
        found.append(p)
        todo.extend(children.get(p, []))
    return found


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


def cpu_ticks(pid):
    ticks = {}
    for p in tree(pid):
        try:
            with open(f"/proc/{p}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            ticks[p] = int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return ticks


def cpu_percent(pid, seconds):
    before = cpu_ticks(pid)
    time.sleep(seconds)
    after = cpu_ticks(pid)
    used = sum(t - before.get(p, 0) for p, t in after.items())
    return 100.0 * used / os.sysconf("SC_CLK_TCK") / seconds


# --- the programs -------------------------------------------------------------

class Program:
    def __init__(self, name, display, xwatch):
        self.name, self.display, self.xwatch = name, display, xwatch

    def command(self, url, home):
        raise NotImplementedError

    def prepare(self, url, home):
        pass

    def start(self, url, title):
        self.home = tempfile.mkdtemp(prefix=f"bench-{self.name}-")
        env = dict(self.display.env, HOME=self.home,
                   XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                   XDG_DATA_HOME=os.path.join(self.home, ".local/share"),
                   XDG_CACHE_HOME=os.path.join(self.home, ".cache"))
        self.prepare(url, env)
        self.watch = subprocess.Popen([self.xwatch, "launch", title, "--"] + self.command(url, env),
                                      env=env, stdout=subprocess.PIPE, text=True,
                                      stderr=subprocess.DEVNULL, start_new_session=True)
        out, _ = self.watch.communicate(timeout=90)
        values = dict(line.split() for line in out.splitlines() if line.strip())
        self.pid = int(values["pid"])
        if self.watch.returncode != 0:
            raise RuntimeError(f"{self.name}: the page title never showed ({out.strip()})")
        return float(values["mapped"]), float(values["ready"])

    def stop(self):
        try:
            os.killpg(self.watch.pid, signal.SIGTERM)
            time.sleep(0.5)
            os.killpg(self.watch.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        shutil.rmtree(self.home, ignore_errors=True)


class Tarnwick(Program):
    def __init__(self, display, xwatch, binary):
        super().__init__("tarnwick", display, xwatch)
        self.binary = binary

    def prepare(self, url, env):
        folder = os.path.join(env["XDG_CONFIG_HOME"], "tarnwick")
        os.makedirs(folder)
        lines = ["[Tarnwick]", f"宽度={WIDTH}", f"高度={HEIGHT}", f"地址={url}"]
        with open(os.path.join(folder, "trnwk.dll"), "wb") as f:
            f.write(("\r\n".join(lines) + "\r\n").encode("gbk"))

    def command(self, url, env):
        return [self.binary]


class Surf(Program):
    def __init__(self, display, xwatch):
        super().__init__("surf", display, xwatch)

    def command(self, url, env):
        return ["surf", url]


class Chromium(Program):
    def __init__(self, display, xwatch):
        super().__init__("chromium", display, xwatch)

    def command(self, url, env):
        flags = ["--disable-gpu", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync",
                 f"--user-data-dir={os.path.join(self.home, 'chromium')}",
                 f"--window-size={WIDTH},{HEIGHT}", f"--app={url}"]
        if os.geteuid() == 0:
            flags.insert(0, "--no-sandbox")
        return ["chromium"] + flags


# --- the measurements ---------------------------------------------------------

def hotkey_ms(display, xwatch):
    out = subprocess.run([xwatch, "hotkey", PROMPT_NAME], env=display.env,
                         capture_output=True, text=True, timeout=20).stdout
    time.sleep(0.5)
    return float(out.split()[1])


def navigate(display, url, title):
    """Ctrl+F1, the address, Enter; waits until the caption shows `title`."""
    env = display.env
    subprocess.run(["xdotool", "key", "ctrl+F1"], env=env, check=True)
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", PROMPT_NAME],
                   env=env, check=True, stdout=subprocess.DEVNULL, timeout=10)
    time.sleep(0.1)
    subprocess.run(["xdotool", "type", "--delay", "2", url], env=env, check=True)
    subprocess.run(["xdotool", "key", "Return"], env=env, check=True)
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", title],
                   env=env, check=True, stdout=subprocess.DEVNULL, timeout=30)


def long_run(display, xwatch, binary, server, title):
    program = Tarnwick(display, xwatch, binary)
    program.start(server.url("demo/"), title)
    try:
        time.sleep(SETTLE_S)
        first = pss_mb(program.pid)
        for i in range(50):
            if i % 2 == 0:
                navigate(display, server.url(f"bench/pages/titles.html?count=80&tag={i}"), f"done {i}")
            else:
                navigate(display, server.url(f"demo/?visit={i}"), title)
        time.sleep(SETTLE_S)
        return first, pss_mb(program.pid)
    finally:
        program.stop()


def spread(values, unit, digits=0):
    if not values:
        return "—"
    fmt = f"{{:.{digits}f}}"
    return (f"{fmt.format(statistics.median(values))} {unit} "
            f"({fmt.format(min(values))}–{fmt.format(max(values))})")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tarnwick", required=True)
    parser.add_argument("--exe", help="tarnwick.exe, for its size")
    parser.add_argument("--xwatch", required=True)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--output", default=os.path.join(HERE, "results.md"))
    args = parser.parse_args()

    display = Display()
    server = PageServer()
    url = server.url("demo/")
    names = ["tarnwick", "surf", "chromium"]
    programs = {"tarnwick": Tarnwick(display, args.xwatch, args.tarnwick),
                "surf": Surf(display, args.xwatch),
                "chromium": Chromium(display, args.xwatch)}
    metrics = {n: {"mapped": [], "ready": [], "pss": [], "cpu": []} for n in names}
    prompts = []
    try:
        for round_ in range(args.rounds):
            for name in names[round_ % 3:] + names[:round_ % 3]:
                program = programs[name]
                mapped, ready = program.start(url, READY_TITLE)
                try:
                    time.sleep(SETTLE_S)
                    pss = pss_mb(program.pid)
                    cpu = cpu_percent(program.pid, CPU_S)
                    if name == "tarnwick":
                        prompts.append(hotkey_ms(display, args.xwatch))
                finally:
                    program.stop()
                for key, value in (("mapped", mapped), ("ready", ready), ("pss", pss), ("cpu", cpu)):
                    metrics[name][key].append(value)
                log(f"round {round_ + 1} {name}: mapped {mapped:.0f} ms, ready {ready:.0f} ms, "
                    f"PSS {pss:.0f} MB, CPU {cpu:.0f} %")
        first, last = long_run(display, args.xwatch, args.tarnwick, server, READY_TITLE)
        log(f"long run: PSS {first:.0f} MB after the first page, {last:.0f} MB after 50 navigations")
    finally:
        server.close()
        display.close()

    def ratios(key, peer):
        return [t / p for t, p in zip(metrics["tarnwick"][key], metrics[peer][key]) if p > 0]

    rows = [("window mapped", "mapped", "ms", 0), ("page ready", "ready", "ms", 0),
            ("PSS of the process tree", "pss", "MB", 0), ("CPU while animating", "cpu", "%", 0)]
    lines = [f"# Benchmark: Tarnwick, surf and chromium on the demo page",
             "",
             f"{args.rounds} interleaved rounds, Xvfb with openbox, {WIDTH} × {HEIGHT}, "
             f"page served on 127.0.0.1. Median (min–max); ratios are medians of the "
             f"per-round ratios.",
             "",
             "| measure | tarnwick | surf | chromium | tarnwick/surf | tarnwick/chromium |",
             "|---|---|---|---|---|---|"]
    for label, key, unit, digits in rows:
        cells = [spread(metrics[n][key], unit, digits) for n in names]
        rs = [f"{statistics.median(ratios(key, peer)):.2f}" for peer in ("surf", "chromium")]
        lines.append(f"| {label} | " + " | ".join(cells + rs) + " |")
    lines += ["",
              "| Tarnwick alone | value |",
              "|---|---|",
              f"| Ctrl+F1 to prompt mapped | {spread(prompts, 'ms', 0)} |",
              f"| PSS after the first page | {first:.0f} MB |",
              f"| PSS after 50 navigations and 2,000 title changes | {last:.0f} MB "
              f"({100 * (last - first) / first:+.1f} %) |",
              f"| size of `tarnwick` | {os.path.getsize(args.tarnwick) / 1024:.0f} KiB |"]
    if args.exe and os.path.exists(args.exe):
        lines.append(f"| size of `tarnwick.exe` | {os.path.getsize(args.exe) / 1024:.0f} KiB |")
    text = "\n".join(lines) + "\n"
    print(text)
    with open(args.output, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
