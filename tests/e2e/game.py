"""One run of the real game: its process, its log as it grows, its window, a player's keys and
clicks, and screenshots."""

import os
import shutil
import subprocess
import time

import processes
from frames import Frame

LOG_NAME = "quarnet_log.txt"
RECORD_NAME = "userdata.qrud"
WINDOW_TITLE = "Quarnet!"
POLL = 0.05  # s between looks at the log
PRESS = 0.1  # s a key or mouse button is held: several frames, so the game sees it go down and up
POINTER_SETTLE = 0.1  # s after moving the pointer, so the game has read its new place
ARTEFACT_LIMIT = 16 << 20  # bytes: a larger output or record file is not copied to the artefacts
SCREEN_POLL = 0.2  # s between screenshots while waiting for a screen: leaves the cores to the game

# Runs a command in a directory made read-only for it alone: a read-only bind mount in a mount
# namespace of its own (root ignores file modes, so chmod would not do). The directory is entered
# after the mount, or the command would still sit in the writable one.
# What the address, leak and undefined-behaviour sanitizers write on standard error when they find
# something, in a game built with them.
SANITIZER_MARKS = (b"ERROR: AddressSanitizer", b"ERROR: LeakSanitizer", b"runtime error:")
sanitizer_reports = []  # (run, standard error) of every closed game whose run was reported

READ_ONLY_WRAPPER = ('mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" "$1" && cd "$1" '
                     '&& shift && exec "$@"')


def read_only_command(directory, command):
    return ["unshare", "--mount", "sh", "-c", READ_ONLY_WRAPPER, "sh", directory, *command]


def read_only_works(directory):
    """Whether read_only_command can run commands in directory and keeps them from writing there."""
    def run(*command):
        return subprocess.run(read_only_command(directory, command), stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, timeout=10, check=False).returncode

    probe = os.path.join(directory, "write-probe")
    works = run("true") == 0 and run("touch", "write-probe") != 0 and not os.path.exists(probe)
    if os.path.exists(probe):
        os.remove(probe)
    return works


