#!/usr/bin/python3
"""The web page's three goals, measured side by side in one run:

  - download size: each file of the page, raw and gzip-compressed, and the whole;
  - navigation to the first drawn frame in headless chromium, against a bare WebGL 2 page that clears
    one frame, loads interleaved in the same browser;
  - frame CPU of the wasm build while the bot plays, against the native headless build on the same
    level and seed (the "ms of work a frame" both builds log at the end of a run), on the page's first
    visit and on later visits of the same browser.

    web_bench.py PAGE_FOLDER NATIVE_TARNWICK [--loads N] [--levels N] [--visits N] [--paced]

With --paced, both builds hold the frame rate at 60 a second (--fps-cap 60, the page on its animation
frames), as a player's frames come, instead of running the frames back to back.
"""
import argparse
import gzip
import os
import re
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "Tests", "Web"))
from webdriver import Browser, PageServer  # noqa: E402

FRAME_WORK = re.compile(r"(\d+) frames, ([0-9.]+) ms of work a frame \(([0-9.]+) ms the first, ([0-9.]+) ms each")
LEVEL_WORK = re.compile(r"\] (\w+): (\d+) frames, ([0-9.]+) ms of work a frame")


PACED_FRAME_RATE = 60


def bot_run(levels, paced):
    pacing = ["--fps-cap", str(PACED_FRAME_RATE)] if paced else []
    return ["--headless", "--autoplay", "--levels", str(levels), "--seed", "1", *pacing]


def sizes(page):
    total_raw = total_gzip = 0
    print("file                      raw bytes   gzip bytes")
    for name in sorted(os.listdir(page)):
        path = os.path.join(page, name)
        if not os.path.isfile(path):
            continue
        raw = os.path.getsize(path)
        packed = len(gzip.compress(open(path, "rb").read(), 9))
        total_raw += raw
        total_gzip += packed
        print(f"{name:<24} {raw:>11} {packed:>12}")
    print(f"{'the whole page':<24} {total_raw:>11} {total_gzip:>12}   (goal: at most 5 MB gzip)")


def first_frames(page, loads):
    game = PageServer(page)
    bare = PageServer(os.path.dirname(os.path.abspath(__file__)))
    browser = Browser()
    game_ms, bare_ms = [], []
    try:
        for _ in range(loads):
            browser.open(bare.url + "bare-webgl2.html")
            bare_ms.append(browser.wait_for("window.firstFrameAt", 60, poll=0.05))
            browser.open(game.url + "index.html?frames=100000")
            game_ms.append(browser.wait_for("window.tarnwick && window.tarnwick.firstFrameAt", 120, poll=0.05))
    finally:
        browser.close()
        game.close()
        bare.close()
    game_median, bare_median = statistics.median(game_ms), statistics.median(bare_ms)
    print(f"navigation to first frame, median of {loads} interleaved loads: game {game_median:.0f} ms, "
          f"bare WebGL 2 page {bare_median:.0f} ms, ratio {game_median / bare_median:.2f} (goal: at most 3)")


class FrameWork:
    """The "ms of work a frame" line of one run: all frames, the first (the level load), the rest."""

    def __init__(self, log):
        match = FRAME_WORK.search(log)
        self.frames = int(match.group(1))
        self.all, self.first, self.after = (float(match.group(i)) for i in (2, 3, 4))
        # The level's name -> ms of work a frame, for each level the bot played.
        self.levels = {name: float(ms) for name, _, ms in LEVEL_WORK.findall(log)}

    def __str__(self):
        return f"{self.all:.3f} ms ({self.first:.1f} ms the first, {self.after:.3f} after it; {self.frames} frames)"


def median_work(runs):
    """The run whose whole-run figure is the median."""
    return sorted(runs, key=lambda run: run.all)[len(runs) // 2]


def native_work(native, levels, paced):
    with tempfile.TemporaryDirectory() as data:
        run = subprocess.run([native, *bot_run(levels, paced), "--data-dir", data], capture_output=True, text=True)
    log = run.stderr + run.stdout
    return FrameWork(log) if FRAME_WORK.search(log) else None


def frame_work(page, native, levels, visits, paced):
    # The first visit compiles the page's code as it runs; later visits of the same browser start from
    # the compiled code it kept. Each visit starts from empty storage, so each plays the same levels.
    # A native run goes before each visit: the machine's load weighs on both alike.
    natives = []
    game = PageServer(page)
    browser = Browser()
    visited = []
    try:
        for _ in range(visits):
            natives.append(native_work(native, levels, paced))
            pacing = f"&fps-cap={PACED_FRAME_RATE}" if paced else ""
            browser.open(game.url + f"index.html?headless=1&autoplay=1&levels={levels}&seed=1{pacing}")
            browser.wait_for("window.tarnwick && window.tarnwick.finished", 600, poll=0.5)
            log = "\n".join(browser.run("return window.tarnwick.log;"))
            if FRAME_WORK.search(log):
                visited.append(FrameWork(log))
            browser.run("return window.tarnwick.flushStorage().then(() => indexedDB.databases())"
                        ".then((all) => Promise.all(all.map((d) => new Promise((done) => {"
                        "const request = indexedDB.deleteDatabase(d.name);"
                        "request.onsuccess = request.onerror = request.onblocked = done; })))).then(() => 1);")
    finally:
        browser.close()
        game.close()
    natives = [run for run in natives if run]
    if len(natives) < visits or len(visited) < visits:
        print("frame work: a run logged no frame figures")
        return
    base = median_work(natives)
    print(f"frame work while the bot plays ({' '.join(bot_run(levels, paced))}), "
          f"ratios against the median of {len(natives)} native runs:")
    print(f"  native headless      {base}")
    rows = [("wasm, first visit", visited[0])]
    if visits > 1:
        rows.append((f"wasm, later visits ({visits - 1}, median)", median_work(visited[1:])))
    for name, work in rows:
        print(f"  {name:<20} {work}; ratio {work.all / base.all:.2f} in all, "
              f"{work.first / base.first:.2f} the first, {work.after / base.after:.2f} after it (goal: at most 2)")
    # Level by level (each level's frames from the end of the one before to its own clear); the levels'
    # figures are medians over the runs, each run's level taken alone.
    names = [name for name in base.levels if all(name in work.levels for _, work in rows)]
    if names:
        print(f"  {'level':<8} {'native ms':>10} " + " ".join(f"{name:>28}" for name, _ in rows))
        for level in names:
            native_ms = statistics.median(run.levels[level] for run in natives)
            cells = []
            for index, _ in enumerate(rows):
                runs = [visited[0]] if index == 0 else visited[1:]
                wasm_ms = statistics.median(run.levels[level] for run in runs)
                cells.append(f"{wasm_ms:.3f} ms = {wasm_ms / native_ms:.2f}x")
            print(f"  {level:<8} {native_ms:>10.3f} " + " ".join(f"{cell:>28}" for cell in cells))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("page")
    parser.add_argument("native")
    parser.add_argument("--loads", type=int, default=7)
    parser.add_argument("--levels", type=int, default=1, help="levels the bot plays in the frame-work runs")
    parser.add_argument("--visits", type=int, default=3, help="page visits of the frame-work runs, the first cold")
    parser.add_argument("--paced", action="store_true", help=f"frames at {PACED_FRAME_RATE} a second in both builds")
    args = parser.parse_args()
    sizes(args.page)
    first_frames(args.page, args.loads)
    frame_work(args.page, args.native, args.levels, args.visits, args.paced)


if __name__ == "__main__":
    main()
