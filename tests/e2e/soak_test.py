"""A long evening in one process: game after game, then Escape. What the game holds from the
system (resident memory, open file descriptors, threads) must not grow from game to game. And a
run ended in the middle of a game, when the game holds the most.

The number of games comes from run_e2e.py --soak-games; the figures of each game are kept in
soak.txt among the scenario's artefacts."""

import os
import time

import screens
from scenario import END, EXIT_TIMEOUT, MENU, SCREEN_TIMEOUT, Scenario, settings

SETTLE = 1.0  # s in the menu before sampling, so that the menu's loads are done
PLAY_BEFORE_QUITTING = 3.0  # s of a game with fire held before Escape: bullets and enemies are out
RSS_GROWTH_LIMIT = 2 * 1024  # KiB from the second game on; the first one warms caches up
# glibc raises its mmap threshold each time a large block is freed, after which such blocks come
# from the heap and their memory stays with the process once freed: resident memory then wanders
# by a few MiB from game to game while the memory in use stays the same. A fixed threshold turns
# that off, so that resident memory follows the memory in use.
FIXED_MMAP_THRESHOLD = {"GLIBC_TUNABLES": "glibc.malloc.mmap_threshold=131072"}


class Sample:
    """What the process holds at one moment, from /proc."""

    def __init__(self, pid):
        with open("/proc/%d/status" % pid) as status:
            fields = dict(line.split(":", 1) for line in status)
        self.rss = int(fields["VmRSS"].split()[0])  # KiB
        self.fds = len(os.listdir("/proc/%d/fd" % pid))
        self.threads = len(os.listdir("/proc/%d/task" % pid))

    def __str__(self):
        return "VmRSS %d KiB, %d fds, %d threads" % (self.rss, self.fds, self.threads)


class Soak(Scenario):
    def test_soak(self):
        games = settings.soak_games
        work = self.workdir("work")
        game = self.start(work, "soak", env=FIXED_MMAP_THRESHOLD)
        self.boot_to_menu(game, shots=False)
        time.sleep(SETTLE)
        figures = ["menu before the first game: %s" % Sample(game.process.pid)]
        samples = []
        started = time.monotonic()
        for number in range(1, games + 1):
            begun = time.monotonic()
            self.play_until_game_over(game, fire=True, shots=False)
            self.back_to_menu(game)
            time.sleep(SETTLE)
            samples.append(Sample(game.process.pid))
            figures.append("after game %d (%.0f s): %s" % (number, time.monotonic() - begun,
                                                           samples[-1]))
        figures.append("%d games in %.0f s" % (games, time.monotonic() - started))
        game.key("Escape")
        status = game.wait_exit(EXIT_TIMEOUT)
        game.close()
        report = "\n".join(figures)
        with open(os.path.join(self.shots, "soak.txt"), "w") as note:
            note.write(report + "\n")
        print("\n" + report, flush=True)

        self.assertEqual(status, 0)
        lines = game.log_lines()
        self.assertEqual(lines.count(MENU), games + 1)
        self.assertEqual(lines[-1], END)
        self.assertEqual({s.fds for s in samples}, {samples[0].fds}, report)
        self.assertEqual({s.threads for s in samples}, {samples[0].threads}, report)
        # A sanitized game's resident memory fills with freed blocks held in quarantine; its leaks
        # are the leak checker's at exit.
        if not settings.sanitized:
            growth = max(s.rss for s in samples[1:]) - samples[1].rss
            self.assertLessEqual(growth, RSS_GROWTH_LIMIT, "resident memory grew by %d KiB after "
                                 "game 2:\n%s" % (growth, report))


# A class of its own, so that the run gets an X server of its own: the Escape that ends it is never
# released (the window is gone by then), and a held key would reach the next game on the server.
class QuitDuringAGame(Scenario):
    def test_quit_during_a_game(self):
        work = self.workdir("work")
        game = self.start(work, "quit-during-a-game")
        self.boot_to_menu(game, shots=False)
        game.key("Return")
        game.wait_for_screen(screens.gameplay, SCREEN_TIMEOUT, "game-start")
        game.hold("space")
        time.sleep(PLAY_BEFORE_QUITTING)
        game.release("space")
        game.key("Escape")
        self.assertEqual(game.wait_exit(EXIT_TIMEOUT), 0)
        game.close()
        self.assertEqual(game.log_lines()[-2:], [MENU, END])