class LogTail:
    """Reads a log file as it grows, line by line."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.partial = b""
        self.lines = []

    def poll(self):
        try:
            with open(self.path, "rb") as log:
                log.seek(self.offset)
                data = log.read()
        except FileNotFoundError:
            return self.lines
        self.offset += len(data)
        *complete, self.partial = (self.partial + data).split(b"\n")
        self.lines.extend(line.decode("utf-8", "replace") for line in complete)
        return self.lines


class Game:
    def __init__(self, binary, workdir, run_dir, shots_dir, display, sound=None, read_only=False,
                 game_env=None, launcher=(), files_dir=None):
        """Starts the game in workdir, with game_env added to its environment, through launcher
        (a command that runs the binary, such as wine) when one is given. The game writes its log
        and record in files_dir (workdir unless given). Its output and recording go to run_dir;
        screenshots and, at close(), copies of its output files go to shots_dir."""
        self.workdir = workdir
        self.files_dir = files_dir or workdir
        self.run_dir = run_dir
        self.shots_dir = shots_dir
        self.display = display
        self.window = None
        self.keys = set()  # every key pressed, for close() to release on the server
        self.cursor = 0  # log lines before this index have been waited for already
        self.log = LogTail(os.path.join(self.files_dir, LOG_NAME))
        os.makedirs(run_dir, exist_ok=True)
        env = dict(sound.env() if sound else os.environ, DISPLAY=display, **(game_env or {}))
        self.recorder = sound.record(os.path.join(run_dir, "sound.raw")) if sound else None
        command = [*launcher, binary]
        args = read_only_command(workdir, command) if read_only else command
        with open(self.output_path("stdout.txt"), "wb") as out, \
                open(self.output_path("stderr.txt"), "wb") as err:
            self.process = processes.spawn(args, cwd=workdir, env=env, stdin=subprocess.DEVNULL,
                                           stdout=out, stderr=err)

    def output_path(self, name):
        return os.path.join(self.run_dir, name)

    def stdout(self):
        with open(self.output_path("stdout.txt"), "rb") as out:
            return out.read()

    def sound_path(self):
        return self.output_path("sound.raw")

    # The log.

    def log_lines(self):
        return list(self.log.poll())

    def wait_for_line(self, text, timeout):
        """Waits for the next log line equal to text after the lines already waited for."""
        deadline = time.monotonic() + timeout
        while True:
            exited = self.process.poll() is not None
            lines = self.log.poll()
            for index in range(self.cursor, len(lines)):
                if lines[index] == text:
                    self.cursor = index + 1
                    return
            if exited or time.monotonic() > deadline:
                raise AssertionError(
                    "no log line %r within %.0f s%s; the log after line %d:\n%s" % (
                        text, timeout, " (the game has exited)" if exited else "", self.cursor,
                        "\n".join(lines[self.cursor:])))
            time.sleep(POLL)

    # The window and the player's input.

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=self.display),
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=10,
                              check=False).stdout.decode()

    def visible_window(self):
        found = self.xdotool("search", "--name", "^%s$" % WINDOW_TITLE).split()
        return found[0] if found else None

    def find_window(self, timeout):
        deadline = time.monotonic() + timeout
        while self.window is None:
            self.window = self.visible_window()
            if self.window is None:
                if self.process.poll() is not None or time.monotonic() > deadline:
                    raise AssertionError("no window titled %r within %.0f s" %
                                         (WINDOW_TITLE, timeout))
                time.sleep(POLL)
        return self.window

    def key(self, name):
        """Presses and releases a key, held long enough to be seen in at least one frame."""
        self.hold(name)
        time.sleep(PRESS)
        self.release(name)

    def hold(self, name):
        self.keys.add(name)
        self.xdotool("keydown", "--window", self.window, name)

    def release(self, name):
        self.xdotool("keyup", "--window", self.window, name)

    def point_at(self, x, y):
        """Moves the pointer to (x, y) in window coordinates."""
        self.xdotool("mousemove", "--window", self.window, str(x), str(y))
        time.sleep(POINTER_SETTLE)

    def click(self, x, y):
        # A press and release inside one frame is never seen as a press: hold the button a while.
        self.point_at(x, y)
        self.xdotool("mousedown", "1")
        time.sleep(PRESS)
        self.xdotool("mouseup", "1")

    # Screenshots.

    def try_grab(self):
        """(the window's picture, None), or (None, why it could not be taken): a window still being
        mapped cannot."""
        shot = subprocess.run(["import", "-window", self.window, "-depth", "8", "ppm:-"],
                              env=dict(os.environ, DISPLAY=self.display), stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=20, check=False)
        if shot.returncode != 0:
            return None, shot.stderr.decode(errors="replace").strip()
        return Frame.from_ppm(shot.stdout), None

    def grab(self):
        frame, error = self.try_grab()
        if frame is None:
            raise AssertionError("import failed: %s" % error)
        return frame

    def save(self, frame, name):
        """Keeps a frame as the next numbered PNG of the scenario; returns its path."""
        os.makedirs(self.shots_dir, exist_ok=True)
        number = len([n for n in os.listdir(self.shots_dir) if n.endswith(".png")]) + 1
        path = os.path.join(self.shots_dir, "%02d-%s.png" % (number, name))
        frame.save_png(path)
        return path

    def screenshot(self, name):
        frame = self.grab()
        frame.path = self.save(frame, name)
        return frame

    def wait_for_screen(self, screen, timeout, name, between=None):
        """Grabs frames until screen(frame) holds; keeps the matching frame as a screenshot.

        between(), if given, runs after every frame that does not match (to keep playing)."""
        deadline = time.monotonic() + timeout
        while True:
            frame, error = self.try_grab()
            if frame is not None and screen(frame):
                frame.path = self.save(frame, name)
                return frame
            if self.process.poll() is not None or time.monotonic() > deadline:
                last = self.save(frame, "not-" + name) if frame else "none (%s)" % error
                raise AssertionError("the %s screen did not show within %.0f s; last frame: %s" %
                                     (name, timeout, last))
            if between:
                between()
            time.sleep(SCREEN_POLL)

    # The end of the run.

    def wait_exit(self, timeout):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("the game did not exit within %.0f s" % timeout) from None

    def close(self):
        """Stops the game and the recording; keeps its output, log and record file with the
        screenshots."""
        processes.stop(self.process)
        # A key pressed into the focused window goes down on the X server itself; its release sent
        # to a window that has closed meanwhile (Escape quits on the press) is lost, and the key
        # would stay down, repeating into the next game on the same server.
        if self.keys:
            self.xdotool("keyup", *sorted(self.keys))
            self.keys.clear()
        if self.recorder:
            processes.stop(self.recorder)
        os.makedirs(self.shots_dir, exist_ok=True)
        run = os.path.basename(self.run_dir)
        with open(self.output_path("stderr.txt"), "rb") as err:
            errors = err.read()
        report = (run, errors.decode(errors="replace"))
        # close() may run twice: by the scenario and again at its clean-up.
        if any(mark in errors for mark in SANITIZER_MARKS) and report not in sanitizer_reports:
            sanitizer_reports.append(report)
        for source in (self.output_path("stdout.txt"), self.output_path("stderr.txt"),
                       os.path.join(self.files_dir, LOG_NAME),
                       os.path.join(self.files_dir, RECORD_NAME)):
            # Only what is a small regular file: a test may put a directory, a pipe, a link to a
            # device or a huge file in the record's place.
            if os.path.isfile(source) and os.path.getsize(source) <= ARTEFACT_LIMIT:
                shutil.copyfile(source, os.path.join(self.shots_dir,
                                                     run + "-" + os.path.basename(source)))
