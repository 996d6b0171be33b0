"""The game on a phone: played by touch alone in portrait and in landscape, through the page's
controls and taps on the canvas; the clock the game reads while the page is hidden; the download's
progress on a slow connection."""

import json
import os
import re
import time

import screens
from browser import Fingers
from web_scenario import (CREDITS, DATA_FINE, BOOT, HEADER, MENU, SCREEN_TIMEOUT, START_TIMEOUT,
                          GAME_OVER_TIMEOUT, GAME_TIMEOUT, LOADING_TIMEOUT, STEER_PERIOD,
                          WebScenario)

CONTROLS = ("Move left", "Move right", "Fire", "Back")
THUMB = 48  # CSS px, the least a control may measure either way
APART = 12  # CSS px, the least gap between two controls
HIDDEN_SECONDS = 10.0  # how long the page stays hidden in the middle of a game
# s of it before the game's frames are counted: the frame under way when the page went hidden
# ends on the hidden page's slowed timers (a wake-up a second, and it sleeps twice).
SETTLE_SECONDS = 3.0
BOOT_HIDDEN_SECONDS = 3.0  # how long the page stays hidden during the boot
CLOCK_SLACK = SETTLE_SECONDS  # s the game's clock may count beyond the visible time: that frame
# A slow phone connection: the 2.9 MB of quarnet.data and quarnet.wasm take about 3 s.
SLOW_NETWORK = {"offline": False, "latency": 40, "downloadThroughput": 1000000,
                "uploadThroughput": 100000}
PROGRESS_TEXT = re.compile(r"Loading the game: [0-9]+\.[0-9] of 2\.[0-9] MB \(([0-9]+) %\)")
# The page's visibility changes, with the page's time of each, from before the page's own scripts.
RECORD_VISIBILITY = """window.quarnetVisibility = [];
document.addEventListener('visibilitychange',
    () => quarnetVisibility.push([document.visibilityState, performance.now()]));"""
# The loading bar and its words, sampled by the page itself until the bar goes away.
SAMPLE_PROGRESS = """(() => {
    window.quarnetProgress = [];
    const sample = () => {
        const loading = document.getElementById('loading');
        quarnetProgress.push([document.getElementById('loading-bar').value,
                              document.getElementById('loading-text').textContent,
                              loading.className]);
        if (loading.className !== 'hidden') setTimeout(sample, 50);
    };
    document.addEventListener('DOMContentLoaded', sample);
})();"""

PLAYER_ROWS = (440, 580)  # where the player runs, in the game's 800 x 600
# The player runs 450 px/s from x = 39 at the start: 270 px right, then 135 px back left.
RIGHT_SECONDS = 0.6
LEFT_SECONDS = 0.3
STEP = 100  # px the player must be seen to have run each way
GAME_CLOCK = "Module._GetTime()"  # s, the clock the game reads
# True when the page refuses the menu that a long press on the element would open.
LONG_PRESS_REFUSED = """!document.querySelector(%s).dispatchEvent(
    new MouseEvent('contextmenu', {bubbles: true, cancelable: true}))"""


def player_x(frame):
    """The middle of the player's green scales along the bottom of the battlefield (nothing else
    there is green), or None when the player is not on the screen."""
    xs = [x for y in range(PLAYER_ROWS[0], PLAYER_ROWS[1], 2) for x in range(0, 800, 2)
          if _scales(frame.pixel(x, y))]
    return sum(xs) / len(xs) if len(xs) >= 20 else None


def _scales(colour):
    r, g, b = colour
    return g > 80 and g > r + 30 and g > b + 20


def control(label):
    return "[aria-label=%s]" % json.dumps(label)


def overlaps(a, b):
    return (a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and
            a[1] < b[1] + b[3] and b[1] < a[1] + a[3])


def gap(a, b):
    """The distance between two boxes, 0 when they touch or overlap."""
    dx = max(b[0] - (a[0] + a[2]), a[0] - (b[0] + b[2]), 0)
    dy = max(b[1] - (a[1] + a[3]), a[1] - (b[1] + b[3]), 0)
    return max(dx, dy)


