"""Headless Chromium driven through the DevTools protocol (python3-websocket), and a static file
server with no special response headers: the two halves of the web tests and the web benchmark."""

import base64
import functools
import signal
import http.server
import json
import os
import shutil
import socket
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket

CHROMIUM = "/usr/bin/chromium"
# Software WebGL without a GPU or display; a closed network: nothing that phones home.
CHROMIUM_FLAGS = ["--headless=new", "--no-sandbox", "--use-angle=swiftshader",
                  "--enable-unsafe-swiftshader", "--disable-background-networking",
                  "--disable-component-update", "--disable-sync", "--no-first-run",
                  "--disable-quic",
                  "--disable-default-apps", "--mute-audio", "--window-size=1024,768"]
START_TIMEOUT = 30.0  # s for Chromium to offer its DevTools endpoint
_open = {}  # process group of each Chromium still open: its own profile directory, if any


def kill_all():
    """Ends every Chromium still open with all its helper processes (a suite that gives up)."""
    for group, profile in list(_open.items()):
        try:
            os.killpg(group, signal.SIGKILL)
        except ProcessLookupError:
            pass
        if profile:
            shutil.rmtree(profile, ignore_errors=True)
        del _open[group]


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class SiteServer:
    """Python's own static server on 127.0.0.1 and a free port, in a thread of this process."""

    def __init__(self, site):
        handler = functools.partial(QuietHandler, directory=site)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Browser:
    """One Chromium with a fresh profile, and a DevTools session on its first page.

    Every console call and every uncaught exception of the page is collected from the moment the
    session starts."""

    def __init__(self, log_path, spawn=subprocess.Popen, profile=None, flags=()):
        self.profile = profile or tempfile.mkdtemp(prefix="quarnet-chromium-")
        self.own_profile = profile is None
        port = free_port()
        self.log = open(log_path, "wb")
        # A process group of its own, so that closing ends Chromium's helper processes too.
        self.process = spawn([CHROMIUM] + CHROMIUM_FLAGS + list(flags) +
                             ["--remote-debugging-port=%d" % port,
                              "--user-data-dir=%s" % self.profile, "about:blank"],
                             stdout=self.log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                             start_new_session=True)
        _open[self.process.pid] = self.profile if self.own_profile else None
        self.console = []  # (seconds since navigation, type, text)
        self.errors = []  # texts of uncaught exceptions
        self.navigated_at = time.monotonic()
        self.loaded = False
        self.next_id = 0
        self.socket = websocket.create_connection(self._page_socket(port), timeout=120,
                                                  suppress_origin=True)
        self.call("Runtime.enable")
        self.call("Page.enable")

    def _page_socket(self, port):
        deadline = time.monotonic() + START_TIMEOUT
        while True:
            try:
                with urllib.request.urlopen("http://127.0.0.1:%d/json" % port, timeout=2) as r:
                    for target in json.load(r):
                        if target.get("type") == "page":
                            return target["webSocketDebuggerUrl"]
            except OSError:
                pass
            if self.process.poll() is not None:
                raise RuntimeError("Chromium ended at start with status %d" %
                                   self.process.returncode)
            if time.monotonic() > deadline:
                raise RuntimeError("Chromium offered no DevTools page within %.0f s" %
                                   START_TIMEOUT)
            time.sleep(0.2)

    def close(self):
        try:
            self.socket.close()
        except Exception:
            pass
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                pass
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        _open.pop(self.process.pid, None)
        self.process.wait()
        self.log.close()
        if self.own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)

    # The protocol.

    def _handle_event(self, message):
        method = message.get("method")
        params = message.get("params", {})
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(arg.get("value", arg.get("description", "")))
                            for arg in params.get("args", []))
            self.console.append((time.monotonic() - self.navigated_at, params.get("type"), text))
        elif method == "Page.loadEventFired":
            self.loaded = True
        elif method == "Runtime.exceptionThrown":
            details = params.get("exceptionDetails", {})
            exception = details.get("exception", {})
            self.errors.append(exception.get("description") or details.get("text", "?"))

    def call(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
            self._handle_event(message)

    def pump(self, seconds):
        """Collects events for the given time."""
        deadline = time.monotonic() + seconds
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                return
            self.socket.settimeout(left)
            try:
                self._handle_event(json.loads(self.socket.recv()))
            except websocket.WebSocketTimeoutException:
                return
            finally:
                self.socket.settimeout(120)

    # What a test does with the page.

    def navigate(self, url, wait=True):
        """Opens url; with wait, returns once the page has loaded."""
        self.console.clear()
        self.loaded = False
        self.navigated_at = time.monotonic()
        self.call("Page.navigate", url=url)
        if wait:
            self.wait_for(lambda: self.loaded, START_TIMEOUT, "the page to load")

    def reload(self):
        self.console.clear()
        self.loaded = False
        self.navigated_at = time.monotonic()
        self.call("Page.reload", ignoreCache=True)
        self.wait_for(lambda: self.loaded, START_TIMEOUT, "the page to load again")

    def evaluate(self, expression, await_promise=False):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=await_promise)
        if "exceptionDetails" in result:
            raise RuntimeError("page script failed: %s" % result["exceptionDetails"])
        return result["result"].get("value")

    def log_lines(self):
        return [text for _, kind, text in self.console if kind == "log"]

    def wait_for(self, condition, timeout, what):
        """Pumps events until condition() is true; fails after timeout seconds."""
        deadline = time.monotonic() + timeout
        while not condition():
            if time.monotonic() > deadline:
                raise AssertionError("waited %.0f s for %s" % (timeout, what))
            self.pump(0.05)

    def wait_for_line(self, line, timeout):
        self.wait_for(lambda: line in self.log_lines(), timeout, "the log line %r" % line)

    KEYS = {  # name: (code, key, Windows virtual key code)
        "Enter": ("Enter", "Enter", 13), "Space": ("Space", " ", 32),
        "ArrowLeft": ("ArrowLeft", "ArrowLeft", 37), "ArrowRight": ("ArrowRight", "ArrowRight", 39),
        "AltLeft": ("AltLeft", "Alt", 18), "Escape": ("Escape", "Escape", 27),
    }

    def key_down(self, name):
        code, key, vk = self.KEYS[name]
        self.call("Input.dispatchKeyEvent", type="keyDown",
                  code=code, key=key, windowsVirtualKeyCode=vk, nativeVirtualKeyCode=vk,
                  text=key if len(key) == 1 else "")

    def key_up(self, name):
        code, key, vk = self.KEYS[name]
        self.call("Input.dispatchKeyEvent", type="keyUp", code=code, key=key,
                  windowsVirtualKeyCode=vk, nativeVirtualKeyCode=vk)

    # Counts the game's frames from the page: the frame schedule (web/page.js) moves
    # Module.quarnetFrameDue on once per frame. Installed before the game starts.
    COUNT_FRAMES = """(() => {
        let due;
        window.quarnetFrameTimes = [];
        Object.defineProperty(Module, 'quarnetFrameDue', {
            configurable: true,
            get() { return due; },
            set(value) { due = value; quarnetFrameTimes.push(performance.now()); },
        });
        return true;
    })()"""

    def count_frames(self):
        self.evaluate(self.COUNT_FRAMES)

    def frames(self):
        return self.evaluate("quarnetFrameTimes.length")

    def wait_frames(self, count, timeout=10.0):
        """Waits until the game has run count more frames."""
        target = self.frames() + count
        self.wait_for(lambda: self.frames() >= target, timeout, "%d game frames" % count)

    def key(self, name, frames=3):
        """A key press held for a few of the game's frames, however slowly they come: a press and
        release inside one frame is not seen as a press."""
        self.key_down(name)
        self.wait_frames(frames)
        self.key_up(name)

    def canvas_origin(self):
        return self.evaluate("(() => { const r = document.getElementById('canvas')"
                             ".getBoundingClientRect(); "
                             "return [r.left, r.top, r.width, r.height]; })()")

    def click_canvas(self, x, y, started=True):
        """A left click at (x, y) in the game's 800 x 600 coordinates, held for a few of the game's
        frames once the game has started."""
        left, top, width, height = self.canvas_origin()
        px, py = left + x * width / 800.0, top + y * height / 600.0
        self.call("Input.dispatchMouseEvent", type="mouseMoved", x=px, y=py)
        self.call("Input.dispatchMouseEvent", type="mousePressed", x=px, y=py, button="left",
                  clickCount=1)
        if started:
            self.wait_frames(3)
        else:
            self.pump(0.1)
        self.call("Input.dispatchMouseEvent", type="mouseReleased", x=px, y=py, button="left",
                  clickCount=1)

    def move_mouse(self, x, y):
        left, top, width, height = self.canvas_origin()
        self.call("Input.dispatchMouseEvent", type="mouseMoved", x=left + x * width / 800.0,
                  y=top + y * height / 600.0)

    def screenshot_png(self, canvas_only=True):
        params = {"format": "png"}
        if canvas_only:
            left, top, width, height = self.canvas_origin()
            params["clip"] = {"x": left, "y": top, "width": width, "height": height, "scale": 1}
        return base64.b64decode(self.call("Page.captureScreenshot", **params)["data"])

    # A phone: its screen, its fingers and the page's touch controls.

    PHONE = (390, 844)  # CSS px of a phone held upright
    ORIENTATIONS = {  # name: (width, height, the screen's orientation as the page sees it)
        "portrait": (PHONE[0], PHONE[1], {"type": "portraitPrimary", "angle": 0}),
        "landscape": (PHONE[1], PHONE[0], {"type": "landscapePrimary", "angle": 90}),
    }

    def emulate_phone(self, orientation):
        """A phone's screen held in the orientation named, with a touch screen of five points."""
        width, height, screen = self.ORIENTATIONS[orientation]
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=2, mobile=True, screenOrientation=screen)
        self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def element_box(self, selector):
        """(left, top, width, height) of the first element that selector finds, in CSS px."""
        return self.evaluate("(() => { const r = document.querySelector(%s)"
                             ".getBoundingClientRect(); "
                             "return [r.left, r.top, r.width, r.height]; })()"
                             % json.dumps(selector))

    def control_centre(self, label):
        left, top, width, height = self.element_box('[aria-label="%s"]' % label)
        return left + width / 2, top + height / 2

    def canvas_point(self, x, y):
        """Where (x, y) of the game's 800 x 600 lies on the page."""
        left, top, width, height = self.canvas_origin()
        return left + x * width / 800.0, top + y * height / 600.0


class Fingers:
    """Fingers on the browser's touch screen: each one put down, moved and lifted on its own,
    while the others stay down."""

    def __init__(self, browser):
        self.browser = browser
        self.down_at = {}  # finger number: (x, y) in CSS px
        self.next_id = 0

    def _send(self, kind, fingers):
        points = [{"x": self.down_at[f][0], "y": self.down_at[f][1], "id": f} for f in fingers]
        self.browser.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def down(self, x, y):
        """A touch start names every finger on the screen; Chromium starts the new ones."""
        self.next_id += 1
        self.down_at[self.next_id] = (x, y)
        self._send("touchStart", self.down_at)
        return self.next_id

    def up(self, finger):
        """A touch end names the fingers lifted (Chromium 156 ends the points it is given)."""
        self._send("touchEnd", [finger])
        del self.down_at[finger]

    def up_all(self):
        for finger in list(self.down_at):
            self.up(finger)

    def tap(self, x, y, frames=3):
        """A tap at (x, y) held for a few of the game's frames: a touch that begins and ends
        inside one frame is not seen."""
        finger = self.down(x, y)
        if frames:
            self.browser.wait_frames(frames)
        else:
            self.browser.pump(0.1)
        self.up(finger)
