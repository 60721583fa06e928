#!/usr/bin/env python3
"""Tarnwick against the shells a player would pick instead, in one run.

Serves the benchmark pages on 127.0.0.1 and runs Tarnwick, a bare WebKitGTK
window (the engine alone: the floor Tarnwick is held to), `surf URL` and
`chromium --app=URL` in turn, interleaved round by round, under Xvfb with
openbox, every process pinned to the same few cores. Each program gets a page
of the same size in device pixels; the page itself reports its size and the
frames it drew, read from the window's caption.

Per launch it measures from outside: the time until the window is mapped and
until the caption shows the page is ready; PSS and own physical pages of the
whole process tree (the median of a few readings); and, over one interval,
the CPU of the tree and of the X server while the page animates (or,
minimised, while it only keeps its timers), with the frame or tick rate the
page saw and the CPU that each frame cost. For Tarnwick alone also
Ctrl+F1 to the prompt and memory after 50 navigations and 2,000 title
changes. Writes every figure with Tarnwick's ratio to each peer per round.

Flash: the pages without Flash content (the canvas, WebGL and DOM pages
and the demo game) also run `no-ruffle`, the same binary with no Ruffle
installed beside it, so no Flash plugin and no Flash detector in its pages:
what the detector costs a page that never shows Flash. A Flash page (a
movie the benchmark writes, drawn by the program's Ruffle) gives its CPU
and the movie's frame rate.
"""

import argparse
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
from desktop import PROMPT_CAPTION, Desktop, PageServer, TemporaryHome, command_line, wait_until  # noqa: E402
import process_tree  # noqa: E402
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e", "linux"))
import swf  # noqa: E402

# Room for a 1920 × 1080 page with its window's frame.
SCREEN = (2560, 1600)
# openbox's frame around a client: left, right, top, bottom.
FRAME = (1, 1, 20, 5)
# How much taller than its page chromium's --window-size makes an app window.
CHROMIUM_APP_FRAME = 56
# What demo/index.html's onload puts into its title.
DEMO_READY = "第 1 关"
GL_LIBRARIES = ("/dri/", "libLLVM")
# A page that makes and drops elements every frame holds more or less memory
# as the engine's garbage collector comes and goes: memory is read a few
# times, a second apart, and each launch gives the median of its readings.
MEMORY_SAMPLES = 5
MEMORY_SAMPLE_INTERVAL = 1.0


def log(*args):
    print(*args, file=sys.stderr, flush=True)


# --- what is measured ---------------------------------------------------------

class Scenario:
    """One page at one size, animating or minimised; `memory` says whether
    the tree's memory is measured there."""

    def __init__(self, key, label, page, size, ready, minimised=False, rate="frames", memory=False):
        self.key, self.label, self.page, self.size = key, label, page, size
        self.ready, self.minimised, self.rate, self.memory = ready, minimised, rate, memory


SCENARIOS = [
    Scenario("canvas", "canvas page, 800 × 600, animating", "bench/pages/canvas.html", (800, 600), "ready",
             memory=True),
    Scenario("canvas-1080", "canvas page, 1920 × 1080, animating", "bench/pages/canvas.html",
             (1920, 1080), "ready"),
    Scenario("webgl", "WebGL page, 800 × 600, animating", "bench/pages/webgl.html", (800, 600), "ready"),
    # A game drawn with the DOM: 300 elements made and 100 image sources
    # swapped every frame, where a watcher of the page's changes would cost.
    Scenario("dom", "DOM page, 800 × 600, 300 elements made and 100 images swapped a frame",
             "bench/pages/dom.html", (800, 600), "ready", memory=True),
    # A page without Flash content and without animation.
    Scenario("demo", "demo game, 800 × 600", "demo/", (800, 600), DEMO_READY, rate=None, memory=True),
    # A Flash game: the movie drawn by the program's Ruffle.
    Scenario("flash", "Flash page, 800 × 600, the movie animating", "bench/pages/flash.html", (800, 600),
             "ready", memory=True),
    Scenario("demo-min", "demo game, 800 × 600, minimised", "demo/", (800, 600), DEMO_READY,
             minimised=True, rate=None),
    Scenario("timers-min", "timers only (10 ms interval), 800 × 600, minimised",
             "bench/pages/timers.html", (800, 600), "ready", minimised=True, rate="ticks"),
]


