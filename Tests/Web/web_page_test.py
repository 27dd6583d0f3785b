#!/usr/bin/python3
"""The game's web page in a real browser: headless chromium (WebGL 2 on its software rasteriser)
loads the page from a local server, draws, plays, stores and takes touches.

    web_page_test.py PAGE_FOLDER [unittest arguments]
"""
import json
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from png import read_pixels  # noqa: E402
from webdriver import Browser, PageServer  # noqa: E402

PAGE = None
SERVER = None

STARTED = "window.tarnwick && window.tarnwick.log.some((line) => line.includes('SetReso'))"

# Cuts the packed Level1.json in half once the page's file system is up and before main runs.
BREAK_LEVEL_1 = """
Object.defineProperty(window, "Module", { configurable: true, get: () => undefined, set(page) {
  const start = page.onRuntimeInitialized;
  page.onRuntimeInitialized = () => {
    const path = "/content/game/Level1.json";
    const text = page.FS.readFile(path, { encoding: "utf8" });
    page.FS.writeFile(path, text.slice(0, text.length / 2));
    start();
  };
  Object.defineProperty(window, "Module", { value: page, writable: true, configurable: true });
} });
"""


def setUpModule():
    global SERVER
    SERVER = PageServer(PAGE)


def tearDownModule():
    SERVER.close()


def events_of(browser):
    return [json.loads(line) for line in browser.run("return window.tarnwick.dumpEvents();").splitlines()
            if line.startswith("{")]


def named(events, kind):
    return [event["name"] for event in events if event["kind"] == kind]


def groups(events):
    return {event["name"]: event["parameters"]["value"] for event in events
            if event["sdk"] == "analytics" and event["kind"] == "user_property"}


