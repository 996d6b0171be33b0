"""The base of the end-to-end scenarios: a private X server and sound server per scenario class,
fresh working directories, the log lines the game writes, and the steps several scenarios share."""

import os
import re
import shutil
import tempfile
import time
import unittest

import screens
from display import XServer
from game import Game
from sound import SoundServer

# Bounds on every wait, from the game's own timeline at 60 frames per second, with room for a
# loaded machine (the game counts frames, so it stretches when frames come slower).
BOOT_TIMEOUT = 15.0  # s from the start to the end of the boot sequence (about 0.5 s)
WINDOW_TIMEOUT = 5.0  # s for the window to be found once the boot has run
LOADING_TIMEOUT = 15.0  # s of loading screen (82 frames and a 1.5 s hold: about 2.9 s)
CREDITS_SKIPPED_TIMEOUT = 5.0  # s; unskipped the credits take 10 s
SCREEN_TIMEOUT = 5.0  # s for a screen to follow a key press or click (a few frames)
GAME_TIMEOUT = 90.0  # s until an enemy gets through (the first one unhit: about 8.5 s)
GAME_OVER_TIMEOUT = 45.0  # s for the rest of the 302-frame game-over sequence (about 5 s)
EXIT_TIMEOUT = 10.0  # s for the process to end after Escape or an early ending
EARLY_EXIT_TIMEOUT = 15.0  # s for a run that ends at the data check

STEER_PERIOD = 1.0  # s the player runs one way before turning
IN_PROGRESS_AFTER = 3.0  # s into a game for its screenshot: enemies are on the field by then

BANNER = re.compile(r"Quarnet build: [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}")
HEADER = ["=========== New Log ==============", BANNER, "Loading Quarnet!"]
BOOT = ["Initialized StartGameState!", "===== Game Init stage 2! =====",
        "===== Checking game data ====="]
DATA_FINE = ["Data is fine.", "Initialized Fonts!", "Initialized networking!",
             "Using Default Network TickRate of 10"]
DATA_INCOMPLETE = "Data is incomplete. game wouldn't run. Quitting Shortly."
NO_DATA = "Error! Game Data Not Found!"
CREDITS = "Initialized AlsoStartGameState!"
MENU = "Entering Main Menu!"
CONNECT = "Unimplemented multiplayer menu action"
END = "=========== End of Log =============="


class Settings:
    binary = None
    data = None
    artifacts = None
    game_env = {}  # added to the environment of the game alone, not of the servers and tools
    soak_games = 3
    sanitized = False  # the game is built with the address and undefined-behaviour sanitizers
    cases = []  # names of table cases to run, in part; all when empty


settings = Settings()
temporary_roots = []  # every scenario class's temporary directory, for a suite that has to give up


def configure(binary, data, artifacts, game_env=None, soak_games=3, sanitized=False,
              cases=None):
    settings.binary = os.path.abspath(binary)
    settings.data = os.path.abspath(data)
    settings.artifacts = os.path.abspath(artifacts)
    settings.game_env = dict(game_env or {})
    settings.soak_games = soak_games
    settings.sanitized = sanitized
    settings.cases = list(cases or [])


