"""quarnet.exe under wine on bad input, as the Linux build behaves: no data folder beside the exe, a
required data file missing, and a %LOCALAPPDATA% in which the game's folder cannot be made."""

import os
import shutil

import screens
from game import LOG_NAME
from scenario import (BOOT, CREDITS, DATA_FINE, DATA_INCOMPLETE, END, EXIT_TIMEOUT, HEADER, MENU,
                      NO_DATA)
from windows_game import WindowsScenario

EARLY_EXIT_TIMEOUT = 90.0  # s for a run that ends at the data check, wine's start included
# (what, paths removed from the game's folder, the log's lines)
MISSING = [
    ("no data folder", ["data"], [NO_DATA]),
    ("a required file missing", ["data/menu_music.ogg"],
     HEADER + BOOT + [DATA_INCOMPLETE, END]),
]


class WindowsBadInput(WindowsScenario):
    def copy_of_game(self, name, without):
        """A copy of the unpacked game's folder without the given paths; returns its exe."""
        folder = os.path.join(self.root, self.name, name, "Quarnet")
        shutil.copytree(os.path.join(self.unpacked, "Quarnet"), folder)
        for path in without:
            path = os.path.join(folder, path)
            if os.path.isdir(path):
                shutil.rmtree(path)
            else:
                os.remove(path)
        return os.path.join(folder, "quarnet.exe")

    def assertLog(self, text, lines):
        """The log's bytes are the lines, each ending with LF alone, as the Linux build writes."""
        self.assertTrue(text.endswith(b"\n"), "the log does not end with a line end: %r" % text)
        self.assertLines(text[:-1].decode("utf-8").split("\n"), lines)

    def test_missing_data(self):
        for what, without, lines in MISSING:
            with self.subTest(what):
                files = self.user_files()
                game = self.start_exe(what, files, self.copy_of_game(what, without))
                self.assertEqual(game.wait_exit(EARLY_EXIT_TIMEOUT), 0)
                game.close()
                with open(os.path.join(files, LOG_NAME), "rb") as log:
                    text = log.read()
                self.assertLog(text, lines)
                self.assertEqual(game.stdout(), text)

    def test_folder_that_cannot_be_made(self):
        # A file where the game's folder would be: the log and the record cannot be written, and
        # the game still plays.
        files = self.user_files(make=False)
        with open(files, "wb"):
            pass
        exe = self.copy_of_game("unwritable", [])
        before = sorted(os.listdir(os.path.dirname(exe)))
        game = self.start_exe("unwritable", files, exe)
        # No log to follow: the screens show the way, and the credits end by themselves.
        game.find_window(self.boot_timeout)
        game.wait_for_screen(screens.main_menu, self.boot_timeout, "menu")
        self.play_until_game_over(game, fire=False, shots=False)
        self.back_to_menu(game, logged=False)
        game.key("Escape")
        self.assertEqual(game.wait_exit(EXIT_TIMEOUT), 0)
        game.close()
        self.assertLog(game.stdout(), HEADER + BOOT + DATA_FINE + [CREDITS, MENU, MENU, END])
        self.assertTrue(os.path.isfile(files) and os.path.getsize(files) == 0,
                        "the file in the folder's place was changed")
        self.assertEqual(sorted(os.listdir(os.path.dirname(exe))), before,
                         "the game wrote beside quarnet.exe")
