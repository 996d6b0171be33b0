#!/usr/bin/python3
"""Compose the game-over dirge and write it as an XM tracker module.

Usage: xm.py [DATA_DIR]   (default: the repository's data/)

Four synthesised instruments (a soft pad, a console-style triangle bass, a
bell and a muffled drum) play twelve slow bars in G minor, one beat a second.
The pad alternates between two sets of three channels bar by bar, so one
chord fades out while the next swells in.
"""

import sys
from pathlib import Path

import numpy as np

from audiosynth import additive, fade, midi_hz, phase, stepped_triangle
from score import melody, progression
from xmwriter import KEY_OFF, Cell, Instrument, Sample, module, tuning

CYCLE = 64  # samples per period of the pitched samples at their home note
RATE = float(midi_hz(60)) * CYCLE  # their sample rate: middle C is one CYCLE
SPEED = 6  # ticks per row
BPM = 60  # 24 ticks a second, so a row lasts a quarter of a second
ROWS_PER_BEAT = 4
BARS = 12
ROWS_PER_PATTERN = 64
PAD_A, PAD_B, BASS, BELL_A, BELL_B, DRUM = 0, 3, 6, 7, 8, 9  # first channel of each voice
CHANNELS = 10
PAD, BASS_INST, BELL_INST, DRUM_INST = 1, 2, 3, 4  # instrument numbers

# raylib's module player sums the channels with no attenuation and clips at
# full scale, so every sample peaks well below it
SAMPLE_PEAK = 0.5

CHORDS = "Gm | Eb | Cm | D | Gm | Bb | Cm | D | Eb | Cm | Gm | D"
TUNE = (
    "D5/2 Bb4/1 A4/1 | G4/2 Bb4/1 Eb5/1 | D5/2 C5/1 Bb4/1 | A4/3 F#4/1 |"
    " G4/2 Bb4/1 D5/1 | F5/2 D5/1 Bb4/1 | Eb5/2 D5/1 C5/1 | D5/4 |"
    " G5/2 F5/1 Eb5/1 | D5/2 C5/1 Eb5/1 | D5/2 Bb4/1 A4/1 | A4/2 F#4/2"
)


def _scaled(data):
    return SAMPLE_PEAK * data / np.max(np.abs(data))


def _tuned(data, **kwargs):
    relative, finetune = tuning(RATE)
    return Sample(_scaled(data), relative_note=relative, finetune=finetune, **kwargs)


def pad_sample():
    """Three soft squares of 128, 129 and 127 periods in one loop: a slow chorus that loops."""
    length = 128 * CYCLE
    ph = np.arange(length) / length
    soft_square = [np.exp(-k / 4.0) / k if k % 2 else 0.0 for k in range(1, 16)]
    data = sum(additive((ph * cycles) % 1.0, soft_square) for cycles in (128, 129, 127))
    return _tuned(data, loop_length=length, volume=22)


def bass_sample():
    length = 4 * CYCLE
    data = stepped_triangle((np.arange(length) / CYCLE) % 1.0)
    return _tuned(data, loop_length=length, volume=48, panning=120)


def bell_sample():
    n = int(2.0 * RATE)
    t = np.arange(n) / RATE
    f = RATE / CYCLE
    partials = [(1.0, 1.0, 0.9), (2.0, 0.3, 0.45), (2.76, 0.25, 0.3), (4.07, 0.12, 0.18),
                (5.4, 0.06, 0.1)]
    data = sum(a * np.sin(2.0 * np.pi * r * f * t) * np.exp(-t / tau) for r, a, tau in partials)
    data *= fade(n, 0.002, 0.05, rate=RATE)
    return _tuned(data, volume=64, panning=170)


def drum_sample():
    """A muffled funeral drum: a falling low thud with a breath of noise."""
    n = int(1.2 * RATE)
    t = np.arange(n) / RATE
    f = 55.0 + 55.0 * np.exp(-t / 0.06)
    ph = phase(f, rate=RATE)
    rng = np.random.default_rng(71)
    noise = np.convolve(rng.standard_normal(n), np.ones(24) / 24.0, mode="same")
    data = (np.sin(2.0 * np.pi * ph) + 0.5 * noise * np.exp(-t / 0.03)) * np.exp(-t / 0.4)
    data *= fade(n, 0.003, 0.05, rate=RATE)
    return Sample(_scaled(data), volume=56, panning=100)


def instruments():
    return [
        Instrument(
            "soft pad", pad_sample(), envelope=((0, 0), (30, 64), (72, 54)), sustain_point=2,
            fadeout=1800,
            vibrato=(0, 48, 3, 5),
        ),
        Instrument("triangle bass", bass_sample(), envelope=((0, 0), (2, 64), (30, 44)),
                   sustain_point=2, fadeout=3000),
        Instrument("bell", bell_sample()),
        Instrument("funeral drum", drum_sample()),
    ]


def xm_note(midi):
    return midi - 11  # C-4 (49) is middle C (MIDI 60)


def volume(level):
    return 0x10 + level


def grid():
    """All rows of the song, one Cell per channel."""
    rows_per_bar = 4 * ROWS_PER_BEAT
    total = BARS * rows_per_bar
    cells = [[Cell() for _ in range(CHANNELS)] for _ in range(total)]

    for bar, chord in enumerate(progression(CHORDS)):
        at = bar * rows_per_bar
        first = PAD_A if bar % 2 == 0 else PAD_B
        for i, tone in enumerate(chord.tones(55)[:3]):
            cells[at][first + i] = Cell(xm_note(tone), PAD)
            cells[(at + rows_per_bar) % total][first + i] = Cell(KEY_OFF)
        root = chord.tones(36)[0]
        cells[at][BASS] = Cell(xm_note(root), BASS_INST)
        cells[at + 3 * ROWS_PER_BEAT][BASS] = Cell(KEY_OFF)
        cells[at][DRUM] = Cell(xm_note(60), DRUM_INST, volume(64))
        cells[at + 2 * ROWS_PER_BEAT][DRUM] = Cell(xm_note(60), DRUM_INST, volume(36))

    for i, note in enumerate(melody(TUNE)):
        row = int(round(note.start * ROWS_PER_BEAT))
        level = 64 if note.start % 4 == 0 else 52
        cells[row][BELL_A if i % 2 == 0 else BELL_B] = Cell(xm_note(note.pitch), BELL_INST,
                                                            volume(level))
    return cells


def build():
    cells = grid()
    patterns = [cells[i : i + ROWS_PER_PATTERN] for i in range(0, len(cells), ROWS_PER_PATTERN)]
    return module("Daily Agony", CHANNELS, SPEED, BPM, list(range(len(patterns))), patterns,
                  instruments())


def main():
    default = Path(__file__).resolve().parent.parent / "data"
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else default
    out.mkdir(parents=True, exist_ok=True)
    (out / "dailyagony.xm").write_bytes(build())


if __name__ == "__main__":
    main()
