"""Damaged data files for every decoder the game uses, and odd things in the record file's place:
each run boots, plays a game to the game-over screen, goes back to the menu and quits with status 0,
in bounded time and without runaway memory. A run damages one file, or, for the header fields,
one field in each of several files.

The runs are slow (a game lasts until the first enemy gets through, then the game-over sequence),
so several play at once, each worker with an X server and a sound server of its own. The player
stands still without firing: the shortest game there is. What each run took, and its peak resident
memory, goes to summary.txt among the artefacts."""

import os
import shutil
import stat
import subprocess
import tempfile
import threading
import time
import traceback
import unittest
from collections import Counter
from concurrent.futures import ThreadPoolExecutor

import damage
import screens
from display import XServer
from frames import is_black
from game import RECORD_NAME, Game
from scenario import (BOOT, BOOT_TIMEOUT, CREDITS, CREDITS_SKIPPED_TIMEOUT, DATA_FINE, END,
                      EXIT_TIMEOUT, GAME_OVER_TIMEOUT, GAME_TIMEOUT, HEADER, LOADING_TIMEOUT,
                      MENU, WINDOW_TIMEOUT, settings, temporary_roots)
from sound import SoundServer

WORKERS = 4  # games at once; each renders in software, and the machine may have two cores
POLL = 0.5  # s between looks at the window: leaves the cores to the games
RETRY = 3.0  # s before a key press or click that changed nothing is repeated
START_TIMEOUT = 15.0  # s for the game screen after Enter, and for the menu after the button
# A game that ever held more has run away (it holds about 110 MiB); sanitized ones get 4 times this.
RSS_LIMIT_KIB = 400 * 1024
HUGE_RECORD_BYTES = 200 * 1000 * 1000
# Inside the game-over screen's button whatever its label: with the text font damaged, the label
# measures nothing and the box shrinks to its 10 px minimum at the top of its usual place.
TO_MENU_CLICK = (screens.TO_MENU.centre()[0], screens.TO_MENU.y + 5)

FNT = "data/fonts/defaultfont.fnt"
FNT_PAGE = "data/fonts/defaultfont_0.png"
OTF = "data/fonts/ocratolvinrus_lat.otf"
CHIME = "data/tink.wav"  # loaded at boot
SCRATCH = "data/scratch.wav"  # loaded in the game
SHOT = "data/shot.wav"  # loaded when a game starts
BATTLE = "data/sacredwar.ogg"  # loaded when a game starts
MENU_MUSIC = "data/menu_music.ogg"
GAME_OVER_MUSIC = "data/dailyagony.xm"  # loaded on the game-over screen
BATTLEFIELD = "data/sprites/battlefield.png"
MENU_BACKGROUND = "data/sprites/bg_menu.png"
BULLET = "data/sprites/bullet.png"
PLAYER = "data/sprites/dravon.png"
HUGE = "2147483647"

# (name, file, how it is damaged): one damaged file per run.
DATA_CASES = [
    ("fnt-garbage", FNT, damage.garbage()),
    ("fnt-half", FNT, damage.cut(0.5)),
    ("fnt-no-common-line", FNT, damage.fnt_without("common")),
    ("fnt-lineheight-renamed", FNT, damage.fnt_rename("lineHeight", "lineHigh")),
    ("fnt-no-page-line", FNT, damage.fnt_without("page")),
    ("fnt-no-chars-count", FNT, damage.fnt_without("chars")),
    ("fnt-glyph-outside-page", FNT, damage.fnt_set("char", "x", "1000", glyph=65)),
    ("fnt-glyph-width-negative", FNT, damage.fnt_set("char", "width", "-39", glyph=65)),
    ("fnt-glyph-width-huge", FNT, damage.fnt_set("char", "width", "1000000", glyph=65)),
    ("otf-garbage", OTF, damage.garbage(28896)),
    ("otf-half", OTF, damage.cut(0.5)),
    ("otf-first-kib", OTF, damage.cut(1024)),
    ("otf-table-count-65535", OTF, damage.sfnt_table_count(0xFFFF)),
    ("ogg-battle-headers-only", BATTLE, damage.ogg_cut_in_page(2, 0.0)),
    ("ogg-battle-cut-in-setup-header", BATTLE, damage.ogg_cut_in_page(1)),
    ("ogg-menu-garbage", MENU_MUSIC, damage.garbage(65536)),
    ("png-menu-background-third", MENU_BACKGROUND, damage.cut(1 / 3)),
    ("png-player-garbage", PLAYER, damage.garbage(997)),
    # Valid images of black pixels, small files of hundreds of MiB decoded.
    ("png-menu-background-bomb-16384", MENU_BACKGROUND, damage.png_bomb(16384, 16384)),
    ("png-bullet-bomb-16384", BULLET, damage.png_bomb(16384, 16384)),
    ("png-battlefield-bomb-20000", BATTLEFIELD, damage.png_bomb(20000, 20000)),
]


