"""The game in a working directory it cannot write to: no log file and no record file can be
written, yet it plays through and its lines still reach standard output."""

import os
import stat

import screens
from game import LOG_NAME, RECORD_NAME, read_only_works
from scenario import (BOOT, BOOT_TIMEOUT, CREDITS, CREDITS_SKIPPED_TIMEOUT, DATA_FINE, END,
                      EXIT_TIMEOUT, HEADER, LOADING_TIMEOUT, MENU, Scenario)

# Beaten by the 0 points of a game without shots, so the game over tries to rewrite the file.
STORED_RECORD = b'{"hiscore":-1,"name":"Stuck"}'


class ReadOnlyWorkingDirectory(Scenario):
    def read_only(self, work):
        """Makes work read-only for the game; returns whether the game must run behind the mount."""
        if os.geteuid() != 0:
            os.chmod(work, stat.S_IRUSR | stat.S_IXUSR)
            self.addCleanup(os.chmod, work, stat.S_IRWXU)
            return False
        if not read_only_works(work):
            self.skipTest("running as root without a way to mount the directory read-only")
        return True

    def test_read_only_working_directory(self):
        work = self.workdir("work")
        with open(os.path.join(work, RECORD_NAME), "wb") as record:
            record.write(STORED_RECORD)
        game = self.start(work, "read-only", read_only=self.read_only(work))

        game.find_window(BOOT_TIMEOUT)
        game.wait_for_screen(screens.credits, LOADING_TIMEOUT, "credits")
        for _ in range(3):
            game.key("space")
        game.wait_for_screen(screens.main_menu, CREDITS_SKIPPED_TIMEOUT, "menu")
        self.play_until_game_over(game, fire=False, shots=False)
        self.back_to_menu(game, logged=False)
        game.key("Escape")
        self.assertEqual(game.wait_exit(EXIT_TIMEOUT), 0)
        game.close()

        self.assertLines(game.stdout().decode().splitlines(),
                         HEADER + BOOT + DATA_FINE + [CREDITS, MENU, MENU, END])
        self.assertFalse(os.path.exists(os.path.join(work, LOG_NAME)), "a log file was written")
        with open(os.path.join(work, RECORD_NAME), "rb") as record:
            self.assertEqual(record.read(), STORED_RECORD)