def distinct_share(before, after):
    """The share of pixels that differ between two screenshots of the same size."""
    width, height, first = read_pixels(before)
    _, _, second = read_pixels(after)
    changed = sum(1 for y in range(0, height, 2) for x in range(0, width, 2)
                  if sum(abs(a - b) for a, b in zip(first[y][x], second[y][x])) > 24)
    return changed / (((height + 1) // 2) * ((width + 1) // 2))


class WebPage(unittest.TestCase):
    def setUp(self):
        self.browser = Browser()

    def tearDown(self):
        self.browser.close()

    def test_the_first_frames_show_the_level(self):
        self.browser.open(SERVER.url + "index.html")
        self.browser.wait_for(STARTED, 60)
        self.browser.wait_for("window.tarnwick.log.length > 3", 30)
        drawn = self.browser.screenshot_png()
        self.browser.run("document.body.innerHTML = ''; document.body.style.background = '#000'; return 0;")
        empty = self.browser.screenshot_png()
        # The level fills the portrait frame: most of it differs from an empty black page.
        self.assertGreater(distinct_share(empty, drawn), 0.4)

    def test_the_bot_clears_two_levels_and_a_reload_goes_on_from_the_stored_level(self):
        browser = self.browser
        # The page's fixed-step run (no canvas): the bot plays frame for frame as in a native headless
        # run, however slowly a loaded machine renders.
        browser.open(SERVER.url + "index.html?headless=1&autoplay=1&levels=2&seed=1")
        browser.wait_for("window.tarnwick && window.tarnwick.finished", 400, poll=1)
        self.assertEqual(browser.run("return window.tarnwick.exitCode;"), 0)
        report = browser.run("return window.tarnwick.report();")
        self.assertEqual([level["cleared"] for level in report["levels"]], [True, True], report)
        first = events_of(browser)
        flow = [name for name in named(first, "event") if name.startswith(("qv_first", "level_"))]
        self.assertEqual(flow[:5], ["qv_first_open", "level_started", "level_finished", "level_started",
                                    "level_finished"])
        self.assertTrue(browser.run("return window.tarnwick.persistent;"), "IndexedDB keeps the data")
        stored_index_after_first_run = browser.run("return window.tarnwick.storedPreference('levelIndex');")
        browser.run("return window.tarnwick.flushStorage();")
        browser.wait_for("!window.tarnwick.syncing", 30)

        browser.open(SERVER.url + "index.html?headless=1&autoplay=1&levels=1&seed=2")
        browser.wait_for("window.tarnwick && window.tarnwick.finished", 300, poll=1)
        again = events_of(browser)
        self.assertGreater(len(again), len(first), "the events of both runs are in the stored file")
        second = again[len(first):]
        self.assertNotIn("qv_first_open", named(second, "event"), "a reload is no first open")
        self.assertEqual(groups(second), groups(first), "the same A/B groups after the reload")
        # The first run cleared levels 1 and 2 and stored index 2; the reload plays that level and
        # stores the next.
        report = browser.run("return window.tarnwick.report();")
        self.assertEqual(len(report["levels"]), 1)
        self.assertEqual(stored_index_after_first_run, "2")
        self.assertEqual(browser.run("return window.tarnwick.storedPreference('levelIndex');"), "3")

    def test_a_broken_level_file_is_logged_and_the_bot_plays_on_past_it(self):
        # The parse error is thrown deep in the level's load and caught in the game, as natively: the
        # run logs it, skips the level and stops on it only after the levels it was asked for.
        browser = self.browser
        browser.before_each_page(BREAK_LEVEL_1)
        browser.open(SERVER.url + "index.html?headless=1&autoplay=1&levels=2&seed=1")
        browser.wait_for("window.tarnwick && window.tarnwick.finished", 400, poll=1)
        log = browser.run("return window.tarnwick.log;")
        self.assertTrue(any("[critical] /content/game/Level1.json: invalid JSON" in line for line in log),
                        [line for line in log if "Level1" in line])
        report = browser.run("return window.tarnwick.report();")
        self.assertEqual([[level["name"], level["cleared"]] for level in report["levels"]],
                         [["Level0", True], ["Level2", True]], report)
        self.assertIn("Level1.json: invalid JSON", report.get("error", ""))
        self.assertEqual(browser.run("return window.tarnwick.exitCode;"), 1)

    def test_a_browser_without_indexeddb_plays_from_memory_and_says_so(self):
        browser = self.browser
        browser.before_each_page("Object.defineProperty(window, 'indexedDB', { get: () => undefined });")
        browser.open(SERVER.url + "index.html?headless=1&frames=120")
        browser.wait_for("window.tarnwick && window.tarnwick.finished", 120, poll=0.5)
        self.assertFalse(browser.run("return window.tarnwick.persistent;"))
        log = browser.run("return window.tarnwick.log;")
        self.assertTrue(any("[warning] Storage: this browser keeps no IndexedDB" in line for line in log), log[:20])
        self.assertEqual(browser.run("return window.tarnwick.exitCode;"), 0)

    def test_the_browser_decodes_the_sounds_to_pcm_before_the_game_starts(self):
        browser = self.browser
        # Looked at while the game runs: a finished run has let its sounds go.
        browser.open(SERVER.url + "index.html?headless=1&fps-cap=60")
        browser.wait_for("window.tarnwick && window.tarnwick.firstFrameAt", 120, poll=0.2)
        time.sleep(0.5)
        # Per file: its name, then what its header says and how loud its loudest sample is.
        sounds = browser.run("""
            const folder = "/content/generated/Sounds/";
            return Module.FS.readdir(folder).filter((name) => !name.startsWith(".")).map((name) => {
              const bytes = Module.FS.readFile(folder + name);
              const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
              if (!name.endsWith(".wav")) return [name];
              let loudest = 0;
              for (let at = 44; at + 1 < bytes.length; at += 2) {
                loudest = Math.max(loudest, Math.abs(view.getInt16(at, true)));
              }
              return [name, String.fromCharCode(...bytes.subarray(0, 4)), view.getUint16(20, true),
                      view.getUint16(34, true), view.getUint32(24, true),
                      view.getUint32(40, true) === bytes.length - 44, loudest];
            });""")
        names = [sound[0] for sound in sounds]
        self.assertIn("MusicLevels.wav", names)
        self.assertIn("HookThrow.wav", names)
        for sound in sounds:
            self.assertTrue(sound[0].endswith(".wav"), f"{sound[0]} was left for the game to decode")
            self.assertEqual(sound[1:6], ["RIFF", 1, 16, 44100, True], sound[0])
            self.assertGreater(sound[6], 1000, f"{sound[0]} is silent")
        # The music playing since the level started took the decoded audio the page kept as its
        # OpenAL buffer: handed over once, and the same sound as its WAV to within a 16-bit step.
        music = browser.run("""
            const wav = Module.FS.readFile("/content/generated/Sounds/MusicLevels.wav");
            const pcm = new Int16Array(wav.buffer.slice(wav.byteOffset + 44, wav.byteOffset + wav.byteLength));
            const uploads = Object.values(AL.buffers).filter((b) => b && b.audioBuf && b.audioBuf.length === pcm.length);
            if (uploads.length !== 1) return [uploads.length];
            const samples = uploads[0].audioBuf.getChannelData(0);
            let farthest = 0;
            for (let i = 0; i < pcm.length; ++i) farthest = Math.max(farthest, Math.abs(samples[i] - pcm[i] / 32768));
            const kept = Module.takeDecodedSound("/content/generated/Sounds/MusicLevels.wav");
            return [uploads.length, farthest * 32768, kept === undefined];""")
        self.assertEqual(music[0], 1, "the music's buffer")
        self.assertLessEqual(music[1], 1.5)
        self.assertTrue(music[2], "the page still keeps the music's decoded audio")
        log = browser.run("return window.tarnwick.log;")
        self.assertEqual([line for line in log if "[error]" in line], [])
        self.assertFalse(browser.run("return window.tarnwick.finished;"), "the run was looked at while it ran")

    def test_a_touch_throws_a_hook_and_lifting_the_finger_releases_it(self):
        browser = self.browser
        browser.open(SERVER.url + "index.html")
        browser.wait_for(STARTED, 60)
        browser.wait_for("window.tarnwick.log.length > 3", 30)
        width, height = browser.run("return [window.innerWidth, window.innerHeight];")
        browser.touch(width / 2, height * 0.45, hold_ms=900)
        browser.wait_for("window.tarnwick.log.some((line) => line.includes('Hook released'))", 30)
        log = browser.run("return window.tarnwick.log;")
        thrown = [i for i, line in enumerate(log) if "Hook thrown" in line]
        released = [i for i, line in enumerate(log) if "Hook released" in line]
        self.assertTrue(thrown, "the touch threw a hook")
        self.assertLess(thrown[0], released[0], "thrown first, released when the finger lifted")


if __name__ == "__main__":
    PAGE = os.path.abspath(sys.argv.pop(1))
    unittest.main()
