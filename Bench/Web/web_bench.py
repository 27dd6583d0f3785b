#!/usr/bin/python3
"""The web page's three goals, measured side by side in one run:

  - download size: each file of the page, raw and gzip-compressed, and the whole;
  - navigation to the first drawn frame in headless chromium, against a bare WebGL 2 page that clears
    one frame, loads interleaved in the same browser;
  - frame CPU of the wasm build while the bot plays, against the native headless build on the same
    level and seed (the "ms of work a frame" both builds log at the end of a run).

    web_bench.py PAGE_FOLDER NATIVE_TARNWICK [--loads N]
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

FRAME_WORK = re.compile(r"(\d+) frames, ([0-9.]+) ms of work a frame")
BOT_RUN = ["--headless", "--autoplay", "--levels", "1", "--seed", "1"]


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


def frame_work(page, native):
    with tempfile.TemporaryDirectory() as data:
        run = subprocess.run([native, *BOT_RUN, "--data-dir", data], capture_output=True, text=True)
        native_match = FRAME_WORK.search(run.stderr + run.stdout)
    game = PageServer(page)
    browser = Browser()
    try:
        browser.open(game.url + "index.html?headless=1&autoplay=1&levels=1&seed=1")
        browser.wait_for("window.tarnwick && window.tarnwick.finished", 600, poll=1)
        log = "\n".join(browser.run("return window.tarnwick.log;"))
        wasm_match = FRAME_WORK.search(log)
    finally:
        browser.close()
        game.close()
    if not native_match or not wasm_match:
        print("frame work: a run logged no frame figures")
        return
    native_ms, wasm_ms = float(native_match.group(2)), float(wasm_match.group(2))
    print(f"frame work while the bot plays one level (--headless --autoplay --levels 1 --seed 1): "
          f"wasm {wasm_ms:.3f} ms over {wasm_match.group(1)} frames, native {native_ms:.3f} ms over "
          f"{native_match.group(1)} frames, ratio {wasm_ms / native_ms:.2f} (goal: at most 2)")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("page")
    parser.add_argument("native")
    parser.add_argument("--loads", type=int, default=7)
    args = parser.parse_args()
    sizes(args.page)
    first_frames(args.page, args.loads)
    frame_work(args.page, args.native)


if __name__ == "__main__":
    main()
