"""The desktop's session played by quarnet.exe under wine, with the record file's cases that differ
on Windows: replacing an existing record, and a directory in the record's place."""

import json
import os
import shutil
import subprocess
import time

import processes
import sound
from game import LOG_NAME, RECORD_NAME
from scenario import BOOT, CREDITS, DATA_FINE, END, EXIT_TIMEOUT, HEADER, MENU
from windows_game import WindowsScenario, settings

# What the Linux build writes after a game of 0 points (see tests/e2e/record_test.py).
ZERO_POINTS = b'{"hiscore":0,"name":"Unnamed"}'
LOWEST_RECORD = b'{"hiscore":-2147483648,"name":"Linux"}'
WRITER_SECONDS = 0.3  # the Linux record writer's run: a few hundred records, all still negative


class WindowsSession(WindowsScenario):
    def linux_record(self):
        """A record file written by the Linux build's record code: the record writer raises the
        lowest score one by one, rewriting the file each time, until it is stopped."""
        folder = os.path.join(self.root, self.name, "linux-record")
        os.makedirs(folder)
        path = os.path.join(folder, RECORD_NAME)
        with open(path, "wb") as record:
            record.write(LOWEST_RECORD)
        writer = processes.spawn([settings.record_writer], cwd=folder, stdin=subprocess.DEVNULL)
        time.sleep(WRITER_SECONDS)
        processes.stop(writer)
        with open(path, "rb") as record:
            score = json.loads(record.read())["hiscore"]
        self.assertTrue(-2147483648 < score < 0, "the Linux record writer left %d" % score)
        return path

    def test_session_under_wine(self):
        files = self.user_files()
        record_path = os.path.join(files, RECORD_NAME)
        # A directory in the record's place is no record, and a new record does not remove it.
        os.makedirs(os.path.join(record_path, "kept"))
        game = self.start_exe("session", files)
        self.boot_to_menu(game)
        self.play_until_game_over(game, fire=True)
        self.assertTrue(os.path.isdir(os.path.join(record_path, "kept")),
                        "the directory in the record's place was touched")
        self.assertEqual(sorted(os.listdir(files)), [LOG_NAME, RECORD_NAME],
                         "a temporary file was left beside the record")
        self.back_to_menu(game)

        # A record written by the Linux build's record code, below any score: read at the game over
        # and replaced by the new score, which the C runtime's rename would refuse to do.
        os.rmdir(os.path.join(record_path, "kept"))
        os.rmdir(record_path)
        shutil.copyfile(self.linux_record(), record_path)
        self.play_until_game_over(game, fire=False, shots=False)
        with open(record_path, "rb") as record:
            self.assertEqual(record.read(), ZERO_POINTS)
        self.back_to_menu(game)
        game.key("Escape")
        self.assertEqual(game.wait_exit(EXIT_TIMEOUT), 0)
        game.close()

        # The log's bytes are Linux's: the same lines, each ending in LF alone.
        with open(os.path.join(files, LOG_NAME), "rb") as log:
            text = log.read()
        self.assertTrue(text.endswith(b"\n"), "the log does not end with a line end")
        self.assertLines(text[:-1].decode("utf-8").split("\n"),
                         HEADER + BOOT + DATA_FINE + [CREDITS, MENU, MENU, MENU, END])
        self.assertEqual(game.stdout(), text, "standard output and the log differ")

        sound.assert_heard(self, game.sound_path(), os.path.join(self.shots, "sound.txt"))