# The pages on which the program without Ruffle (`no-ruffle`) is set beside
# the program: what the Flash plugin and detector cost where there is no Flash.
WITHOUT_FLASH = ("canvas", "webgl", "dom", "demo")


def flash_movie():
    """The Flash page's movie: 60 frames a second, a rectangle that crosses
    the 800 × 600 stage in one second, a call to the page on every frame."""
    frames = [[swf.define_rectangle(1, 0xE02020, 80, 80, 0, 0), swf.place(1, 1)]]
    frames += [[] for _ in range(59)]
    for index, frame in enumerate(frames):
        frame += [swf.move(1, index * 12, 260 + (index % 20) * 2),
                  swf.do_action(swf.get_url("javascript:movieFrame()"))]
    return swf.movie(frames, 800, 600, background=0x0B1730, frame_rate=60)


def serve_movie(server, path, movie):
    def answer(handler):
        handler.send_response(200)
        handler.send_header("Content-Type", "application/x-shockwave-flash")
        handler.send_header("Content-Length", str(len(movie)))
        handler.end_headers()
        handler.wfile.write(movie)
    server.routes[path] = answer


# --- the desktop -------------------------------------------------------------

class BenchDesktop:
    """The shared desktop with a session bus, as a player's desktop has, for
    every program of the run; the X server's pid for its share of the CPU."""

    def __init__(self):
        self.desktop = Desktop(screen=SCREEN)
        self.x_server_pid = next(pid for pid in self.desktop.left_processes()
                                 if command_line(pid).startswith("Xvfb"))
        self.bus = self.desktop.spawn(["dbus-daemon", "--session", "--nofork", "--print-address"],
                                      stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.env = dict(self.desktop.env, DBUS_SESSION_BUS_ADDRESS=self.bus.stdout.readline().strip())

    def close(self):
        self.desktop.shut_down()
        self.desktop.check_no_process_left()


def caption(display, window):
    return display.desktop.caption(window)


def page_counter(text, name):
    """(count, page ms, page size) from a caption such as "frames N ms T WxH"."""
    match = re.search(name + r" (\d+) ms (\d+)(?: (\d+x\d+))?", text)
    if not match:
        return None
    return int(match.group(1)), int(match.group(2)), match.group(3)


# --- the programs -------------------------------------------------------------

class Program:
    """A program under test; `rendering` says how it was told to draw."""

    rendering = ""

    def __init__(self, name, display, xwatch, env=None):
        self.name, self.display, self.xwatch = name, display, xwatch
        self.extra_env = env or {}

    def command(self, url, size):
        raise NotImplementedError

    def prepare(self, url, size, env):
        pass

    def start(self, url, size, title):
        self.home = TemporaryHome(f"bench-{self.name}-")
        env = dict(self.display.env, **self.home.env, **self.extra_env)
        self.prepare(url, size, env)
        # xwatch starts the program in its own session, which stop() ends.
        self.watch = self.display.desktop.spawn([self.xwatch, "launch", title, "--"] + self.command(url, size),
                                                env=env, stdout=subprocess.PIPE, text=True,
                                                stderr=subprocess.DEVNULL)
        out, _ = self.watch.communicate(timeout=90)
        values = dict(line.split() for line in out.splitlines() if line.strip())
        self.pid = int(values["pid"])
        if self.watch.returncode != 0:
            self.stop()
            raise RuntimeError(f"{self.name}: the page title never showed ({out.strip()})")
        self.window = int(values["window"])
        return float(values["mapped"]), float(values["ready"])

    def stop(self):
        """Ends every process the program started. The desktop ends what
        carries its mark; chromium rewrites its processes' environment, and
        its crash handlers leave the session, so what is left of the
        session, or names the program's home, is ended here."""
        self.display.desktop.stop(self.watch)
        for number in (signal.SIGTERM, signal.SIGKILL):
            left = process_tree.left_over(self.watch.pid, str(self.home.path))
            for pid in left:
                try:
                    os.kill(pid, number)
                except ProcessLookupError:
                    pass
            deadline = time.monotonic() + 5
            while left and time.monotonic() < deadline:
                time.sleep(0.05)
                left = process_tree.left_over(self.watch.pid, str(self.home.path))
            if not left:
                break
        self.home.remove()


class Tarnwick(Program):
    rendering = ("its own choice: no GPU here, so policy never (software painting, "
                 "no compositing)")

    def __init__(self, display, xwatch, binary, name="tarnwick", env=None, render_node=False):
        super().__init__(name, display, xwatch, env)
        self.binary, self.render_node = binary, render_node
        if render_node:
            self.rendering = ("its own choice on a machine with a GPU render node but only "
                              "software OpenGL (simulated: bench/with_render_node)")
        if env:
            self.rendering += "; with " + " ".join(f"{k}={v}" for k, v in env.items())

    def prepare(self, url, size, env):
        folder = os.path.join(env["XDG_CONFIG_HOME"], "tarnwick")
        os.makedirs(folder)
        # 宽度 and 高度 are the outer rectangle: the frame around the page is added.
        # (The settings file is written here as Windows writes it.)
        lines = ["[Tarnwick]", f"宽度={size[0] + FRAME[0] + FRAME[1]}",
                 f"高度={size[1] + FRAME[2] + FRAME[3]}", f"地址={url}"]
        with open(os.path.join(folder, "trnwk.dll"), "wb") as f:
            f.write(("\r\n".join(lines) + "\r\n").encode("gbk"))

    def command(self, url, size):
        return ([os.path.join(HERE, "with_render_node")] if self.render_node else []) + [self.binary]


class Bare(Program):
    def __init__(self, display, xwatch, binary, policy="never", name=None, env=None):
        name = name or ("bare" if policy == "never" else f"bare-{policy}")
        super().__init__(name, display, xwatch, env)
        self.binary, self.policy = binary, policy
        self.rendering = f"hardware-acceleration policy {policy}, nothing else set"
        if env:
            self.rendering += "; with " + " ".join(f"{k}={v}" for k, v in env.items())

    def command(self, url, size):
        return [self.binary, self.policy, str(size[0]), str(size[1]), url]


class Surf(Program):
    rendering = "WebKitGTK defaults (acceleration policy on demand: GL compositing, here llvmpipe)"

    def __init__(self, display, xwatch):
        super().__init__("surf", display, xwatch)

    def command(self, url, size):
        return ["surf", url]


class Chromium(Program):
    rendering = "--disable-gpu (software compositing; no WebGL without a GPU)"

    def __init__(self, display, xwatch):
        super().__init__("chromium", display, xwatch)

    def command(self, url, size):
        flags = ["--disable-gpu", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--password-store=basic",
                 f"--user-data-dir={self.home.path / 'chromium'}",
                 # The outer size that gives an app window's page this size.
                 f"--window-size={size[0]},{size[1] + CHROMIUM_APP_FRAME}",
                 f"--app={url}"]
        if os.geteuid() == 0:
            flags.insert(0, "--no-sandbox")
        return ["chromium"] + flags


# --- one launch ---------------------------------------------------------------

def iconify(display, window):
    display.desktop.run("xdotool", "windowminimize", str(window), check=True)
    wait_until(lambda: display.desktop.is_iconic(window), "the window to be minimised")


def measure(program, scenario, server, settle, seconds):
    """Starts the program on the scenario's page and measures it; stops it."""
    mapped, ready = program.start(server.url(scenario.page), scenario.size, scenario.ready)
    figures = {"mapped": mapped, "ready": ready}
    try:
        time.sleep(settle)
        if scenario.memory:
            samples = []
            for index in range(MEMORY_SAMPLES):
                if index:
                    time.sleep(MEMORY_SAMPLE_INTERVAL)
                samples.append((process_tree.pss_mb(program.pid), process_tree.own_mb(program.pid)))
            figures["pss"] = statistics.median(pss for pss, _ in samples)
            figures["own"] = statistics.median(own for _, own in samples)
        if scenario.key == "canvas":
            figures["gl"] = process_tree.mapped_files(program.pid, GL_LIBRARIES)
        if scenario.minimised:
            iconify(program.display, program.window)
            time.sleep(1.0)
        pids = process_tree.tree(program.pid)
        start_caption = caption(program.display, program.window)
        server_before = process_tree.cpu_ticks([program.display.x_server_pid])
        before = process_tree.cpu_ticks(pids)
        began = time.monotonic()
        time.sleep(seconds)
        after = process_tree.cpu_ticks(process_tree.tree(program.pid))
        server_after = process_tree.cpu_ticks([program.display.x_server_pid])
        elapsed = time.monotonic() - began
        end_caption = caption(program.display, program.window)
        figures["tree"] = 100 * process_tree.used_seconds(before, after) / elapsed
        figures["x"] = 100 * process_tree.used_seconds(server_before, server_after) / elapsed
        figures["cpu"] = figures["tree"] + figures["x"]
        if scenario.rate:
            first, last = page_counter(start_caption, scenario.rate), page_counter(end_caption, scenario.rate)
            if first and last and last[1] > first[1]:
                figures["rate"] = 1000 * (last[0] - first[0]) / (last[1] - first[1])
                figures["size"] = last[2]
                if scenario.rate == "frames" and figures["rate"] > 0:
                    # Where the page cannot keep its frame rate, the CPU it
                    # gets says less than what each frame costs.
                    figures["per_frame"] = 10 * figures["cpu"] / figures["rate"]
            else:
                figures["rate"] = 0.0
                figures["size"] = "no WebGL" if "no webgl" in end_caption else "drew nothing"
        if scenario.key == "canvas" and isinstance(program, Tarnwick):
            figures["prompt"] = hotkey_ms(program)
            figures["enter request"], figures["enter frame"] = enter_ms(program, server)
    finally:
        program.stop()
    return figures


def hotkey_ms(program):
    """Ctrl+F1 at the keyboard; the milliseconds from F1 to the prompt mapped."""
    desktop = program.display.desktop
    watch = desktop.spawn([program.xwatch, "prompt", PROMPT_CAPTION], stdout=subprocess.PIPE, text=True)
    assert watch.stdout.readline().strip() == "listening"
    desktop.key("ctrl+F1", window=program.window)
    out, _ = watch.communicate(timeout=30)
    prompt = desktop.wait_window(PROMPT_CAPTION, visible=True)
    desktop.key("Escape", window=prompt)
    wait_until(lambda: not desktop.windows(PROMPT_CAPTION, visible=True), "the prompt to close")
    return float(out.split()[1])


# How many addresses each round confirms with Enter.
ENTER_PRESSES = 5


def enter_ms(program, server):
    """Ctrl+F1, an address, Enter, ENTER_PRESSES times: for each, the
    milliseconds from Enter at the keyboard to the page server's request of
    the address, and to the new page's first animation frame (its title in
    the caption)."""
    desktop = program.display.desktop
    times = {}

    def answer(handler):
        times.setdefault(handler.path, time.monotonic() * 1000)
        page = open(os.path.join(HERE, "pages", "first-frame.html"), "rb").read()
        handler.send_response(200)
        handler.send_header("Content-Type", "text/html")
        handler.send_header("Content-Length", str(len(page)))
        handler.end_headers()
        handler.wfile.write(page)
    server.routes["/bench/enter"] = answer
    request, frame = [], []
    for press in range(ENTER_PRESSES):
        tag = f"{time.monotonic_ns()}-{press}"
        desktop.key("ctrl+F1", window=program.window)
        prompt = desktop.wait_window(PROMPT_CAPTION, visible=True)
        desktop.type(server.url(f"bench/enter?tag={tag}"), window=prompt, delay_ms=2)
        watch = desktop.spawn([program.xwatch, "enter", str(program.window), f"first frame {tag}"],
                              stdout=subprocess.PIPE, text=True)
        assert watch.stdout.readline().strip() == "listening"
        desktop.key("Return")
        out, _ = watch.communicate(timeout=30)
        values = dict(line.split() for line in out.splitlines() if line.strip())
        requested = times.get(f"/bench/enter?tag={tag}")
        if watch.returncode != 0 or requested is None:
            raise RuntimeError(f"Enter in the prompt loaded nothing ({out.strip()})")
        request.append(requested - float(values["enter"]))
        frame.append(float(values["title"]))
    del server.routes["/bench/enter"]
    return request, frame


def navigate(program, url, title):
    """Ctrl+F1, the address, Enter; waits until the caption shows `title`."""
    desktop = program.display.desktop
    desktop.key("ctrl+F1", window=program.window)
    prompt = desktop.wait_window(PROMPT_CAPTION, visible=True)
    desktop.type(url, window=prompt, delay_ms=2)
    desktop.key("Return", window=prompt)
    wait_until(lambda: title in desktop.caption(program.window), f"the caption to show {title}")


def long_run(program, server, settle):
    """Own pages and PSS after the first page and after 50 navigations."""
    program.start(server.url("demo/"), (800, 600), DEMO_READY)
    try:
        time.sleep(settle)
        first = (process_tree.own_mb(program.pid), process_tree.pss_mb(program.pid))
        for i in range(50):
            if i % 2 == 0:
                navigate(program, server.url(f"bench/pages/titles.html?count=80&tag={i}"), f"done {i}")
            else:
                navigate(program, server.url(f"demo/?visit={i}"), DEMO_READY)
        time.sleep(settle)
        return first, (process_tree.own_mb(program.pid), process_tree.pss_mb(program.pid))
    finally:
        program.stop()


# --- the report ---------------------------------------------------------------

def spread(values, digits=0, unit=""):
    values = [v for v in values if v is not None]
    if not values:
        return "—"
    fmt = f"{{:.{digits}f}}"
    text = fmt.format(statistics.median(values)) + unit
    if len(values) > 1:
        text += f" ({fmt.format(min(values))}–{fmt.format(max(values))})"
    return text


ROWS = [("window mapped, ms", "mapped", 0), ("page ready, ms", "ready", 0),
        ("PSS of the tree, MB", "pss", 0), ("own pages of the tree, MB", "own", 0),
        ("CPU, tree + X server, %", "cpu", 1), ("CPU, tree, %", "tree", 1),
        ("CPU, X server, %", "x", 1), ("rate in the page, /s", "rate", 1),
        ("CPU per frame drawn, tree + X server, ms", "per_frame", 2)]


def report(args, scenarios, names, results, programs, extras, conditions):
    subject = names[0]
    peers = names[1:]
    lines = [f"# Benchmark: {', '.join(names)}", "",
             f"{args.rounds} interleaved rounds in one run (each round runs every program "
             f"on every page, in an order that turns each round). {conditions}", "",
             "Every figure is the median (min–max) over the rounds; a ratio is "
             f"{subject}'s figure over the peer's in the same round, median (min–max) of "
             "those per-round ratios. CPU is the program's whole process tree plus the X "
             "server over the same interval, in % of one core; the rate is what the page "
             "itself counted over that interval (frames, or 10 ms timer ticks). surf, which "
             "composites with OpenGL in software and takes every core it is given, and the "
             "program on a simulated render node run on the 800 × 600 canvas page only; the "
             "minimised pages run Tarnwick beside chromium.", ""]
    for scenario in scenarios:
        data = results[scenario.key]
        run = [n for n in names if data[n]]
        if not run:
            continue
        rows = [r for r in ROWS if any(f.get(r[1]) is not None for n in run for f in data[n])]
        ratio_peers = [p for p in peers if p in run]
        columns = ["measure"] + run + [f"{subject}/{p}" for p in ratio_peers]
        lines += [f"## {scenario.label}", "",
                  "| " + " | ".join(columns) + " |",
                  "|---" * len(columns) + "|"]
        for label, key, digits in rows:
            cells = [spread([f.get(key) for f in data[n]], digits) for n in run]
            for peer in ratio_peers:
                # A peer that drew no frames has no cost to compare with.
                ratios = [t[key] / p[key] for t, p in zip(data[subject], data[peer])
                          if t.get(key) is not None and p.get(key) and p.get("rate") != 0.0]
                cells.append(spread(ratios, 2))
            lines.append(f"| {label} | " + " | ".join(cells) + " |")
        sizes = {n: sorted({f.get("size") for f in data[n] if f.get("size")}) for n in run}
        if any(sizes.values()):
            lines.append("| page size seen by the page | " +
                         " | ".join(", ".join(sizes[n]) or "—" for n in run) + " |" +
                         " |" * len(ratio_peers))
        lines.append("")
    lines += ["## How each program drew", "",
              "| program | rendering it was given | processes mapping a Mesa driver / LLVM (canvas page) |",
              "|---|---|---|"]
    for n in names:
        gl = [f["gl"] for f in results["canvas"][n] if "gl" in f] if "canvas" in results else []
        mapped = (f"{gl[-1]['/dri/']} / {gl[-1]['libLLVM']}" if gl else "—")
        lines.append(f"| {n} | {programs[n].rendering} | {mapped} |")
    lines.append("")
    if extras:
        lines += [f"## {subject} alone", "", "| measure | value |", "|---|---|"] + extras + [""]
    return "\n".join(lines)


def conditions_text(cores):
    def version(command):
        try:
            return subprocess.run(command, capture_output=True, text=True).stdout.strip().splitlines()[0]
        except (OSError, IndexError):
            return "?"
    webkit = version(["pkg-config", "--modversion", "webkit2gtk-4.1"])
    return (f"Xvfb {SCREEN[0]}×{SCREEN[1]}×24 with openbox, pages served on 127.0.0.1; every "
            f"process of the run (X server, window manager, programs) pinned with "
            f"sched_setaffinity to cores {cores} of {os.cpu_count()}, while other work ran on "
            f"the other cores; load average at the start {os.getloadavg()[0]:.1f}. "
            f"WebKitGTK {webkit}, {version(['chromium', '--version'])}.")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tarnwick", required=True)
    parser.add_argument("--bare", required=True, help="the bare WebKitGTK window")
    parser.add_argument("--before", help="another build of tarnwick, run as the program `before`")
    parser.add_argument("--exe", help="tarnwick.exe, for its size")
    parser.add_argument("--xwatch", required=True)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--settle", type=float, default=4.0, help="seconds after ready")
    parser.add_argument("--seconds", type=float, default=8.0, help="seconds of CPU measured")
    parser.add_argument("--cores", default="11-14", help="the cores the whole run is pinned to")
    parser.add_argument("--programs", default="tarnwick,bare,surf,chromium,tarnwick-render-node,no-ruffle",
                        help="the first is the subject; also bare-on-demand or NAME for a --variant")
    parser.add_argument("--variant", action="append", default=[],
                        help="NAME:BASE:VAR=VALUE,...: program BASE (tarnwick, before, bare, "
                             "bare-on-demand, or the path of another tarnwick build) with these "
                             "environment variables")
    parser.add_argument("--scenarios", default=",".join(s.key for s in SCENARIOS))
    parser.add_argument("--no-long-run", action="store_true")
    parser.add_argument("--output", default=os.path.join(HERE, "results.md"))
    args = parser.parse_args()

    cores = set()
    for part in args.cores.split(","):
        low, _, high = part.partition("-")
        cores.update(range(int(low), int(high or low) + 1))
    os.sched_setaffinity(0, cores)
    conditions = conditions_text(args.cores)

    display = BenchDesktop()
    server = PageServer(ROOT)
    serve_movie(server, "/bench/pages/flash.swf", flash_movie())
    # The same program with no Ruffle beside it, so no Flash detector in any
    # page: a copy of the binary in a folder of its own.
    without_ruffle = TemporaryHome("bench-no-ruffle-")
    no_ruffle_binary = os.path.join(without_ruffle.path, "tarnwick")
    shutil.copy2(args.tarnwick, no_ruffle_binary)
    programs = {"tarnwick": Tarnwick(display, args.xwatch, args.tarnwick),
                "bare": Bare(display, args.xwatch, args.bare),
                "bare-on-demand": Bare(display, args.xwatch, args.bare, "on-demand"),
                "surf": Surf(display, args.xwatch),
                "chromium": Chromium(display, args.xwatch)}
    programs["no-ruffle"] = Tarnwick(display, args.xwatch, no_ruffle_binary, "no-ruffle")
    programs["no-ruffle"].rendering = "as tarnwick, with no Ruffle installed beside it (no Flash detector)"
    programs["tarnwick-render-node"] = Tarnwick(display, args.xwatch, args.tarnwick, "tarnwick-render-node",
                                                render_node=True)
    if args.before:
        programs["before"] = Tarnwick(display, args.xwatch, args.before, "before")
        programs["before-render-node"] = Tarnwick(display, args.xwatch, args.before, "before-render-node",
                                                  render_node=True)
    for variant in args.variant:
        name, base, assignments = variant.split(":", 2)
        env = dict(a.split("=", 1) for a in assignments.split(",") if a)
        if base.startswith("/"):
            programs[name] = Tarnwick(display, args.xwatch, base, name, env)
        elif base in ("tarnwick", "before"):
            programs[name] = Tarnwick(display, args.xwatch, programs[base].binary, name, env)
        else:
            policy = programs[base].policy
            programs[name] = Bare(display, args.xwatch, args.bare, policy, name, env)
    names = args.programs.split(",")
    scenarios = [s for s in SCENARIOS if s.key in args.scenarios.split(",")]
    # surf draws with GL compositing in software and takes every core it is
    # given: it is measured on the 800 × 600 canvas page only, as are the
    # programs on a simulated render node. Minimised, Tarnwick is set beside
    # chromium.
    # The Flash page plays only with the program's Ruffle; the program
    # without it is set beside the program on the 800 × 600 pages without
    # Flash (what the Flash detector costs).
    def runs_on(name, scenario):
        if name == "surf" or name.endswith("render-node"):
            return scenario.key == "canvas"
        if name == "no-ruffle":
            return scenario.key in WITHOUT_FLASH
        if scenario.key == "flash":
            return name == names[0]
        return not scenario.minimised or name in (names[0], "chromium")
    runs = {s.key: [n for n in names if runs_on(n, s)] for s in scenarios}
    results = {s.key: {n: [] for n in names} for s in scenarios}
    extras = []
    try:
        for round_ in range(args.rounds):
            for scenario in scenarios:
                order = runs[scenario.key]
                turn = round_ % len(order)
                for name in order[turn:] + order[:turn]:
                    figures = measure(programs[name], scenario, server, args.settle, args.seconds)
                    results[scenario.key][name].append(figures)
                    log(f"round {round_ + 1} {scenario.key} {name}: " + ", ".join(
                        f"{k} {v:.1f}" if isinstance(v, float) else f"{k} {v}" for k, v in figures.items()))
        prompts = [f["prompt"] for f in results.get("canvas", {}).get(names[0], []) if "prompt" in f]
        if prompts:
            extras.append(f"| Ctrl+F1 to the prompt mapped, ms | {spread(prompts, 0)} |")
        for key, label in (("enter request", "Enter in the prompt to the page server's request"),
                           ("enter frame", "Enter in the prompt to the new page's first frame")):
            values = [v for f in results.get("canvas", {}).get(names[0], []) for v in f.get(key, [])]
            if values:
                extras.append(f"| {label}, ms ({len(values)} presses) | {spread(values, 0)} |")
        if not args.no_long_run and isinstance(programs[names[0]], Tarnwick):
            (own1, pss1), (own2, pss2) = long_run(programs[names[0]], server, args.settle)
            log(f"long run: own {own1:.0f} → {own2:.0f} MB, PSS {pss1:.0f} → {pss2:.0f} MB")
            extras += [f"| own pages after the first page (demo), MB | {own1:.0f} (PSS {pss1:.0f}) |",
                       f"| own pages after 50 navigations and 2,000 title changes, MB | "
                       f"{own2:.0f} ({100 * (own2 - own1) / own1:+.1f} %; PSS {pss2:.0f}, "
                       f"{100 * (pss2 - pss1) / pss1:+.1f} %) |"]
    finally:
        server.close()
        display.close()
        without_ruffle.remove()

    extras.append(f"| size of `tarnwick` | {os.path.getsize(args.tarnwick) / 1024:.0f} KiB |")
    if args.exe and os.path.exists(args.exe):
        extras.append(f"| size of `tarnwick.exe` | {os.path.getsize(args.exe) / 1024:.0f} KiB |")
    text = report(args, scenarios, names, results, programs, extras, conditions) + "\n"
    print(text)
    with open(args.output, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
