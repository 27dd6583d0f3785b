"""A small WebDriver client over the standard library: enough to drive Debian's chromium through
chromedriver (open a page, run a script, send touches, take a screenshot)."""
import base64
import json
import os
import shutil
import socket
import subprocess
import tempfile
import time
import urllib.error
import urllib.request


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class WebDriverError(RuntimeError):
    pass


class Browser:
    """Headless chromium with a profile of its own (deleted on close), WebGL 2 on its software
    rasteriser, a phone-sized window."""

    def __init__(self, width=360, height=800, profile=None):
        self.port = free_port()
        self.driver = subprocess.Popen(
            ["/usr/bin/chromedriver", f"--port={self.port}"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.base = f"http://127.0.0.1:{self.port}"
        self.own_profile = profile is None
        self.profile = profile or tempfile.mkdtemp(prefix="tarnwick-web-profile-")
        self._wait_for_driver()
        arguments = ["--headless=new", "--no-sandbox", "--use-angle=swiftshader",
                     "--enable-unsafe-swiftshader", "--autoplay-policy=no-user-gesture-required",
                     f"--window-size={width},{height}", f"--user-data-dir={self.profile}",
                     "--disable-gpu-sandbox", "--no-first-run", "--disable-background-timer-throttling",
                     "--disable-renderer-backgrounding", "--disable-backgrounding-occluded-windows"]
        capabilities = {"capabilities": {"alwaysMatch": {
            "browserName": "chrome",
            "goog:chromeOptions": {"binary": "/usr/bin/chromium", "args": arguments},
        }}}
        self.session = self._call("POST", "/session", capabilities)["sessionId"]

    def _wait_for_driver(self):
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            try:
                urllib.request.urlopen(self.base + "/status", timeout=1).read()
                return
            except (urllib.error.URLError, ConnectionError):
                time.sleep(0.1)
        raise WebDriverError("chromedriver did not start")

    def _call(self, method, path, body=None):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=300) as response:
                answer = json.loads(response.read())
        except urllib.error.HTTPError as error:
            answer = json.loads(error.read() or b"{}")
            raise WebDriverError(f"{method} {path}: {answer.get('value', answer)}") from None
        return answer.get("value")

    def _session(self, method, path, body=None):
        return self._call(method, f"/session/{self.session}{path}", body)

    def open(self, url):
        self._session("POST", "/url", {"url": url})

    def run(self, script, *args):
        """Runs `script` as a function body in the page and returns what it returns."""
        return self._session("POST", "/execute/sync", {"script": script, "args": list(args)})

    def wait_for(self, expression, timeout, poll=0.25):
        """Polls a JavaScript expression until it is truthy; returns its value."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.run(f"return ({expression});")
            if value:
                return value
            if time.monotonic() > deadline:
                raise TimeoutError(f"still false after {timeout} s: {expression}")
            time.sleep(poll)

    def before_each_page(self, script):
        """Runs `script` in every page before the page's own scripts (chromedriver's DevTools door)."""
        self._session("POST", "/goog/cdp/execute",
                      {"cmd": "Page.addScriptToEvaluateOnNewDocument", "params": {"source": script}})

    def screenshot_png(self):
        return base64.b64decode(self._session("GET", "/screenshot"))

    def touch(self, x, y, hold_ms):
        """One finger down at (x, y) CSS pixels of the viewport, held, then lifted."""
        actions = {"actions": [{
            "type": "pointer", "id": "finger", "parameters": {"pointerType": "touch"},
            "actions": [
                {"type": "pointerMove", "duration": 0, "x": int(x), "y": int(y), "origin": "viewport"},
                {"type": "pointerDown", "button": 0},
                {"type": "pause", "duration": int(hold_ms)},
                {"type": "pointerUp", "button": 0},
            ]}]}
        self._session("POST", "/actions", actions)

    def close(self):
        try:
            self._call("DELETE", f"/session/{self.session}")
        except (WebDriverError, urllib.error.URLError, ConnectionError):
            pass
        self.driver.terminate()
        self.driver.wait(timeout=10)
        if self.own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)


class PageServer:
    """The page's folder served on a free port of 127.0.0.1 by Tools/WebServe/serve.py."""

    def __init__(self, folder):
        serve = os.path.join(os.path.dirname(__file__), "..", "..", "Tools", "WebServe", "serve.py")
        self.process = subprocess.Popen(["/usr/bin/python3", serve, folder, "--port", "0", "--quiet"],
                                        stdout=subprocess.PIPE, text=True)
        self.url = self.process.stdout.readline().strip()
        if not self.url.startswith("http://"):
            raise RuntimeError("the page server did not start")

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=10)
