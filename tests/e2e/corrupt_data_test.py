"""A run whose data files are present but damaged: raylib turns each into an empty handle, which the
game draws and plays as nothing, and the game goes on as usual."""

import os
import time

import screens
from scenario import (BOOT, BOOT_TIMEOUT, CREDITS, CREDITS_SKIPPED_TIMEOUT, DATA_FINE, END,
                      EXIT_TIMEOUT, HEADER, LOADING_TIMEOUT, MENU, SCREEN_TIMEOUT, WINDOW_TIMEOUT,
                      Scenario)

# Required files cut short or emptied, and files loaded later that are not images or sounds at all.
TRUNCATED = ["data/sprites/bg_menu.png", "data/sprites/menu_logo.png"]
EMPTIED = ["data/menu_music.ogg", "data/sacredwar.ogg"]
GARBLED = ["data/sprites/battlefield.png", "data/shot.wav"]
PLAY_SECONDS = 3.0  # of a game on the damaged data


class CorruptData(Scenario):
    def test_damaged_files_do_not_crash_the_game(self):
        work = self.workdir("work")
        for name in TRUNCATED:
            path = os.path.join(work, name)
            os.truncate(path, os.path.getsize(path) // 3)
        for name in EMPTIED:
            os.truncate(os.path.join(work, name), 0)
        for name in GARBLED:
            with open(os.path.join(work, name), "wb") as damaged:
                damaged.write(b"this is not what the name says\n" * 8)

        game = self.start(work, "damaged")
        game.wait_for_line(DATA_FINE[-1], BOOT_TIMEOUT)
        game.find_window(WINDOW_TIMEOUT)
        game.wait_for_line(CREDITS, LOADING_TIMEOUT)
        for _ in range(3):
            game.key("space")
        game.wait_for_line(MENU, CREDITS_SKIPPED_TIMEOUT)
        game.point_at(20, 580)
        game.key("Return")
        game.wait_for_screen(screens.gameplay, SCREEN_TIMEOUT, "game-on-damaged-data")
        game.hold("space")
        time.sleep(PLAY_SECONDS)
        game.release("space")
        self.assertIsNone(game.process.poll(), "the game ended while playing on damaged data")
        game.key("Escape")
        self.assertEqual(game.wait_exit(EXIT_TIMEOUT), 0)
        self.assertLines(game.log_lines(), HEADER + BOOT + DATA_FINE + [CREDITS, MENU, END])
