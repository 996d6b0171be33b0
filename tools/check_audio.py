#!/usr/bin/python3
"""Check the generated sounds and music: format, length, level and loop seams.

Usage: check_audio.py [DATA_DIR]   (default: the repository's data/)

Prints one line per file and exits with status 1 if any check fails. Uses
ogginfo and oggdec (vorbis-tools), openmpt123 and xmp to read the files the
way other programs do.
"""

import re
import struct
import subprocess
import sys
import tempfile
import wave
from pathlib import Path

import numpy as np

PEAK_LIMIT_DB = -1.0
SILENT_DB = -40.0  # an RMS below this means the file is effectively empty
EDGE = 0.01  # first and last samples of an effect must be this close to silence
MAX_DC = 0.005
SONG_MIN_SECONDS = 30.0
SEAM_WINDOW = 4410  # samples each side of a loop point compared with it
SONG_MAX_BYTES = 1 << 20
SONG_LOUDNESS_SPREAD_DB = 1.5
MODULE_MIN_SECONDS = 20.0
ALL_AUDIO_MAX_BYTES = 3 << 20

# sound effects: (shortest, longest) in seconds
EFFECTS = {
    "tink.wav": (0.2, 1.0),
    "shot.wav": (0.15, 0.25),
    "scratch.wav": (1.2, 1.8),
    "hivardek_sounds/death1.wav": (0.15, 0.6),
    "hivardek_sounds/death2.wav": (0.15, 0.6),
    "hivardek_sounds/speak1.wav": (0.35, 0.7),
    "hivardek_sounds/speak2.wav": (0.35, 0.7),
    "hivardek_sounds/sheisse-koph.wav": (0.8, 1.4),
}
SONGS = ["menu_music.ogg", "sacredwar.ogg"]
MODULE = "dailyagony.xm"


def db(value):
    return 20.0 * np.log10(max(value, 1e-12))


def rms_db(x):
    return db(np.sqrt(np.mean(np.square(x))))


def level_problems(x):
    """Clipping, DC and silence, common to every file."""
    problems = []
    if db(np.max(np.abs(x))) > PEAK_LIMIT_DB:
        problems.append(f"peak {db(np.max(np.abs(x))):.2f} dBFS above {PEAK_LIMIT_DB}")
    if np.max(np.abs(np.mean(x, axis=0))) > MAX_DC:
        problems.append("DC offset")
    if rms_db(x) < SILENT_DB:
        problems.append("silent")
    return problems


def seam_problems(x):
    """A loop must run from its last samples into its first as smoothly as the
    music moves around that point: the error of predicting the first sample
    from the last two must stay within the 99th percentile of the same error
    over SEAM_WINDOW samples on either side of the seam."""
    problems = []
    for ch in range(x.shape[1]):
        around = np.concatenate((x[-SEAM_WINDOW:, ch], x[:SEAM_WINDOW, ch]))
        errors = np.abs(around[2:] - (2.0 * around[1:-1] - around[:-2]))
        seam = errors[SEAM_WINDOW - 2]  # predicts the first sample from the last two
        limit = np.percentile(np.delete(errors, SEAM_WINDOW - 2), 99.0)
        if seam > limit:
            problems.append(f"loop seam jump {seam:.4f} > {limit:.4f} (channel {ch})")
    return problems


def check_effect(path, shortest, longest):
    with wave.open(str(path)) as w:
        fmt = (w.getnchannels(), w.getsampwidth(), w.getframerate())
        x = np.frombuffer(w.readframes(w.getnframes()), "<i2").astype(float) / 32768.0
    seconds = len(x) / 44100.0
    problems = [] if fmt == (1, 2, 44100) else [f"format {fmt}, want mono 16-bit 44100 Hz"]
    if not shortest <= seconds <= longest:
        problems.append(f"{seconds:.3f} s outside {shortest}-{longest} s")
    problems += level_problems(x[:, None])
    if max(abs(x[0]), abs(x[-1])) > EDGE:
        problems.append("does not start and end on silence")
    info = f"{seconds:.3f} s, peak {db(np.max(np.abs(x))):.1f} dBFS, RMS {rms_db(x):.1f} dBFS"
    return info, problems


def weighted_loudness_db(x):
    """RMS after rolling off the bass and lifting the presence range, per channel pair."""
    spectrum = np.fft.rfft(x, axis=0)
    f = np.fft.rfftfreq(len(x), 1.0 / 44100.0)[:, None]
    weight = ((f / 80.0) ** 2 / (1.0 + (f / 80.0) ** 2)
              * (1.0 + 0.6 * (f / 1700.0) ** 2 / (1.0 + (f / 1700.0) ** 2)))
    return 10.0 * np.log10(np.mean(np.fft.irfft(spectrum * weight, len(x), axis=0) ** 2))


