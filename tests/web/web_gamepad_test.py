"""The game played in the page with a gamepad that the test gives it through the Gamepad API: the
credits skipped, the multiplayer screen left, a game started, steered and fired with the gamepad's
buttons and stick until an enemy gets through, and in a second game the keyboard held alongside and
the gamepad unplugged while held."""

import base64
import io
import os
import time

from PIL import Image

import screens
from frames import Frame
from web_scenario import (BOOT, CREDITS, DATA_FINE, GAME_OVER_TIMEOUT, GAME_TIMEOUT, HEADER,
                          LOADING_TIMEOUT, MENU, SCREEN_TIMEOUT, STEER_PERIOD, WebScenario)

# A gamepad of the standard layout behind navigator.getGamepads, which the test plugs in, presses
# and unplugs; and every key event the game hears, the page's and the test's, in order.
TEST_GAMEPAD = """(() => {
    const pad = {id: 'Test gamepad (STANDARD GAMEPAD)', index: 0, connected: false,
                 mapping: 'standard', timestamp: 0, axes: [0, 0, 0, 0],
                 buttons: Array.from({length: 17}, () => ({pressed: false, touched: false,
                                                             value: 0}))};
    navigator.getGamepads = () => [pad.connected ? pad : null, null, null, null];
    function announce(type) {
        const event = new Event(type);
        event.gamepad = pad;
        window.dispatchEvent(event);
    }
    window.quarnetKeys = [];
    for (const type of ['keydown', 'keyup']) {
        window.addEventListener(type, (event) => quarnetKeys.push([type, event.code]), true);
    }
    window.quarnetGamepad = {
        plug() { pad.connected = true; announce('gamepadconnected'); },
        unplug() { pad.connected = false; announce('gamepaddisconnected'); },
        button(index, down) {
            pad.buttons[index] = {pressed: down, touched: down, value: down ? 1 : 0};
            pad.timestamp = performance.now();
        },
        stick(x) { pad.axes[0] = x; pad.timestamp = performance.now(); },
    };
})();"""

# The standard layout's buttons.
SOUTH, EAST, LEFT_SHOULDER, RIGHT_SHOULDER, START, PAD_LEFT, PAD_RIGHT = 0, 1, 4, 5, 9, 14, 15

CREDITS_SKIPPED_FRAMES = 300  # at most, from the credits to the menu (600 without a skip)
STEER_FRAMES = 20  # frames of one steering step: 150 px at 450 px/s and 60 frames per second
SETTLE_FRAMES = 3  # frames for a change on the gamepad to reach the game and show
FRAMES_TIMEOUT = 120.0  # s for a few dozen frames in software rendering on a busy machine
BAND = (490, 580)  # rows of the battlefield where the player stands, above the speed line, px
MOUTH_ROWS = (28, 90)  # rows of the band with the player's lower half, below new bullets
LOOK_CHANGED = 40  # pixels: the grin changes about 200 of the sprite's
STILL_PX = 4.0  # px: a player who moves less than this between two pictures stands still


def player_green(colour):
    """The player's body: a colour that nothing else on the battlefield has."""
    return colour == (56, 138, 84)


def player_x(band):
    """The player's centre in a picture of the band, px; None if it is not there."""
    xs = [x for y in range(0, band.height, 2) for x in range(band.width)
          if player_green(band.pixel(x, y))]
    return sum(xs) / len(xs) if xs else None


def look_change(reference, band):
    """Pixels of the player's lower half that differ from the reference, where the player stands
    at the same place: the grin it shows while its fire cooldown runs changes its mouth."""
    x = int(player_x(reference))
    changed = 0
    for y in range(*MOUTH_ROWS):
        for px in range(max(0, x - 40), min(band.width, x + 40)):
            a, b = reference.pixel(px, y), band.pixel(px, y)
            changed += max(abs(i - j) for i, j in zip(a, b)) > 40
    return changed


def held_keys(events):
    """The keys held after these key events, as the game hears them."""
    held = set()
    for kind, code in events:
        (held.add if kind == "keydown" else held.discard)(code)
    return held


class TestGamepad:
    """The page's test gamepad, moved by the test."""

    def __init__(self, browser):
        self.browser = browser

    def plug(self, plugged=True):
        self.browser.evaluate("quarnetGamepad.%s()" % ("plug" if plugged else "unplug"))

    def hold(self, button, down=True):
        self.browser.evaluate("quarnetGamepad.button(%d, %s)" % (button, "true" if down else
                                                                 "false"))

    def stick(self, x):
        self.browser.evaluate("quarnetGamepad.stick(%r)" % x)

    def press(self, button):
        """A press the game sees, held for a few of its frames, and let go."""
        self.hold(button)
        self.browser.wait_frames(SETTLE_FRAMES, FRAMES_TIMEOUT)
        self.hold(button, False)
        self.browser.wait_frames(SETTLE_FRAMES, FRAMES_TIMEOUT)


