"""Reading a frame record (benchmarks/frame_recorder.h) and summing it up."""

import math

MS = 1e-6  # ms per ns
SLOW_FRAME_MS = 20.0
LONG_FRAME_MS = 33.0
GROUPS = {"menu": "MainMenuGameState", "gameplay": "GameplayGameState",
          "game over": "GameOverSequence"}  # the iris, drawn by the gameplay state
# Where a frame's time goes, from the previous frame's presentation to its own.
PARTS = ("loop", "work", "present", "late wake-up", "after sleep")


class Frame:
    def __init__(self, fields, previous):
        (self.number, self.begin, self.work_done, sleep_start, sleep_asked, sleep_end,
         self.presented, self.held) = map(int, fields[:8])
        self.label = fields[8]
        self.interval = (self.presented - previous.presented) * MS if previous else None
        present_end = sleep_start or self.presented
        self.parts = {
            "loop": (self.begin - previous.presented) * MS if previous else 0.0,
            "work": (self.work_done - self.begin) * MS,
            # Swapping buffers: with a software renderer, the drawing itself.
            "present": (present_end - self.work_done) * MS,
            "late wake-up": (sleep_end - sleep_start - sleep_asked) * MS if sleep_start else 0.0,
            # The limiter's spin, if any, and reading the input.
            "after sleep": (self.presented - sleep_end) * MS if sleep_start else 0.0,
        }


class FrameRecord:
    def __init__(self, path, spawned_ns):
        self.spawned_ns = spawned_ns  # when the benchmark started the process
        self.spans = {}
        self.frames = []
        with open(path) as record:
            for line in record:
                fields = line.split()
                if fields[0] == "start":
                    self.main_ns = int(fields[1])
                elif fields[0].isdigit():
                    self.frames.append(Frame(fields, self.frames[-1] if self.frames else None))
                else:
                    self.spans[fields[0]] = (int(fields[1]), int(fields[2]))

    def drawn_by(self, label):
        """The frames with that label, leaving out the first frame and frames that the program
        itself holds with WaitTime."""
        return [f for f in self.frames[1:] if f.label == label and f.held == 0]

    def start_up(self):
        """ms figures of the start: to the first frame presented, the boot sequence, and parts."""
        first, loading = self.frames[0], self.frames[1]
        window, audio = self.spans["InitWindow"], self.spans["InitAudioDevice"]
        return {
            "process start to first frame presented": (first.presented - self.spawned_ns) * MS,
            "  of which before main": (self.main_ns - self.spawned_ns) * MS,
            "  of which InitWindow": (window[1] - window[0]) * MS,
            "  of which InitAudioDevice": (audio[1] - audio[0]) * MS,
            "  of which the first frame (draw and present)": (first.presented - first.begin) * MS,
            # The boot runs right after the first frame; the first loading-screen frame follows.
            "boot sequence (first frame to first loading frame drawn, hold excluded)":
                (loading.work_done - first.presented - loading.held) * MS,
            "  of which StartGameState::enter": (loading.begin - first.presented) * MS,
            "loading-screen hold": sum(frame.held for frame in self.frames) * MS,
        }

    def seconds_per_state(self):
        totals = {}
        for frame in self.frames[1:]:
            totals[frame.label] = totals.get(frame.label, 0) + frame.interval / 1000
        return totals


def percentile(values, share):
    """The nearest-rank percentile of values (share in 0..1)."""
    ordered = sorted(values)
    rank = max(1, math.ceil(share * len(ordered) - 1e-9))  # the tolerance absorbs rounding
    return ordered[rank - 1]


def pacing(frames):
    """Sums up one group of frames: frame-to-frame times, the frames' own work, and for the frames
    over SLOW_FRAME_MS the part that took longest."""
    if not frames:
        return None
    intervals = [f.interval for f in frames]
    work = [f.parts["work"] for f in frames]
    slow = [f for f in frames if f.interval > SLOW_FRAME_MS]
    return {
        "frames": len(frames),
        "mean fps": 1000.0 / (sum(intervals) / len(intervals)),
        "median ms": percentile(intervals, 0.5),
        "p99 ms": percentile(intervals, 0.99),
        "longest ms": max(intervals),
        "over 20 ms": len(slow),
        "over 33 ms": sum(1 for i in intervals if i > LONG_FRAME_MS),
        "work median ms": percentile(work, 0.5),
        "work p99 ms": percentile(work, 0.99),
        "work longest ms": max(work),
        "late wake-up p99 ms": percentile([f.parts["late wake-up"] for f in frames], 0.99),
        "slow frames by cause": {part: sum(1 for f in slow if max(f.parts, key=f.parts.get) == part)
                                 for part in PARTS},
    }