def check_song(path):
    problems = []
    report = subprocess.run(["ogginfo", str(path)], capture_output=True, text=True)
    if report.returncode != 0 or re.search(r"WARNING|ERROR", report.stdout + report.stderr):
        problems.append("ogginfo reports a problem")
    if "Channels: 2" not in report.stdout or "Rate: 44100" not in report.stdout:
        problems.append("not stereo 44100 Hz")
    length = re.search(r"Playback length: (\d+)m:([\d.]+)s", report.stdout)
    seconds = int(length.group(1)) * 60 + float(length.group(2)) if length else 0.0
    if seconds < SONG_MIN_SECONDS:
        problems.append(f"{seconds:.1f} s shorter than {SONG_MIN_SECONDS} s")
    size = path.stat().st_size
    if size >= SONG_MAX_BYTES:
        problems.append(f"{size} bytes, not under {SONG_MAX_BYTES}")
    pcm = subprocess.run(["oggdec", "-Q", "-R", "-o", "-", str(path)], capture_output=True,
                         check=True).stdout
    x = np.frombuffer(pcm, "<i2").astype(float).reshape(-1, 2) / 32768.0
    if abs(len(x) / 44100.0 - seconds) > 0.01:
        problems.append("decoded length differs from the stream's")
    problems += level_problems(x) + seam_problems(x)
    loudness = weighted_loudness_db(x)
    info = (
        f"{seconds:.3f} s, {size} bytes, peak {db(np.max(np.abs(x))):.1f} dBFS,"
        f" RMS {rms_db(x):.1f} dBFS, weighted {loudness:.1f} dB"
    )
    return info, problems, loudness


def module_layout_problems(data):
    """Walk the module's headers and check that they account for every byte."""
    problems = []
    if data[:17] != b"Extended Module: " or data[37] != 0x1A:
        return ["not an extended module header"]
    if struct.unpack_from("<H", data, 58)[0] != 0x0104:
        problems.append("version is not 1.04")
    header_size, length, _, channels, patterns, instruments = struct.unpack_from("<IHHHHH", data,
                                                                                 60)
    if header_size != 276:
        problems.append(f"song header size {header_size}")
    if max(data[80 : 80 + length]) >= patterns:
        problems.append("order table names a missing pattern")
    at = 60 + header_size
    for _ in range(patterns):
        head, _, rows, packed = struct.unpack_from("<IBHH", data, at)
        at += head
        cells = 0
        end = at + packed
        while at < end:
            flags = data[at]
            at += 1 + (bin(flags & 0x1F).count("1") if flags & 0x80 else 4)
            cells += 1
        if cells != rows * channels or at != end:
            problems.append("a pattern's data does not hold rows x channels cells")
    for _ in range(instruments):
        size = struct.unpack_from("<I", data, at)[0]
        count = struct.unpack_from("<H", data, at + 27)[0]
        sample_header = struct.unpack_from("<I", data, at + 29)[0] if count else 0
        at += size
        lengths = []
        for _ in range(count):
            lengths.append(struct.unpack_from("<I", data, at)[0])
            at += sample_header
        at += sum(lengths)
    if at != len(data):
        problems.append(f"headers account for {at} of {len(data)} bytes")
    return problems


def check_module(path):
    problems = module_layout_problems(path.read_bytes())
    info = subprocess.run(["openmpt123", "--info", str(path)], capture_output=True, text=True)
    duration = re.search(r"Duration\.*: (\d+):([\d.]+)", info.stdout)
    seconds = int(duration.group(1)) * 60 + float(duration.group(2)) if duration else 0.0
    if seconds < MODULE_MIN_SECONDS:
        problems.append(f"openmpt123 gives {seconds:.1f} s, want at least {MODULE_MIN_SECONDS} s")
    with tempfile.TemporaryDirectory() as tmp:
        out = Path(tmp) / "render.wav"
        subprocess.run(["xmp", "-q", "-o", str(out), "--nocmd", str(path)], capture_output=True,
                       check=True)
        with wave.open(str(out)) as w:
            frames = np.frombuffer(w.readframes(w.getnframes()), "<i2")
            x = frames.astype(float).reshape(-1, 2) / 32768.0
    problems += level_problems(x)
    rendered = len(x) / 44100.0
    if rendered < MODULE_MIN_SECONDS:
        problems.append(f"xmp renders only {rendered:.1f} s")
    info = f"{seconds:.3f} s (openmpt123), xmp render {rendered:.3f} s, RMS {rms_db(x):.1f} dBFS"
    return info, problems


def main():
    default = Path(__file__).resolve().parent.parent / "data"
    data = Path(sys.argv[1]) if len(sys.argv) > 1 else default
    results = []
    for name, (shortest, longest) in EFFECTS.items():
        results.append((name, *check_effect(data / name, shortest, longest)))
    loudness = []
    for name in SONGS:
        info, problems, level = check_song(data / name)
        loudness.append(level)
        results.append((name, info, problems))
    if max(loudness) - min(loudness) > SONG_LOUDNESS_SPREAD_DB:
        results.append(("songs", "loudness",
                        [f"songs differ by {max(loudness) - min(loudness):.1f} dB"]))
    results.append((MODULE, *check_module(data / MODULE)))
    total = sum((data / name).stat().st_size for name in [*EFFECTS, *SONGS, MODULE])
    results.append(("all audio", f"{total} bytes",
                    [] if total <= ALL_AUDIO_MAX_BYTES else ["too large"]))

    failed = False
    for name, info, problems in results:
        print(f"{'FAIL' if problems else 'ok  '} {name}: {info}")
        for problem in problems:
            print(f"       {problem}")
        failed = failed or bool(problems)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
