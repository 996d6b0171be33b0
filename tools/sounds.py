#!/usr/bin/python3
"""Synthesise the game's sound effects as 16-bit mono WAV files.

Usage: sounds.py [DATA_DIR]   (default: the repository's data/)
Every sound has its own fixed random seed, so the output is byte for byte
the same on every run.
"""

import sys
from pathlib import Path

import numpy as np

from audiosynth import (
    RATE,
    band_filter,
    chip_noise,
    crush,
    fade,
    midi_hz,
    normalize_peak,
    phase,
    pulse,
    remove_dc,
    samples,
    saw,
    write_wav,
)
from voice import speak


def finish(x, peak_db, fade_in=0.002, fade_out=0.02):
    """Remove DC, fade the edges to silence and set the peak level."""
    x = remove_dc(x) * fade(len(x), fade_in, fade_out)
    return normalize_peak(x, peak_db)


def tink():
    """A bright bell: a thin pulse strike over inharmonic sine partials."""
    n = samples(0.7)
    t = np.arange(n) / RATE
    f = midi_hz(88)  # E6
    strike = pulse(phase(f, n), f, duty=0.25) * np.exp(-t / 0.05)
    partials = [(1.0, 1.0, 0.30), (2.76, 0.5, 0.12), (5.40, 0.3, 0.05), (8.93, 0.15, 0.025)]
    bell = sum(a * np.sin(2.0 * np.pi * r * f * t) * np.exp(-t / tau) for r, a, tau in partials)
    return finish(0.35 * strike + bell, -3.0, fade_in=0.001, fade_out=0.05)


def shot():
    """A snappy "pew": a pulse wave sweeping down fast, with a puff of noise."""
    n = samples(0.2)
    t = np.arange(n) / RATE
    f = 180.0 + 1500.0 * np.exp(-t / 0.045)
    duty = 0.2 + 0.3 * t / t[-1]
    tone = pulse(phase(f), f, duty=duty) * np.exp(-t / 0.07)
    puff = chip_noise(n, 12000.0, np.random.default_rng(11)) * np.exp(-t / 0.012)
    return finish(crush(0.8 * tone + 0.35 * puff, bits=8, hold=2), -2.0, fade_in=0.001)


def _record(rng):
    """A few seconds of a chiptune groove on dusty vinyl, for the scratch to play."""
    length = 3.0
    n = samples(length)
    music = np.zeros(n)
    beat = 60.0 / 120.0
    chord = midi_hz([57, 60, 64])  # A minor
    for i in range(int(length / beat)):
        start = samples(i * beat)
        seg = n - start
        u = np.arange(seg) / RATE
        for f in chord:
            music[start:] += 0.25 * saw(phase(f, seg), f) * np.exp(-u / 0.35)
        kick_f = 50.0 + 110.0 * np.exp(-u / 0.03)
        music[start:] += 0.8 * np.sin(2.0 * np.pi * phase(kick_f)) * np.exp(-u / 0.15)
    singer = speak([("a", 0.6, 1.0), ("o", 0.6, 1.2), ("a", 0.8, 0.9), ("e", 1.0, 1.0)], 220.0, rng)
    music += 0.6 * singer[:n]
    music = band_filter(music, 60.0, 4500.0)
    dust = np.zeros(n)
    clicks = rng.choice(n, size=int(length * 14), replace=False)
    dust[clicks] = rng.uniform(-1.0, 1.0, size=clicks.size)
    dust = band_filter(dust, 800.0, 9000.0)
    dust *= 0.5 / max(np.max(np.abs(dust)), 1e-9)
    music *= 1.0 / max(np.max(np.abs(music)), 1e-9)
    return music + dust + 0.02 * band_filter(rng.standard_normal(n), 2000.0, 9000.0)


