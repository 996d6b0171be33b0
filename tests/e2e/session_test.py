"""A whole session, played the way a person would: boot, credits, menus, one game, back, quit."""

import os
import re

import screens
import sound
from game import LOG_NAME, RECORD_NAME
from scenario import (BOOT, CONNECT, CREDITS, DATA_FINE, END, EXIT_TIMEOUT, HEADER, MENU,
                      SCREEN_TIMEOUT, Scenario)

# Below any score a game can end with, so that the game, whatever it scores, must rewrite it.
OLD_RECORD = b'{"hiscore":-1,"name":"Earlier"}'
NEW_RECORD = re.compile(rb'\{"hiscore":(0|[1-9][0-9]*),"name":"Unnamed"\}')


class WholeSession(Scenario):
    def test_whole_session(self):
        work = self.workdir("work")
        record_path = os.path.join(work, RECORD_NAME)
        with open(record_path, "wb") as record:
            record.write(OLD_RECORD)
        game = self.start(work, "session")
        self.boot_to_menu(game)

        # The multiplayer screen, the lobby, and back with M from each.
        game.click(*screens.MULTIPLAYER.centre())
        game.wait_for_screen(screens.multiplayer, SCREEN_TIMEOUT, "multiplayer")
        game.click(*screens.CREATE_GAME.centre())
        game.wait_for_screen(screens.lobby, SCREEN_TIMEOUT, "lobby")
        game.key("m")
        game.wait_for_screen(screens.main_menu, SCREEN_TIMEOUT, "menu-from-lobby")
        game.click(*screens.MULTIPLAYER.centre())
        game.wait_for_screen(screens.multiplayer, SCREEN_TIMEOUT, "multiplayer-again")
        game.key("m")
        game.wait_for_screen(screens.main_menu, SCREEN_TIMEOUT, "menu-from-multiplayer")

        # Joining a game is not implemented: it logs so and goes back to the main buttons.
        game.click(*screens.MULTIPLAYER.centre())
        game.wait_for_screen(screens.multiplayer, SCREEN_TIMEOUT, "multiplayer-to-connect")
        game.click(*screens.CONNECT.centre())
        game.wait_for_line(CONNECT, SCREEN_TIMEOUT)
        game.wait_for_screen(screens.main_menu, SCREEN_TIMEOUT, "menu-after-connect")

        self.play_until_game_over(game, fire=True)
        self.back_to_menu(game)
        game.key("Escape")
        self.assertEqual(game.wait_exit(EXIT_TIMEOUT), 0)
        game.close()

        lines = game.log_lines()
        self.assertLines(lines, HEADER + BOOT + DATA_FINE + [CREDITS, MENU, CONNECT, MENU, END])
        with open(os.path.join(work, LOG_NAME), "rb") as log:
            self.assertEqual(game.stdout(), log.read(), "standard output and the log differ")

        # Every score beats the record stored before, so the file now holds the game's score.
        with open(record_path, "rb") as record:
            content = record.read()
        self.assertTrue(NEW_RECORD.fullmatch(content),
                        "record file after a new record: %r" % content)

        sound.assert_heard(self, game.sound_path(), os.path.join(self.shots, "sound.txt"))