class PhoneSession(WebScenario):
    def test_phone_played_by_touch(self):
        """Portrait: a whole session by touch, with the page hidden for a while in the middle of
        the game. The phone turned: the page lays itself out again without a reload. Landscape,
        loaded again over a slow connection: the download's progress, and the whole session by
        touch once more."""
        server = self.serve()
        browser = self.browser()
        browser.call("Page.addScriptToEvaluateOnNewDocument", source=RECORD_VISIBILITY)
        browser.emulate_phone("portrait")
        browser.navigate(server.url)
        self.check_layout(browser, "portrait")
        self.play_by_touch(browser, "portrait", hide_during_game=True)

        browser.evaluate("window.quarnetNotReloaded = true")
        browser.emulate_phone("landscape")
        browser.wait_frames(3)
        self.check_layout(browser, "landscape")
        self.assertTrue(browser.evaluate("window.quarnetNotReloaded === true"),
                        "the page was loaded again when the phone turned")

        browser.call("Network.enable")
        browser.call("Network.setCacheDisabled", cacheDisabled=True)
        browser.call("Network.emulateNetworkConditions", **SLOW_NETWORK)
        browser.call("Page.addScriptToEvaluateOnNewDocument", source=SAMPLE_PROGRESS)
        browser.reload()
        browser.wait_for(lambda: browser.evaluate(
            "quarnetProgress.length > 0 && quarnetProgress.at(-1)[2] === 'hidden'"),
            LOADING_TIMEOUT, "the loading bar to go away")
        browser.call("Network.emulateNetworkConditions", offline=False, latency=0,
                     downloadThroughput=-1, uploadThroughput=-1)
        self.check_progress(browser.evaluate("quarnetProgress"))
        self.play_by_touch(browser, "landscape", hide_during_game=False, hide_during_boot=True)

    # The page.

    def check_layout(self, browser, orientation):
        """Every control shown, named, thumb-sized, apart from the others and off the canvas; in
        portrait the canvas takes the width above them, in landscape steering and fire are on
        either side of it."""
        self.assertEqual(browser.evaluate("document.getElementById('status').textContent"),
                         "Tap to play")
        canvas = browser.canvas_origin()
        boxes = {label: browser.element_box(control(label)) for label in CONTROLS}
        for label, box in boxes.items():
            self.assertEqual(browser.evaluate(
                "document.querySelector(%s).tagName" % json.dumps(control(label))), "BUTTON")
            self.assertGreaterEqual(min(box[2], box[3]), THUMB, "%s is too small" % label)
            self.assertFalse(overlaps(box, canvas), "%s covers the battlefield" % label)
        labels = list(boxes)
        for i, first in enumerate(labels):
            for second in labels[i + 1:]:
                self.assertGreaterEqual(gap(boxes[first], boxes[second]), APART,
                                        "%s and %s are too close" % (first, second))
        width, height = browser.evaluate("[innerWidth, innerHeight]")
        self.assertAlmostEqual(canvas[2] / canvas[3], 4 / 3, delta=0.01)
        for box in list(boxes.values()) + [canvas]:
            self.assertTrue(box[0] >= 0 and box[1] >= 0 and box[0] + box[2] <= width + 0.5 and
                            box[1] + box[3] <= height + 0.5, "%r is off the screen" % (box,))
        if orientation == "portrait":
            self.assertAlmostEqual(canvas[2], width, delta=0.5)
            self.assertAlmostEqual(canvas[1], 0, delta=0.5)
            for label, box in boxes.items():
                self.assertGreaterEqual(box[1], canvas[1] + canvas[3], "%s is not below" % label)
        else:
            self.assertAlmostEqual(canvas[0] + canvas[2] / 2, width / 2, delta=1)
            for label in ("Move left", "Move right"):
                self.assertLessEqual(boxes[label][0] + boxes[label][2], canvas[0])
            for label in ("Fire", "Back"):
                self.assertGreaterEqual(boxes[label][0], canvas[0] + canvas[2])
        # Nothing to scroll, zoom or select, and no long-press menu over the game or its controls.
        self.assertLessEqual(browser.evaluate("document.documentElement.scrollHeight"), height)
        self.assertEqual(browser.evaluate("getComputedStyle(document.documentElement).touchAction"),
                         "none")
        for selector in ("#canvas", control("Fire")):
            self.assertEqual(browser.evaluate("getComputedStyle(document.querySelector(%s))"
                                              ".userSelect" % json.dumps(selector)), "none")
            self.assertTrue(browser.evaluate(LONG_PRESS_REFUSED % json.dumps(selector)),
                            "a long press on %s opens a menu" % selector)

    def check_progress(self, samples):
        """The bar filled in steps while the files came, with the bytes and the share in
        words."""
        shown = [(value, text) for value, text, state in samples if state != "hidden"]
        values = [value for value, _ in shown]
        self.assertEqual(values, sorted(values), "the bar went back")
        self.assertGreaterEqual(len(set(v for v in values if 0 < v < 1)), 3,
                                "too few steps of the bar: %r" % samples)
        for value, text in shown:
            if value > 0:
                match = PROGRESS_TEXT.fullmatch(text)
                self.assertIsNotNone(match, "the loading text %r" % text)
                self.assertEqual(int(match.group(1)), int(100 * value + 1e-9))

    # The session.

    def play_by_touch(self, browser, orientation, hide_during_game, hide_during_boot=False):
        """Tap to play, the credits tapped through, the start button tapped, a game steered and
        fired with two fingers at once until an enemy gets through, "В Меню" tapped, then the
        multiplayer screen and the lobby entered by taps and each left with the Back control."""
        fingers = Fingers(browser)
        browser.count_frames()
        left, top, width, height = browser.element_box("#status")
        fingers.tap(left + width / 2, top + height / 2, frames=0)
        browser.wait_for_line(DATA_FINE[-1], START_TIMEOUT)
        if hide_during_boot:
            # Hidden in the boot, whose hold waits for raylib's clock to reach a moment: the game
            # goes on to the credits once the page shows again.
            self.hidden_while(browser, lambda: browser.pump(BOOT_HIDDEN_SECONDS))
        browser.wait_for_line(CREDITS, LOADING_TIMEOUT)
        first = self.wait_for_screen(browser, screens.credits, SCREEN_TIMEOUT,
                                     orientation + "-credits")
        fingers.tap(*browser.canvas_point(400, 300))
        self.wait_for_screen(browser, lambda f: screens.credits(f) and f.rgb != first.rgb,
                             SCREEN_TIMEOUT, orientation + "-credits-second")
        fingers.tap(*browser.canvas_point(400, 300))
        fingers.tap(*browser.canvas_point(400, 300))
        browser.wait_for_line(MENU, SCREEN_TIMEOUT)
        self.wait_for_screen(browser, screens.main_menu, SCREEN_TIMEOUT, orientation + "-menu")

        fingers.tap(*browser.canvas_point(*screens.START.centre()))
        game = self.wait_for_screen(browser, screens.gameplay, SCREEN_TIMEOUT,
                                    orientation + "-game")
        if hide_during_game:
            self.hide_and_come_back(browser)
        self.play_with_two_fingers(browser, fingers, orientation, player_x(game))
        # The button is drawn with "GAME OVER" in every frame: pictures are taken until one shows
        # both, as for any other screen, instead of judging the button on the first one alone.
        self.wait_for_screen(browser, lambda f: screens.game_over(f) and screens.TO_MENU.shown(f),
                             GAME_OVER_TIMEOUT, orientation + "-game-over")
        fingers.tap(*browser.canvas_point(*screens.TO_MENU.centre()))
        browser.wait_for(lambda: browser.log_lines().count(MENU) == 2, SCREEN_TIMEOUT,
                         "the menu after the game")
        self.wait_for_screen(browser, screens.main_menu, SCREEN_TIMEOUT,
                             orientation + "-menu-after-game")

        # The multiplayer screen, and the lobby behind it, each left with the Back control.
        fingers.tap(*browser.canvas_point(*screens.MULTIPLAYER.centre()))
        self.wait_for_screen(browser, screens.multiplayer, SCREEN_TIMEOUT,
                             orientation + "-multiplayer")
        fingers.tap(*browser.control_centre("Back"))
        self.wait_for_screen(browser, screens.main_menu, SCREEN_TIMEOUT,
                             orientation + "-menu-from-multiplayer")
        fingers.tap(*browser.canvas_point(*screens.MULTIPLAYER.centre()))
        self.wait_for_screen(browser, screens.multiplayer, SCREEN_TIMEOUT,
                             orientation + "-multiplayer-again")
        fingers.tap(*browser.canvas_point(*screens.CREATE_GAME.centre()))
        self.wait_for_screen(browser, screens.lobby, SCREEN_TIMEOUT, orientation + "-lobby")
        fingers.tap(*browser.control_centre("Back"))
        self.wait_for_screen(browser, screens.main_menu, SCREEN_TIMEOUT,
                             orientation + "-menu-from-lobby")
        self.assertLines(browser.log_lines(), HEADER + BOOT + DATA_FINE + [CREDITS, MENU, MENU])
        self.assertNoPageErrors(browser)

    def play_with_two_fingers(self, browser, fingers, orientation, start_x):
        """Fire held with one finger while the other runs the player right for a while and then
        left, each seen to move it, then to and fro on the steering controls until an enemy gets
        through; the whole page is kept as a screenshot."""
        started = time.monotonic()
        fingers.down(*browser.control_centre("Fire"))
        try:
            self.assertIsNotNone(start_x, "no player at the start of the game")
            right = self.steer_for(browser, fingers, orientation, "Move right", RIGHT_SECONDS)
            self.assertTrue(right is not None and right > start_x + STEP,
                            "Move right did not move the player: %r from %r" % (right, start_x))
            left = self.steer_for(browser, fingers, orientation, "Move left", LEFT_SECONDS)
            self.assertTrue(left is not None and left < right - STEP,
                            "Move left did not move the player: %r from %r" % (left, right))
            steering = {"finger": None, "label": None}

            def steer():
                label = ("Move right" if (time.monotonic() - started) // STEER_PERIOD % 2 == 0
                         else "Move left")
                if steering["label"] != label:
                    if steering["finger"] is not None:
                        fingers.up(steering["finger"])
                    steering["finger"] = fingers.down(*browser.control_centre(label))
                    steering["label"] = label
                shot = "%s/%s-play.png" % (self.shots, orientation)
                if not os.path.exists(shot) and time.monotonic() - started > 3.0:
                    with open(shot, "wb") as out:
                        out.write(browser.screenshot_png(canvas_only=False))

            steer()
            self.wait_for_screen(browser, screens.iris, GAME_TIMEOUT, orientation + "-iris",
                                 between=steer)
            held = browser.evaluate("[...document.querySelectorAll('.control.held')]"
                                    ".map(e => e.getAttribute('aria-label'))")
            self.assertEqual(sorted(held), sorted(["Fire", steering["label"]]))
        finally:
            fingers.up_all()

    def steer_for(self, browser, fingers, orientation, label, seconds):
        """Holds the steering control named for the given time of the game's clock, then lets go
        and returns where the player stands (None when out of sight)."""
        finger = fingers.down(*browser.control_centre(label))
        try:
            until = browser.evaluate(GAME_CLOCK) + seconds
            browser.wait_for(lambda: browser.evaluate(GAME_CLOCK) >= until, SCREEN_TIMEOUT,
                             "%.1f s of the game's time" % seconds)
        finally:
            fingers.up(finger)
        browser.wait_frames(3)
        frame = self.screenshot(browser, "%s-%s" % (orientation, label.lower().replace(" ", "-")))
        self.assertTrue(screens.gameplay(frame), "the game is over too soon: %s" % frame.path)
        return player_x(frame)

    # The clock.

    def hide_and_come_back(self, browser):
        """Another tab in front of the game for a while, then closed: the game's frames stop
        while its page is hidden, and its clock (which the enemies' speed counts from) goes on
        from where it stopped instead of jumping by the hidden time."""
        before, page_before = browser.evaluate("[%s, performance.now()]" % GAME_CLOCK)
        counts = []

        def count_frames():
            # The frame under way when the page went away may still end; after that none runs.
            browser.pump(SETTLE_SECONDS)
            counts.append(browser.frames())
            browser.pump(HIDDEN_SECONDS - SETTLE_SECONDS)
            counts.append(browser.frames())

        self.hidden_while(browser, count_frames)
        browser.wait_frames(3)
        after, page_after = browser.evaluate("[%s, performance.now()]" % GAME_CLOCK)
        changes = browser.evaluate("quarnetVisibility")
        self.assertEqual([state for state, _ in changes[-2:]], ["hidden", "visible"])
        hidden = (changes[-1][1] - changes[-2][1]) / 1000.0
        visible = (page_after - page_before) / 1000.0 - hidden
        with open("%s/hidden-clock.txt" % self.shots, "w") as note:
            note.write("hidden %.2f s, visible %.2f s, the game's clock moved %.2f s\n"
                       % (hidden, visible, after - before))
        self.assertGreaterEqual(hidden, HIDDEN_SECONDS)
        self.assertEqual(counts[1], counts[0], "the game ran frames while its page was hidden")
        self.assertGreater(after, before)
        self.assertLessEqual(after - before, visible + CLOCK_SLACK,
                             "the game's clock counted the %.1f s the page was hidden" % hidden)

    def hidden_while(self, browser, meanwhile):
        """Another tab opened in front of the game's page, and closed again once meanwhile() has
        run."""
        target = browser.call("Target.createTarget", url="about:blank")["targetId"]
        browser.wait_for(lambda: browser.evaluate("document.hidden"), SCREEN_TIMEOUT,
                         "the game's page to be hidden")
        meanwhile()
        browser.call("Target.closeTarget", targetId=target)
        browser.wait_for(lambda: not browser.evaluate("document.hidden"), SCREEN_TIMEOUT,
                         "the game's page to show again")