def scratch():
    """A hand pushes the record back and forth, then lets it spin down to a stop.

    The playhead follows a smooth path through record time; how fast it moves
    sets the pitch (and direction) of what the needle reads.
    """
    rng = np.random.default_rng(23)
    record = _record(rng)
    n = samples(1.5)
    t = np.arange(n) / RATE
    # (seconds of output, seconds into the record) the hand passes through;
    # the playhead eases in and out of each point, so it stops between strokes
    strokes = [(0.00, 1.00), (0.11, 1.26), (0.24, 0.96), (0.33, 1.20), (0.49, 0.90), (0.56, 1.02)]
    pos = np.zeros(n)
    for (t0, p0), (t1, p1) in zip(strokes, strokes[1:]):
        span = (t >= t0) & (t < t1)
        u = (t[span] - t0) / (t1 - t0)
        pos[span] = p0 + (p1 - p0) * (0.5 - 0.5 * np.cos(np.pi * u))
    # released: the platter spins up under the needle, then brakes to a stop
    t_free, p_free = strokes[-1]
    free = t >= t_free
    u = (t[free] - t_free) / (t[-1] - t_free)
    velocity = 1.3 * np.minimum(1.0, (t[free] - t_free) / 0.04) * (1.0 - u) ** 2
    pos[free] = p_free + np.cumsum(velocity) / RATE
    speed = np.abs(np.gradient(pos) * RATE)

    idx = pos * RATE
    read = np.interp(idx, np.arange(len(record)), record)
    friction = band_filter(rng.standard_normal(n), 300.0, 5000.0) * np.minimum(speed, 2.0) * 0.08
    loudness = np.minimum(speed, 1.5) ** 0.6
    return finish(crush((read + friction) * loudness, bits=10, hold=1), -2.0, fade_in=0.003,
                  fade_out=0.08)


def squeal(seed, sweep, vowels, seconds):
    """A short creature squeal: a small, high voice riding a fast pitch sweep."""
    rng = np.random.default_rng(seed)
    steps = [(v, seconds / len(vowels), p) for v, p in zip(vowels, sweep)]
    voice = speak(steps, 620.0, rng, shift=1.25, vibrato=0.05, jitter=0.04, tail=0.03)
    return finish(crush(voice / np.max(np.abs(voice)), bits=8, hold=1), -3.0, fade_out=0.04)


def babble(seed, phrase, base_hz, peak_db, growl=0.0, drive=1.0):
    """Creature gibberish, slightly overdriven and crushed to fit the chip sound."""
    rng = np.random.default_rng(seed)
    x = speak(phrase, base_hz, rng, shift=1.12, growl=growl)
    x = np.tanh(drive * x / np.max(np.abs(x)))
    return finish(crush(x, bits=8, hold=2), peak_db, fade_out=0.04)


SPEAK1 = [
    ("g", 0.05, 1.1), ("a", 0.09, 1.25), ("r", 0.05, 1.1), ("o", 0.08, 1.0),
    ("b", 0.04, 0.0), ("u", 0.07, 1.15), ("l", 0.04, 1.1), ("i", 0.1, 1.3),
]
SPEAK2 = [
    ("m", 0.05, 0.95), ("o", 0.08, 1.0), ("k", 0.05, 0.0), ("e", 0.07, 1.3),
    ("sh", 0.06, 0.0), ("a", 0.1, 1.1), ("n", 0.05, 0.9), ("u", 0.06, 0.8),
]
CURSE = [
    ("sh", 0.12, 1.2), ("a", 0.1, 1.35), ("i", 0.09, 1.2), ("s", 0.09, 0.0), ("e", 0.12, 1.0),
    ("k", 0.09, 0.0), ("o", 0.16, 1.4), ("o", 0.08, 1.05), ("kh", 0.06, 0.0), ("r", 0.06, 0.9),
    ("f", 0.1, 0.0),
]


def build():
    """Every sound file, as (path relative to data/, float samples)."""
    return [
        ("tink.wav", tink()),
        ("shot.wav", shot()),
        ("scratch.wav", scratch()),
        ("hivardek_sounds/death1.wav", squeal(31, [1.0, 1.6, 1.9, 1.2], "eiia", 0.3)),
        ("hivardek_sounds/death2.wav", squeal(37, [1.7, 1.4, 1.1, 0.8, 0.6], "iaaou", 0.38)),
        ("hivardek_sounds/speak1.wav", babble(41, SPEAK1, 175.0, -3.0)),
        ("hivardek_sounds/speak2.wav", babble(43, SPEAK2, 160.0, -3.0)),
        ("hivardek_sounds/sheisse-koph.wav", babble(47, CURSE, 120.0, -1.5, growl=0.6, drive=2.5)),
    ]


def main():
    default = Path(__file__).resolve().parent.parent / "data"
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else default
    for name, x in build():
        write_wav(out / name, x)


if __name__ == "__main__":
    main()