def _fnt(tag, key, *values):
    field = key.lower() if tag == "common" else tag + "-" + key
    return [("fnt-%s-%s" % (field, value), FNT, damage.fnt_set(tag, key, value))
            for value in values]


def _named(kind, make, path, field, *values):
    short = os.path.splitext(os.path.basename(path))[0].replace("_", "-")
    return [("%s-%s-%s-%s" % (kind, short, field.replace("_", "-"), value), path,
             make(field, value)) for value in values]


def _wav(path, field, *values):
    return _named("wav", damage.wav_field, path, field, *values)


def _vorbis(path, field, *values):
    return _named("ogg", damage.vorbis_field, path, field, *values)


def _xm(field, *values):
    return [("xm-%s-%s" % (field.replace("_", "-"), value), GAME_OVER_MUSIC,
             damage.xm_field(field, value)) for value in values]


def _png(path, field, *values):
    return _named("png", damage.png_field, path, field, *values)


def _sound(name):
    return "data/hivardek_sounds/%s.wav" % name


# Every number in the headers of the game's files, each set to 0, a negative or huge value, or one
# that is wrong for the data that follows: (name, file, how it is damaged). Each file takes one
# damage per run, and a run damages as many different files as it can (see FIELD_RUNS), since
# what takes a run its time is the game, not the number of files it finds damaged.
HEADER_FIELDS = (
    _fnt("common", "lineHeight", "0", "-59", HUGE) + _fnt("common", "base", "0", "-47", HUGE) +
    _fnt("common", "scaleW", "0", "-1024", HUGE) + _fnt("common", "scaleH", "0", "-256", HUGE) +
    _fnt("common", "pages", "0", "-1", "8", HUGE) + _fnt("chars", "count", "0", "-161", "2e9") +
    _fnt("page", "id", "-1", "7") +
    # raylib reads nothing of the info line: all its numbers at once.
    [("fnt-info-numbers-%s" % value, FNT, damage.fnt_numbers("info", value))
     for value in ("0", "-1", HUGE)] +
    _wav(CHIME, "format", 0, 0xFFFF) + _wav(SCRATCH, "format", 0x11) +
    _wav(SHOT, "channels", 0) + _wav(_sound("death1"), "channels", 0xFFFF, 2) +
    _wav(SCRATCH, "rate", 1) + _wav(_sound("death2"), "rate", 0, 0xFFFFFFFF) +
    _wav(_sound("speak1"), "byte_rate", 0, 0xFFFFFFFF) +
    _wav(_sound("speak2"), "block_align", 0, 0xFFFF, 3) +
    _wav(_sound("sheisse-koph"), "bits", 0, 0xFFFF, 24) +
    [("wav-shot-data-size-%s" % size, SHOT, damage.wav_data_size(size))
     for size in (0, 0xFFFFFFF0, 17641)] +
    _vorbis(BATTLE, "version", 1) + _vorbis(BATTLE, "channels", 0, 255) +
    _vorbis(MENU_MUSIC, "rate", 0, 1, 0xFFFFFF44) +
    _vorbis(BATTLE, "bitrate_maximum", 0xFFFFFFFF) +
    _vorbis(MENU_MUSIC, "bitrate_nominal", 0xFFFFFFFF) +
    _vorbis(BATTLE, "bitrate_minimum", 0xFFFFFFFF) +
    _vorbis(MENU_MUSIC, "blocksizes", 0x00, 0xFF, 0x66) +
    _xm("header_size", 0, 0xFFFFFFFF) + _xm("song_length", 0, 300, 0xFFFF) +
    _xm("restart_position", 0xFFFF) + _xm("channels", 0, 256, 0xFFFF) +
    _xm("patterns", 0, 0xFFFF) + _xm("instruments", 0, 0xFFFF) + _xm("flags", 0xFFFF) +
    _xm("tempo", 0, 0xFFFF) + _xm("bpm", 0, 0xFFFF) +
    _png(BATTLEFIELD, "width", 0, 0x7FFFFFFF, 60000) + _png(MENU_BACKGROUND, "width", 801) +
    _png(PLAYER, "height", 0, 0x7FFFFFFF, 60000) + _png(BULLET, "height", 33) +
    _png("data/sprites/hivardek.png", "depth", 0, 3, 16) +
    _png("data/sprites/hivardek2.png", "colour", 1, 4, 6) +
    _png("data/sprites/menu_logo.png", "compression", 1) +
    _png("data/sprites/menu_enter.png", "filter", 1) +
    _png("data/sprites/dravon_grin.png", "interlace", 1, 2) +
    _png(FNT_PAGE, "colour", 2) + _png("data/fonts/prebaked/prebaked_madeby.png", "depth", 1)
)