class GamepadSession(WebScenario):
    def test_games_played_with_a_gamepad(self):
        server = self.serve()
        browser = self.browser()
        browser.call("Page.addScriptToEvaluateOnNewDocument", source=TEST_GAMEPAD)
        self.open_and_start(browser, server.url)
        pad = TestGamepad(browser)
        pad.plug()

        # Any of the game's buttons skips the credits as a key does.
        browser.wait_for_line(CREDITS, LOADING_TIMEOUT)
        first = self.wait_for_screen(browser, screens.credits, SCREEN_TIMEOUT, "credits")
        credits_from = browser.frames()
        pad.press(SOUTH)
        self.wait_for_screen(browser, lambda f: screens.credits(f) and f.rgb != first.rgb,
                             SCREEN_TIMEOUT, "credits-second")
        pad.press(START)
        pad.press(EAST)
        browser.wait_for_line(MENU, SCREEN_TIMEOUT)
        self.assertLess(browser.frames() - credits_from, CREDITS_SKIPPED_FRAMES,
                        "the gamepad's presses did not skip the credits")
        self.wait_for_screen(browser, screens.main_menu, SCREEN_TIMEOUT, "menu")

        # The east button goes back where M does.
        browser.click_canvas(*screens.MULTIPLAYER.centre())
        self.wait_for_screen(browser, screens.multiplayer, SCREEN_TIMEOUT, "multiplayer")
        browser.move_mouse(20, 580)  # away from the buttons
        pad.press(EAST)
        self.wait_for_screen(browser, screens.main_menu, SCREEN_TIMEOUT, "menu-again")

        pad.press(SOUTH)
        self.wait_for_screen(browser, screens.gameplay, SCREEN_TIMEOUT, "game-start")
        self.check_steering_and_fire(browser, pad)
        self.play_until_game_over(browser, pad, "first")
        self.back_to_menu(browser, 2)

        pad.press(START)
        self.wait_for_screen(browser, screens.gameplay, SCREEN_TIMEOUT, "second-game-start")
        self.check_keyboard_alongside(browser, pad)
        self.check_unplugged_while_held(browser, pad)
        self.play_until_game_over(browser, pad, "second")
        self.back_to_menu(browser, 3)

        self.assertLines(browser.log_lines(),
                         HEADER + BOOT + DATA_FINE + [CREDITS, MENU, MENU, MENU])
        self.assertNoPageErrors(browser)

    def back_to_menu(self, browser, menus):
        browser.click_canvas(*screens.TO_MENU.centre())
        browser.wait_for(lambda: browser.log_lines().count(MENU) == menus, SCREEN_TIMEOUT,
                         "the menu after the game")
        browser.move_mouse(20, 580)

    def band_shot(self, browser, name):
        """A picture of the band along the bottom where the player stands, once the game has
        taken in what the test did (a small picture: the game runs on while it is taken)."""
        browser.wait_frames(SETTLE_FRAMES, FRAMES_TIMEOUT)
        left, top, width, height = browser.canvas_origin()
        scale = width / 800.0
        clip = {"x": left, "y": top + BAND[0] * scale, "width": width,
                "height": (BAND[1] - BAND[0]) * scale, "scale": 1}
        data = base64.b64decode(browser.call("Page.captureScreenshot", format="png",
                                             clip=clip)["data"])
        image = Image.open(io.BytesIO(data)).convert("RGB")
        size = (800, BAND[1] - BAND[0])
        if image.size != size:
            image = image.resize(size, Image.NEAREST)
        image.save(os.path.join(self.shots, name + ".png"))
        band = Frame(size[0], size[1], image.tobytes())
        band.path = os.path.join(self.shots, name + ".png")
        return band

    def keys_since(self, browser):
        """The key events the game heard since the last call, in order."""
        return browser.evaluate("quarnetKeys.splice(0)")

    def check_steering_and_fire(self, browser, pad):
        """The page's key events for each control, and what the game did with them."""
        standing = self.band_shot(browser, "standing")
        self.keys_since(browser)
        pad.stick(1.0)
        browser.wait_frames(STEER_FRAMES, FRAMES_TIMEOUT)
        pad.stick(0.0)
        right = self.band_shot(browser, "stick-right")
        self.assertEqual(self.keys_since(browser), [["keydown", "ArrowRight"],
                                                    ["keyup", "ArrowRight"]])
        self.assertGreater(player_x(right) - player_x(standing), 60,
                           "the stick did not steer right: %s" % right.path)

        pad.hold(PAD_LEFT)
        browser.wait_frames(STEER_FRAMES // 2, FRAMES_TIMEOUT)
        pad.hold(PAD_LEFT, False)
        browser.wait_frames(SETTLE_FRAMES, FRAMES_TIMEOUT)
        for inside in (0.2, -0.2, 0.0):  # the stick within its dead zone either way
            pad.stick(inside)
            browser.wait_frames(SETTLE_FRAMES, FRAMES_TIMEOUT)
        left = self.band_shot(browser, "d-pad-left")
        self.assertEqual(self.keys_since(browser), [["keydown", "ArrowLeft"],
                                                    ["keyup", "ArrowLeft"]])
        self.assertLess(player_x(left) - player_x(right), -30,
                        "the d-pad did not steer left: %s" % left.path)

        pad.hold(SOUTH)
        firing = self.band_shot(browser, "fire-south")
        pad.hold(SOUTH, False)
        browser.wait_frames(SETTLE_FRAMES, FRAMES_TIMEOUT)
        for shoulder in (LEFT_SHOULDER, RIGHT_SHOULDER):
            pad.press(shoulder)
        self.assertEqual(self.keys_since(browser), [
            ["keydown", "Space"], ["keydown", "Enter"], ["keyup", "Space"], ["keyup", "Enter"],
            ["keydown", "Space"], ["keyup", "Space"], ["keydown", "Space"], ["keyup", "Space"]])
        self.assertGreater(look_change(left, firing), LOOK_CHANGED,
                           "the south button did not fire: %s" % firing.path)

    def check_keyboard_alongside(self, browser, pad):
        """Keys and buttons for the same control held at once: letting go of one leaves the
        other's hold."""
        self.keys_since(browser)
        pad.hold(SOUTH)
        browser.wait_frames(SETTLE_FRAMES, FRAMES_TIMEOUT)
        browser.key_down("Space")
        browser.wait_frames(SETTLE_FRAMES, FRAMES_TIMEOUT)
        browser.key_up("Space")
        browser.wait_frames(SETTLE_FRAMES, FRAMES_TIMEOUT)
        events = self.keys_since(browser)
        self.assertIn("Space", held_keys(events), "fire let go with the key although the "
                      "button is held: %s" % events)
        pad.hold(SOUTH, False)
        browser.wait_frames(SETTLE_FRAMES, FRAMES_TIMEOUT)
        self.assertEqual(held_keys(events + self.keys_since(browser)), set())

        browser.key_down("ArrowRight")
        pad.hold(PAD_RIGHT)
        browser.wait_frames(SETTLE_FRAMES, FRAMES_TIMEOUT)
        pad.hold(PAD_RIGHT, False)
        browser.wait_frames(SETTLE_FRAMES, FRAMES_TIMEOUT)
        events = self.keys_since(browser)
        browser.key_up("ArrowRight")
        self.assertEqual(held_keys(events), {"ArrowRight"},
                         "steering let go with the button although the key is held: %s"
                         % events)
        self.assertEqual(held_keys(events + self.keys_since(browser)), set())

    def check_unplugged_while_held(self, browser, pad):
        """Pulled out with fire held and the stick pushed: the page lets go of both, and the
        player stands still."""
        pad.hold(SOUTH)
        pad.stick(1.0)
        browser.wait_frames(SETTLE_FRAMES, FRAMES_TIMEOUT)
        pad.plug(False)
        first = self.band_shot(browser, "unplugged")
        later = self.band_shot(browser, "unplugged-later")
        self.assertEqual(held_keys(self.keys_since(browser)), set(),
                         "keys still held after unplugging")
        # The grin that ends with the fire cooldown moves the centre of the green pixels by a pixel
        # or so; steering still held would move the player 7.5 px a frame, three frames at least.
        self.assertLess(abs(player_x(first) - player_x(later)), STILL_PX,
                        "steering stuck after unplugging: %s" % later.path)
        pad.hold(SOUTH, False)
        pad.stick(0.0)
        pad.plug()

    def play_until_game_over(self, browser, pad, game):
        """Fire held on a shoulder while the stick runs the player to and fro, until an enemy
        gets through."""
        started = time.monotonic()

        def steer():
            right = (time.monotonic() - started) // STEER_PERIOD % 2 == 0
            pad.stick(1.0 if right else -1.0)

        pad.hold(LEFT_SHOULDER)
        try:
            steer()
            self.wait_for_screen(browser, screens.iris, GAME_TIMEOUT, "%s-iris" % game,
                                 between=steer)
        finally:
            pad.hold(LEFT_SHOULDER, False)
            pad.stick(0.0)
        frame = self.wait_for_screen(browser, screens.game_over, GAME_OVER_TIMEOUT,
                                     "%s-game-over" % game)
        self.assertTrue(screens.TO_MENU.shown(frame),
                        "no menu button on the game-over screen: %s" % frame.path)
