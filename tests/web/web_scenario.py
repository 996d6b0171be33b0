"""The base of the web scenarios: the site served as is, a fresh Chromium per scenario, and the
steps of a session in the page, checked with the desktop suite's screens and log lines."""

import io
import os
import shutil
import tempfile
import time
import unittest

from PIL import Image

import processes
import screens
from browser import Browser, SiteServer
from frames import Frame
from scenario import BANNER, BOOT, CREDITS, DATA_FINE, HEADER, MENU  # noqa: F401

# Bounds on every wait. Headless Chromium draws WebGL in software: on a busy machine the game runs
# at a few frames per second, and everything the game counts in frames stretches with them.
START_TIMEOUT = 90.0  # s from the click to the last boot line
LOADING_TIMEOUT = 90.0  # s of loading screen (82 frames and a 1.5 s hold: about 2.9 s)
SCREEN_TIMEOUT = 30.0  # s for a screen to follow a key press or click
GAME_TIMEOUT = 240.0  # s until an enemy gets through (about 8.5 s at 60 frames per second)
GAME_OVER_TIMEOUT = 300.0  # s for the rest of the 302-frame game-over sequence (about 5 s)
STEER_PERIOD = 1.0  # s the player runs one way before turning
SHOT_INTERVAL = 0.5  # s between screenshots while waiting for a screen (each costs the page time)


class Settings:
    site = None
    artifacts = None


settings = Settings()


def configure(site, artifacts):
    settings.site = os.path.abspath(site)
    settings.artifacts = os.path.abspath(artifacts)


def frame_from_png(data):
    image = Image.open(io.BytesIO(data)).convert("RGB")
    if image.size != (800, 600):
        image = image.resize((800, 600), Image.NEAREST)
    return Frame(800, 600, image.tobytes())


class WebScenario(unittest.TestCase):
    def setUp(self):
        self.name = self._testMethodName[len("test_"):]
        self.shots = os.path.join(settings.artifacts, self.name)
        shutil.rmtree(self.shots, ignore_errors=True)
        os.makedirs(self.shots)
        self.browsers = []

    def serve(self, site=None):
        server = SiteServer(site or settings.site)
        self.addCleanup(server.stop)
        return server

    def damaged_site(self, damage):
        """A copy of the site that damage(path) changes, in a directory removed after the test."""
        root = tempfile.mkdtemp(prefix="quarnet-web-")
        self.addCleanup(shutil.rmtree, root, True)
        site = os.path.join(root, "site")
        shutil.copytree(settings.site, site)
        damage(site)
        return site

    def browser(self, flags=(), profile=None):
        browser = Browser(os.path.join(self.shots, "chromium-%d.log" % len(self.browsers)),
                          spawn=processes.spawn, profile=profile, flags=flags)
        self.browsers.append(browser)
        self.addCleanup(self.keep_console, browser, len(self.browsers))
        self.addCleanup(browser.close)
        return browser

    def keep_console(self, browser, number):
        with open(os.path.join(self.shots, "console-%d.txt" % number), "w") as out:
            for seconds, kind, text in browser.console:
                out.write("%8.3f %-7s %s\n" % (seconds, kind, text))
            for error in browser.errors:
                out.write("uncaught: %s\n" % error)

    # Assertions.

    def assertLines(self, lines, expected):
        def fits(line, want):
            return want.fullmatch(line) if hasattr(want, "fullmatch") else want == line

        if len(lines) != len(expected) or not all(map(fits, lines, expected)):
            self.fail("console log lines differ\n  got:\n    %s\n  expected:\n    %s" % (
                "\n    ".join(lines),
                "\n    ".join(getattr(w, "pattern", w) for w in expected)))

    def assertNoPageErrors(self, browser):
        self.assertEqual(browser.errors, [], "uncaught errors in the page")

    # Screens.

    def screenshot(self, browser, name):
        frame = frame_from_png(browser.screenshot_png())
        frame.path = os.path.join(self.shots, name + ".png")
        frame.save_png(frame.path)
        return frame

    def wait_for_screen(self, browser, screen, timeout, name, between=None):
        """Screenshots until screen(frame) holds; the last one is kept as name.png."""
        deadline = time.monotonic() + timeout
        while True:
            frame = frame_from_png(browser.screenshot_png())
            if screen(frame):
                frame.path = os.path.join(self.shots, name + ".png")
                frame.save_png(frame.path)
                return frame
            if time.monotonic() > deadline:
                frame.path = os.path.join(self.shots, name + "-timeout.png")
                frame.save_png(frame.path)
                self.fail("no %s screen within %.0f s: %s" % (name, timeout, frame.path))
            if between:
                between()
            browser.pump(SHOT_INTERVAL)

    # Steps.

    def open_and_start(self, browser, url):
        """Opens the page, checks its prompt, and clicks it."""
        browser.navigate(url)
        self.assertEqual(browser.evaluate("document.title"), "Quarnet!")
        self.assertEqual(browser.evaluate("document.getElementById('status').textContent"),
                         "Click to play")
        self.screenshot(browser, "prompt")
        browser.count_frames()
        browser.click_canvas(400, 300, started=False)
        browser.wait_for_line(DATA_FINE[-1], START_TIMEOUT)

    def boot_to_menu(self, browser):
        """From the boot to the main menu, the credits skipped with key presses."""
        self.wait_for_screen(browser, screens.loading, SCREEN_TIMEOUT, "loading")
        browser.wait_for_line(CREDITS, LOADING_TIMEOUT)
        first = self.wait_for_screen(browser, screens.credits, SCREEN_TIMEOUT, "credits")
        browser.key("Space")
        self.wait_for_screen(browser, lambda f: screens.credits(f) and f.rgb != first.rgb,
                             SCREEN_TIMEOUT, "credits-second")
        browser.key("Space")
        browser.key("Space")
        browser.wait_for_line(MENU, SCREEN_TIMEOUT)
        self.wait_for_screen(browser, screens.main_menu, SCREEN_TIMEOUT, "menu")

    def play_until_game_over(self, browser):
        """Enter, then a game with fire held while running to and fro, until game over."""
        browser.move_mouse(20, 580)  # away from the buttons
        browser.key("Enter")
        self.wait_for_screen(browser, screens.gameplay, SCREEN_TIMEOUT, "game-start")
        started = time.monotonic()
        held = []

        def steer():
            direction = ("ArrowRight" if (time.monotonic() - started) // STEER_PERIOD % 2 == 0
                         else "ArrowLeft")
            if held[1:] != [direction]:
                if held[1:]:
                    browser.key_up(held.pop())
                browser.key_down(direction)
                held.append(direction)

        browser.key_down("Space")
        held.append("Space")
        try:
            steer()
            self.wait_for_screen(browser, screens.iris, GAME_TIMEOUT, "iris", between=steer)
        finally:
            for key in held:
                browser.key_up(key)
        frame = self.wait_for_screen(browser, screens.game_over, GAME_OVER_TIMEOUT, "game-over")
        self.assertTrue(screens.TO_MENU.shown(frame),
                        "no menu button on the game-over screen: %s" % frame.path)
