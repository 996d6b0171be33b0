"""Runs that end before the game shows anything: no data, a required file missing, and the log
they leave behind when they come one after another."""

import os
import time

from game import LOG_NAME
from scenario import (BOOT, DATA_INCOMPLETE, EARLY_EXIT_TIMEOUT, END, HEADER, NO_DATA, Scenario)

INCOMPLETE_RUN = HEADER + BOOT + [DATA_INCOMPLETE, END]
# The first, a middle and the last of the files the boot checks, in its order.
REQUIRED = ["data/fonts/ocratolvinrus_lat.otf", "data/sprites/menu_enter.png",
            "data/menu_music.ogg"]


class EarlyEndings(Scenario):
    def run_to_end(self, game):
        """Waits for the run to end by itself; returns whether a window was seen meanwhile."""
        deadline = time.monotonic() + EARLY_EXIT_TIMEOUT
        window_seen = False
        while game.process.poll() is None and time.monotonic() < deadline:
            window_seen = window_seen or game.visible_window() is not None
            time.sleep(0.02)
        self.assertEqual(game.wait_exit(1), 0)
        game.close()
        return window_seen

    def read_log(self, work):
        with open(os.path.join(work, LOG_NAME), "rb") as log:
            return log.read()

    def test_no_data_directory(self):
        work = self.workdir("work", data=False)
        game = self.start(work, "no-data")
        self.assertFalse(self.run_to_end(game), "a window was opened without game data")
        expected = (NO_DATA + "\n").encode()
        self.assertEqual(game.stdout(), expected)
        self.assertEqual(self.read_log(work), expected)

    def test_required_file_missing(self):
        for missing in REQUIRED:
            with self.subTest(missing=missing):
                work = self.workdir(os.path.basename(missing), without=[missing])
                game = self.start(work, "without-" + os.path.basename(missing))
                self.run_to_end(game)
                self.assertLines(game.log_lines(), INCOMPLETE_RUN)
                self.assertEqual(game.stdout(), self.read_log(work))

    def test_two_runs_append_to_one_log(self):
        work = self.workdir("work", without=[REQUIRED[-1]])
        self.run_to_end(self.start(work, "first"))
        first = self.read_log(work)
        self.run_to_end(self.start(work, "second"))
        both = self.read_log(work)
        self.assertTrue(both.startswith(first), "the second run changed the first run's lines")
        self.assertLines(both.decode().splitlines(), INCOMPLETE_RUN + INCOMPLETE_RUN)