def _field_runs(fields):
    """The damages in as few runs as the most damaged file needs, no file damaged twice in a run,
    spread evenly over the runs."""
    runs = [[] for _ in range(max(Counter(path for _name, path, _make in fields).values()))]
    for field in fields:
        free = [run for run in runs if all(path != field[1] for _name, path, _make in run)]
        min(free, key=len).append(field)
    return runs


FIELD_RUNS = _field_runs(HEADER_FIELDS)


def _record_directory(work):
    os.mkdir(os.path.join(work, RECORD_NAME))
    with open(os.path.join(work, RECORD_NAME, "keep"), "w") as kept:
        kept.write("kept\n")


def _record_fifo(work):
    os.mkfifo(os.path.join(work, RECORD_NAME))


def _record_device_link(work):
    os.symlink("/dev/zero", os.path.join(work, RECORD_NAME))


def _record_huge(work):
    chunk = b"[" * (1 << 20)
    with open(os.path.join(work, RECORD_NAME), "wb") as record:
        for _ in range(HUGE_RECORD_BYTES // len(chunk)):
            record.write(chunk)
        record.write(b"[" * (HUGE_RECORD_BYTES % len(chunk)))


# (name, what to put in the record's place). A game of 0 points writes no record, so each thing is
# still there afterwards; the writing is in the record's unit tests.
RECORD_CASES = [
    ("record-directory", _record_directory),
    ("record-fifo", _record_fifo),
    ("record-link-to-device", _record_device_link),
    ("record-200-mb-of-brackets", _record_huge),
]


class Station:
    """An X server and a sound server for one worker's games."""

    def __init__(self, root, logs, number):
        self.root = os.path.join(root, "station-%d" % number)
        os.makedirs(self.root)
        self.x_server = XServer(os.path.join(logs, "damaged-table-%d-xvfb.log" % number))
        self.sound = SoundServer(
            self.root, os.path.join(logs, "damaged-table-%d-pulseaudio.log" % number))

    def stop(self):
        self.sound.stop()
        self.x_server.stop()


def _kind(path):
    """The file type at path, links not followed; None when nothing is there."""
    try:
        return stat.S_IFMT(os.lstat(path).st_mode)
    except FileNotFoundError:
        return None


def _peak_resident_kib(pid):
    """The peak resident memory of a running process, in KiB."""
    with open("/proc/%d/status" % pid) as status:
        fields = dict(line.split(":", 1) for line in status if ":" in line)
    return int(fields["VmHWM"].split()[0])


class Run:
    """One case: a game on a working directory with one damaged thing."""

    def __init__(self, name, station, root, artefacts):
        self.name = name
        self.station = station
        self.work = os.path.join(root, name, "work")
        self.artefacts = os.path.join(artefacts, name)
        self.rss_limit = RSS_LIMIT_KIB * (4 if settings.sanitized else 1)
        self.peak = 0
        shutil.rmtree(self.artefacts, ignore_errors=True)
        os.makedirs(self.artefacts)
        shutil.copytree(settings.data, os.path.join(self.work, "data"))

    def clean_up(self):
        """Removes what is too big to leave until the end of the suite."""
        record = os.path.join(self.work, RECORD_NAME)
        if _kind(record) == stat.S_IFREG and os.path.getsize(record) > 1 << 20:
            os.remove(record)

    def check_memory(self, game):
        try:
            peak = _peak_resident_kib(game.process.pid)
        except (OSError, KeyError):
            return  # it has just exited; the next step tells
        self.peak = max(self.peak, peak)
        if peak > self.rss_limit:
            raise AssertionError("runaway memory: %d KiB resident at the peak" % peak)

    def wait_for(self, game, shown, timeout, what, act=None):
        """Waits until shown() gives a frame or True, with an eye on the game's memory. act(), if
        given, runs first and again every RETRY seconds: a key press or click that comes while the
        game is busy loading can fall between two frames and go unseen."""
        deadline = time.monotonic() + timeout
        acted = None
        while True:
            if act and (acted is None or time.monotonic() - acted > RETRY):
                act()
                acted = time.monotonic()
            self.check_memory(game)
            found = shown()
            if found:
                return found
            if game.process.poll() is not None:
                raise AssertionError("the game ended (status %s) before the %s" %
                                     (game.process.returncode, what))
            if time.monotonic() > deadline:
                try:
                    frame, error = game.try_grab()
                except subprocess.TimeoutExpired:
                    frame, error = None, "the screenshot timed out"
                last = game.save(frame, "not-" + what) if frame else "none (%s)" % error
                raise AssertionError("no %s within %.0f s; last frame: %s" % (what, timeout, last))
            time.sleep(POLL)

    def screen(self, game, screen, what):
        """A function that grabs a frame and gives it, saved, when screen(frame) holds."""
        def shown():
            try:
                frame, _error = game.try_grab()
            except subprocess.TimeoutExpired:
                return None  # the X server is busy with a game that has run away; ask again
            if frame is not None and screen(frame):
                frame.path = game.save(frame, what)
                return frame
            return None
        return shown

    def play(self):
        game = Game(settings.binary, self.work, os.path.join(self.work, "..", "run"),
                    self.artefacts, self.station.x_server.display, self.station.sound,
                    game_env=settings.game_env)
        try:
            self.wait_for(game, lambda: DATA_FINE[-1] in game.log_lines(), BOOT_TIMEOUT,
                          "end of the boot")
            game.find_window(WINDOW_TIMEOUT)
            self.wait_for(game, lambda: CREDITS in game.log_lines(), LOADING_TIMEOUT, "credits")
            for _ in range(3):
                game.key("space")
            self.wait_for(game, lambda: MENU in game.log_lines(),
                          CREDITS_SKIPPED_TIMEOUT + LOADING_TIMEOUT, "menu")
            game.point_at(20, 580)
            self.wait_for(game, self.screen(game, in_game, "game"), START_TIMEOUT, "game screen",
                          act=lambda: game.key("Return"))
            self.wait_for(game, self.screen(game, game_over, "game-over"),
                          GAME_TIMEOUT + GAME_OVER_TIMEOUT, "game-over screen")
            self.wait_for(game, lambda: game.log_lines().count(MENU) == 2, START_TIMEOUT,
                          "menu after the game", act=lambda: game.click(*TO_MENU_CLICK))
            self.check_memory(game)
            game.key("Escape")
            status = game.wait_exit(EXIT_TIMEOUT)
            if status != 0:
                raise AssertionError("exit status %d" % status)
            lines = game.log_lines()
            expected = HEADER + BOOT + DATA_FINE + [CREDITS, MENU, MENU, END]
            if len(lines) != len(expected) or lines[len(HEADER):] != expected[len(HEADER):]:
                raise AssertionError("log lines:\n  " + "\n  ".join(lines))
        finally:
            game.close()


def in_game(frame):
    """The game's field: no black and neither menu button. Whatever the damaged file took away (the
    battlefield, the text), the field is cleared green and covered, never black."""
    return (frame.share(is_black) < 0.01 and not screens.START.shown(frame) and
            not screens.MULTIPLAYER.shown(frame))


def game_over(frame):
    """Mostly black, with the box of the menu button where it belongs, whatever font drew its
    label."""
    return frame.share(is_black) > 0.6 and screens.TO_MENU.span(frame) is not None


class DamagedDataTable(unittest.TestCase):
    def test_damaged_data_table(self):
        root = tempfile.mkdtemp(prefix="quarnet-damaged-")
        temporary_roots.append(root)
        self.addCleanup(shutil.rmtree, root, True)
        artefacts = os.path.join(settings.artifacts, "damaged_data_table")
        logs = os.path.join(settings.artifacts, "servers")
        os.makedirs(logs, exist_ok=True)
        stations = []
        free = []
        lock = threading.Lock()

        def station():
            with lock:
                if free:
                    return free.pop()
                stations.append(None)
                number = len(stations)
            made = Station(root, logs, number)
            with lock:
                stations[number - 1] = made
            return made

        def run(case):
            name, prepare, damages = case
            started = time.monotonic()
            where = station()
            played = None
            try:
                played = Run(name, where, root, artefacts)
                prepare(played.work)
                record = os.path.join(played.work, RECORD_NAME)
                kind = _kind(record)
                played.play()
                if _kind(record) != kind:
                    raise AssertionError("the thing in the record's place was replaced")
                error = None
            except AssertionError as failure:
                error = "%s" % failure
            except Exception:  # a fault of the harness: the case fails with the whole story
                error = traceback.format_exc()
            finally:
                with lock:
                    free.append(where)
                if played:
                    played.clean_up()
            return (name, damages, error, time.monotonic() - started,
                    played.peak if played else 0)

        def data_case(name, damages):
            def prepare(work):
                for _field, path, make in damages:
                    target = os.path.join(work, path)
                    with open(target, "rb") as original:
                        damaged = make(original.read())
                    with open(target, "wb") as out:
                        out.write(damaged)
            return name, prepare, [field for field, _path, _make in damages]

        every = ([data_case(case[0], [case]) for case in DATA_CASES] +
                 [data_case("fields-%02d" % (number + 1), damages)
                  for number, damages in enumerate(FIELD_RUNS)] +
                 [(name, prepare, []) for name, prepare in RECORD_CASES])
        # A run of several damaged files is chosen by any of its damages' names.
        cases = [case for case in every if not settings.cases or
                 any(part in name for part in settings.cases for name in [case[0]] + case[2])]
        self.assertTrue(cases, "no case matches %s" % settings.cases)
        started = time.monotonic()
        try:
            with ThreadPoolExecutor(WORKERS) as pool:
                results = list(pool.map(run, cases))
        finally:
            for made in stations:
                if made:
                    made.stop()
        elapsed = time.monotonic() - started

        os.makedirs(artefacts, exist_ok=True)
        with open(os.path.join(artefacts, "summary.txt"), "w") as summary:
            for name, damages, error, seconds, peak in results:
                summary.write("%-32s %-4s %5.1f s  peak RSS %7d KiB%s\n" % (
                    name, "FAIL" if error else "ok", seconds, peak,
                    "  " + error.splitlines()[0] if error else ""))
                if damages[1:]:
                    summary.write("    %s\n" % " ".join(damages))
            summary.write("%d cases, %d workers, %.0f s\n" % (len(results), WORKERS, elapsed))
        print("\n%d damaged-data cases with %d workers in %.0f s" %
              (len(results), WORKERS, elapsed))
        for name, damages, error, _seconds, _peak in results:
            with self.subTest(name):
                if error:
                    self.fail("%s (%s)" % (error, " ".join(damages)) if damages[1:] else error)