class Scenario(unittest.TestCase):
    # Bounds a slower way of running the game (under wine) widens.
    boot_timeout = BOOT_TIMEOUT
    window_timeout = WINDOW_TIMEOUT

    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix="quarnet-e2e-")
        temporary_roots.append(cls.root)
        cls.addClassCleanup(shutil.rmtree, cls.root, True)
        logs = os.path.join(settings.artifacts, "servers")
        os.makedirs(logs, exist_ok=True)
        cls.x_server = XServer(os.path.join(logs, cls.__name__ + "-xvfb.log"))
        cls.addClassCleanup(cls.x_server.stop)
        cls.sound = SoundServer(cls.root, os.path.join(logs, cls.__name__ + "-pulseaudio.log"))
        cls.addClassCleanup(cls.sound.stop)

    def setUp(self):
        self.name = self._testMethodName[len("test_"):]
        self.shots = os.path.join(settings.artifacts, self.name)
        shutil.rmtree(self.shots, ignore_errors=True)
        os.makedirs(self.shots)

    # Runs.

    def workdir(self, name, data=True, without=()):
        """A fresh working directory, with a copy of the game data unless data is False."""
        path = os.path.join(self.root, self.name, name)
        os.makedirs(path)
        if data:
            shutil.copytree(settings.data, os.path.join(path, "data"))
        for missing in without:
            os.remove(os.path.join(path, missing))
        return path

    def start(self, workdir, run, read_only=False, env=None):
        """Starts the game; env is added to its environment, after the suite's --game-env."""
        game = Game(settings.binary, workdir, os.path.join(self.root, self.name, run), self.shots,
                    self.x_server.display, self.sound, read_only,
                    dict(settings.game_env, **(env or {})))
        self.addCleanup(game.close)
        return game

    # Assertions.

    def assertLines(self, lines, expected):
        """The lines are exactly the expected ones; a pattern in expected stands for one line."""
        def fits(line, want):
            return want.fullmatch(line) if isinstance(want, re.Pattern) else want == line

        first = next((i for i, (line, want) in enumerate(zip(lines, expected))
                      if not fits(line, want)), min(len(lines), len(expected)))
        if first < max(len(lines), len(expected)):
            self.fail("log lines differ from line %d on\n  got:\n    %s\n  expected:\n    %s" % (
                first + 1, "\n    ".join(lines),
                "\n    ".join(w.pattern if isinstance(w, re.Pattern) else w for w in expected)))

    def assertScreen(self, frame, screen, what):
        self.assertTrue(screen(frame), "%s does not look right: %s" % (what, frame.path))

    # Steps.

    def boot_to_menu(self, game, shots=True):
        """From the start to the main menu, the credits skipped with key presses."""
        game.wait_for_line(DATA_FINE[-1], self.boot_timeout)
        game.find_window(self.window_timeout)
        if shots:
            game.wait_for_screen(screens.loading, SCREEN_TIMEOUT, "loading")
        game.wait_for_line(CREDITS, LOADING_TIMEOUT)
        first = game.wait_for_screen(screens.credits, SCREEN_TIMEOUT, "credits")
        game.key("space")
        if shots:
            game.wait_for_screen(lambda f: screens.credits(f) and f.rgb != first.rgb,
                                 SCREEN_TIMEOUT, "credits-second")
        game.key("space")
        game.key("space")
        game.wait_for_line(MENU, CREDITS_SKIPPED_TIMEOUT)
        game.wait_for_screen(screens.main_menu, SCREEN_TIMEOUT, "menu")

    def play_until_game_over(self, game, fire, shots=True):
        """Starts a game with Enter and plays it until the game-over screen.

        With fire, the player runs to and fro with Space held; without, it stands still and
        scores nothing."""
        game.point_at(20, 580)  # away from the buttons
        game.key("Return")
        game.wait_for_screen(screens.gameplay, SCREEN_TIMEOUT, "game-start")
        started = time.monotonic()
        held = []  # the keys held down now

        def steer():
            direction = "Right" if (time.monotonic() - started) // STEER_PERIOD % 2 == 0 else "Left"
            if held[1:] != [direction]:
                if held[1:]:
                    game.release(held.pop())
                game.hold(direction)
                held.append(direction)

        try:
            if fire:
                game.hold("space")
                held.append("space")
                steer()
            if shots:
                while time.monotonic() - started < IN_PROGRESS_AFTER:
                    time.sleep(0.1)
                    if fire:
                        steer()
                self.assertScreen(game.screenshot("game-in-progress"), screens.gameplay,
                                  "the game in progress")
            game.wait_for_screen(screens.iris, GAME_TIMEOUT, "iris",
                                 between=steer if fire else None)
        finally:
            for key in held:
                game.release(key)
        frame = game.wait_for_screen(screens.game_over, GAME_OVER_TIMEOUT, "game-over")
        self.assertTrue(screens.TO_MENU.shown(frame), "no menu button at y %d on the game-over "
                        "screen: %s" % (screens.TO_MENU.y, frame.path))

    def back_to_menu(self, game, logged=True):
        """Clicks "В Меню" on the game-over screen."""
        game.click(*screens.TO_MENU.centre())
        if logged:
            game.wait_for_line(MENU, SCREEN_TIMEOUT)
        game.wait_for_screen(screens.main_menu, SCREEN_TIMEOUT, "menu-after-game")
