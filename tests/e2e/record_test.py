"""The record file through the real game: each game over reads it and rewrites it on a new record.

The player stands still without firing, so every game ends 0 points, and one run plays one game per
case. The file is read again at every game over and wins over the best score held from the games
before, so each case depends only on what it stores, given the best score in memory is 0 or less."""

import os

from game import RECORD_NAME
from scenario import EXIT_TIMEOUT, Scenario

ZERO_POINTS = b'{"hiscore":0,"name":"Unnamed"}'

# (what it shows, stored before the game, expected after a game of 0 points)
CASES = [
    ("a negative record is beaten by 0 points", b'{"hiscore":-5,"name":"Old"}', ZERO_POINTS),
    # Read, the stored -3 is beaten and the file rewritten; rejected, 0 would be no new record.
    ("a record followed by stray text is read", b'{"hiscore":-3,"name":"Ann"} stray text\n',
     ZERO_POINTS),
    # Taken for -9, the string would be beaten by 0 points and the file rewritten.
    ("a hiscore given as a string is not a record", b'{"hiscore":"-9","name":"Bob"}',
     b'{"hiscore":"-9","name":"Bob"}'),
]


class RecordFile(Scenario):
    def test_record_file_through_games(self):
        work = self.workdir("work")
        record_path = os.path.join(work, RECORD_NAME)
        game = self.start(work, "games")
        self.boot_to_menu(game, shots=False)
        for what, stored, expected in CASES:
            with open(record_path, "wb") as record:
                record.write(stored)
            self.play_until_game_over(game, fire=False, shots=False)
            # The file is written on entering the game-over screen, before its first frame.
            with open(record_path, "rb") as record, self.subTest(what):
                self.assertEqual(record.read(), expected)
            self.back_to_menu(game)
        game.key("Escape")
        self.assertEqual(game.wait_exit(EXIT_TIMEOUT), 0)
