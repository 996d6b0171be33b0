"""One timed run of a program under the benchmark's X and sound servers, and the scripted session
that plays the game during it: boot, credits skipped with Space, a while in the menu, Enter, then a
game played with Space held while the player runs to and fro."""

import os
import subprocess
import tempfile
import threading
import time

import processes
from game import LOG_NAME, LogTail

GAME_TITLE = "Quarnet!"
CREDITS_LINE = "Initialized AlsoStartGameState!"
MENU_LINE = "Entering Main Menu!"

POLL = 0.05  # s between looks at the log or for the window
PRESS = 0.25  # s a key or button is held: several frames, even on a busy machine
CREDITS_SKIP_GAP = 0.5  # s between the Space presses that skip the credits
MENU_SECONDS = 5.0  # s spent in the menu before Enter
STEER_PERIOD = 1.0  # s the player runs one way before turning
NEW_GAME_PERIOD = 20.0  # s between trips from a possible game-over screen into a new game
TO_MENU_BUTTON = (404, 492)  # window px, the centre of the game-over screen's menu button
AWAY_FROM_BUTTONS = (20, 580)  # window px
STOP_GRACE = 10.0  # s for a program to end after SIGTERM


class Stopped(Exception):
    """The run's time is up: the session ends where it stands."""


class Run:
    """A program started in a fresh directory holding the game data, for a fixed wall time."""

    def __init__(self, args, data, display, sound_env, root):
        self.workdir = tempfile.mkdtemp(prefix="run-", dir=root)
        os.symlink(data, os.path.join(self.workdir, "data"))
        env = dict(sound_env, DISPLAY=display)
        self.display = display
        self.log = LogTail(os.path.join(self.workdir, LOG_NAME))
        self.over = threading.Event()
        with open(os.path.join(self.workdir, "output.txt"), "wb") as out:
            self.spawned_ns = time.monotonic_ns()  # the clock of the frame record
            self.process = processes.spawn(args, cwd=self.workdir, env=env,
                                           stdin=subprocess.DEVNULL, stdout=out, stderr=out)

    def sample(self):
        """CPU seconds (user + system, all threads) and peak resident memory in MiB, so far."""
        with open("/proc/%d/stat" % self.process.pid) as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        ticks = int(fields[11]) + int(fields[12])  # utime, stime: fields 14 and 15 of stat(5)
        with open("/proc/%d/status" % self.process.pid) as status:
            hwm_kib = next(int(line.split()[1]) for line in status if line.startswith("VmHWM:"))
        return ticks / os.sysconf("SC_CLK_TCK"), hwm_kib / 1024

    def run_for(self, seconds, session=None):
        """Lets the program run for seconds of wall time from its start, playing session meanwhile;
        samples it then and stops it with SIGTERM. Returns (CPU seconds, peak MiB)."""
        player = None
        if session:
            player = threading.Thread(target=self._play, args=(session,), daemon=True)
            player.start()
        left = seconds - (time.monotonic_ns() - self.spawned_ns) / 1e9
        self.over.wait(max(0.0, left))
        self.over.set()
        if self.process.poll() is not None:
            raise RuntimeError("%s ended early (see %s)" % (self.process.args[0], self.workdir))
        figures = self.sample()
        processes.stop(self.process, STOP_GRACE)
        if player:
            player.join()
        return figures

    def _play(self, session):
        try:
            session(self)
        except Stopped:
            pass

    # What the session can do.

    def sleep(self, seconds):
        if self.over.wait(seconds):
            raise Stopped()

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=self.display),
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=10,
                              check=False).stdout.decode()

    def wait_for_window(self, title):
        while True:
            found = self.xdotool("search", "--name", "^%s$" % title).split()
            if found:
                self.window = found[0]
                return
            self.sleep(POLL)

    def wait_for_line(self, text, timeout=None):
        """Whether the log gets the line within timeout seconds (for ever when None)."""
        deadline = None if timeout is None else time.monotonic() + timeout
        while text not in self.log.poll():
            if deadline is not None and time.monotonic() > deadline:
                return False
            self.sleep(POLL)
        return True

    def hold(self, key):
        self.xdotool("keydown", "--window", self.window, key)

    def release(self, key):
        self.xdotool("keyup", "--window", self.window, key)

    def key(self, key):
        self.hold(key)
        self.sleep(PRESS)
        self.release(key)

    def point_at(self, x, y):
        self.xdotool("mousemove", "--window", self.window, str(x), str(y))

    def click(self, x, y):
        self.point_at(x, y)
        self.sleep(PRESS)
        self.xdotool("mousedown", "1")
        try:
            self.sleep(PRESS)
        finally:
            self.xdotool("mouseup", "1")  # the button is the X server's, shared by later runs


def game_session(run):
    """The scripted session; it plays until the run's time is up.

    Every NEW_GAME_PERIOD seconds of play it clicks where the game-over screen has its menu button
    and presses Enter: that leads from a finished game into a new one and does nothing during a
    game (the game reads no mouse and no Enter), so the session stays on the same script whatever
    the enemies do."""
    run.wait_for_window(GAME_TITLE)
    run.wait_for_line(CREDITS_LINE)
    while True:
        for _ in range(3):
            run.sleep(CREDITS_SKIP_GAP)
            run.key("space")
        if run.wait_for_line(MENU_LINE, timeout=2.0):
            break
    run.point_at(*AWAY_FROM_BUTTONS)
    run.sleep(MENU_SECONDS)
    run.key("Return")
    held = []
    started = time.monotonic()
    try:
        while True:
            played = time.monotonic() - started
            if played >= NEW_GAME_PERIOD:
                for key in held:
                    run.release(key)
                held = []
                run.click(*TO_MENU_BUTTON)
                run.point_at(*AWAY_FROM_BUTTONS)
                run.sleep(PRESS)
                run.key("Return")
                started = time.monotonic()
                continue
            direction = "Right" if int(played / STEER_PERIOD) % 2 == 0 else "Left"
            if held != ["space", direction]:
                for key in held:
                    run.release(key)
                held = ["space", direction]
                for key in held:
                    run.hold(key)
            run.sleep(POLL)
    finally:
        for key in held:
            run.release(key)
