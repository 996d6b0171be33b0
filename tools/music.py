#!/usr/bin/python3
"""Render the menu theme and the battle march and encode them as Ogg Vorbis.

Usage: music.py [DATA_DIR]   (default: the repository's data/)

Each part of a song is played note by note on one of the instruments below,
panned and mixed; an echo is fed from the parts that ask for it. Sound that
rings past the end of the song is folded back onto its start, which is what
a listener hears when the song repeats, so the loop has no seam. Both songs
are mastered to the same loudness and encoded with oggenc at a fixed serial
number, so the files come out byte for byte the same each run.
"""

import subprocess
import sys
from pathlib import Path

import numpy as np

import songs
from audiosynth import (
    RATE,
    additive,
    adsr,
    band_filter,
    chip_noise,
    fade,
    midi_hz,
    phase,
    pulse,
    samples,
    stepped_triangle,
    to_pcm16,
)

LOUDNESS_DB = -17.0  # weighted RMS both songs are brought to
KNEE_DB = -5.0  # the limiter leaves everything below this alone
CEILING_DB = -2.0  # and never lets a peak past this
TAIL_SECONDS = 12.0  # room for releases and echoes past the loop end
QUALITY = "3"
SERIALS = {"menu_music.ogg": 7101, "sacredwar.ogg": 7102}


def _vibrato(n, f, depth, delay):
    t = np.arange(n) / RATE
    return f * (1.0 + depth * np.sin(2.0 * np.pi * 5.5 * t) * np.clip((t - delay) / 0.25, 0.0, 1.0))


def pulse_lead(f, gate, vel, rng):
    n = samples(gate + 0.4)
    freq = _vibrato(n, f, 0.006, 0.15)
    return vel * pulse(phase(freq), freq, 0.25) * adsr(n, 0.004, 0.2, 0.65, 0.07, gate * 0.92)


def flute(f, gate, vel, rng):
    n = samples(gate + 1.2)
    freq = _vibrato(n, f, 0.005, 0.25)
    tone = additive(phase(freq), [1.0, 0.18, 0.12, 0.05, 0.03])
    return vel * tone * adsr(n, 0.06, 0.4, 0.75, 0.22, gate * 0.95)


def arp(f, gate, vel, rng):
    n = samples(gate + 0.6)
    return vel * pulse(phase(f, n), f, 0.125) * adsr(n, 0.003, 0.16, 0.15, 0.1, gate)


def pad(f, gate, vel, rng):
    """Two slightly detuned soft squares with a slow swell."""
    n = samples(gate + 4.0)
    soft_square = [np.exp(-k / 5.0) / k if k % 2 else 0.0 for k in range(1, 16)]
    tone = sum(additive(phase(f * d, n), soft_square) for d in (0.996, 1.004))
    return vel * 0.5 * tone * adsr(n, 0.6, 1.0, 0.8, 0.7, gate)


def triangle(f, gate, vel, rng):
    n = samples(gate + 0.3)
    return vel * stepped_triangle(phase(f, n)) * adsr(n, 0.004, 0.3, 0.8, 0.04, gate * 0.95)


def bell(f, gate, vel, rng):
    n = samples(gate + 2.5)
    t = np.arange(n) / RATE
    partials = [(1.0, 1.0, 1.0), (2.0, 0.35, 0.5), (2.76, 0.2, 0.35), (4.07, 0.12, 0.2),
                (5.4, 0.06, 0.12)]
    tone = sum(a * np.sin(2.0 * np.pi * r * f * t) * np.exp(-t / tau) for r, a, tau in partials)
    return vel * tone * fade(n, 0.002, 0.3)


def brass(f, gate, vel, rng):
    """A sawtooth whose upper harmonics open on the attack and close again, like a horn."""
    n = samples(gate + 0.4)
    t = np.arange(n) / RATE
    ph = phase(f, n)
    brightness = 2.5 + 8.0 * np.exp(-t / 0.09)
    tone = np.zeros(n)
    for k in range(1, int(8000.0 / f) + 1):
        tone += np.exp(-(k - 1) / brightness) / k * np.sin(2.0 * np.pi * k * ph)
    return vel * tone * adsr(n, 0.02, 0.25, 0.7, 0.07, gate * 0.9)


def stab(f, gate, vel, rng):
    n = samples(gate + 0.3)
    return vel * pulse(phase(f, n), f, 0.5) * adsr(n, 0.002, 0.07, 0.2, 0.04, gate)


def kick(f, gate, vel, rng):
    n = samples(0.4)
    t = np.arange(n) / RATE
    sweep = 48.0 + 90.0 * np.exp(-t / 0.03)
    body = np.sin(2.0 * np.pi * phase(sweep)) * np.exp(-t / 0.16)
    click = chip_noise(n, 8000.0, rng) * np.exp(-t / 0.003) * 0.3
    return vel * (body + click) * fade(n, 0.0005, 0.05)


def snare(f, gate, vel, rng):
    n = samples(0.3)
    t = np.arange(n) / RATE
    rattle = band_filter(chip_noise(n, 9000.0, rng), 150.0, 10000.0) * np.exp(-t / 0.07)
    body = np.sin(2.0 * np.pi * 190.0 * t) * np.exp(-t / 0.04)
    return vel * (0.9 * rattle + 0.5 * body) * fade(n, 0.0005, 0.05)


def hat(f, gate, vel, rng):
    n = samples(0.1)
    t = np.arange(n) / RATE
    noise = band_filter(chip_noise(n, 22050.0, rng), 6000.0, 16000.0)
    return vel * noise * np.exp(-t / 0.022) * fade(n, 0.0005, 0.02)


def crash(f, gate, vel, rng):
    n = samples(2.2)
    t = np.arange(n) / RATE
    noise = band_filter(rng.standard_normal(n), 3000.0, 14000.0)
    return vel * noise * np.exp(-t / 0.6) * fade(n, 0.001, 0.3)


INSTRUMENTS = {
    "pulse": pulse_lead,
    "flute": flute,
    "arp": arp,
    "pad": pad,
    "triangle": triangle,
    "bell": bell,
    "brass": brass,
    "stab": stab,
    "kick": kick,
    "snare": snare,
    "hat": hat,
    "crash": crash,
}


def render(song, rng):
    """Stereo float mix of exactly one pass of the song, its tails folded onto the start."""
    beat = song.beat_seconds
    loop = samples(song.seconds)
    total = loop + samples(TAIL_SECONDS)
    mix = np.zeros((total, 2))
    send = np.zeros(total)
    for part in song.parts:
        mono = np.zeros(total)
        play = INSTRUMENTS[part.instrument]
        for note in part.notes:
            x = play(float(midi_hz(note.pitch)), note.length * beat, note.velocity, rng)
            at = samples(note.start * beat)
            mono[at : at + len(x)] += x
        angle = (part.pan + 1.0) * np.pi / 4.0  # constant-power pan
        mix[:, 0] += part.gain * np.cos(angle) * mono
        mix[:, 1] += part.gain * np.sin(angle) * mono
        send += part.gain * part.echo * mono
    delay = samples(song.echo_beats * beat)
    for tap in range(1, 9):  # ping-pong: the repeats alternate sides
        echo = 0.5 * song.echo_feedback ** (tap - 1) * send[: total - delay * tap]
        mix[delay * tap :, tap % 2] += echo
    if np.max(np.abs(mix[-samples(0.5) :])) > 1e-4:
        raise ValueError("tails ring past the render; raise TAIL_SECONDS")
    out = mix[:loop].copy()
    for start in range(loop, total, loop):
        rest = mix[start : start + loop]
        out[: len(rest)] += rest
    return out - out.mean(axis=0)


def loudness_db(x):
    """RMS level after a rough ear weighting: bass rolled off, presence lifted."""
    spectrum = np.fft.rfft(x, axis=0)
    f = np.fft.rfftfreq(len(x), 1.0 / RATE)[:, None]
    highpass = (f / 80.0) ** 2 / (1.0 + (f / 80.0) ** 2)
    presence = 1.0 + 0.6 * (f / 1700.0) ** 2 / (1.0 + (f / 1700.0) ** 2)
    weighted = np.fft.irfft(spectrum * highpass * presence, len(x), axis=0)
    return 10.0 * np.log10(np.mean(weighted**2))


def master(x):
    """Bring to the common loudness, then round off the few peaks above the knee."""
    x = x * 10.0 ** ((LOUDNESS_DB - loudness_db(x)) / 20.0)
    knee, ceiling = 10.0 ** (KNEE_DB / 20.0), 10.0 ** (CEILING_DB / 20.0)
    level = np.abs(x)
    over = level > knee
    squeezed = np.tanh((level[over] - knee) / (ceiling - knee))
    x[over] = np.sign(x[over]) * (knee + (ceiling - knee) * squeezed)
    return x


def encode(x, path, serial):
    path.parent.mkdir(parents=True, exist_ok=True)
    subprocess.run(
        ["oggenc", "-Q", "-r", "-B", "16", "-C", "2", "-R", str(RATE), "-q", QUALITY, "-s",
         str(serial), "-o", str(path), "-"],
        input=to_pcm16(x).tobytes(),
        check=True,
    )


def build():
    """Each song file, as (file name, mastered stereo samples)."""
    return [
        ("menu_music.ogg", master(render(songs.menu(), np.random.default_rng(61)))),
        ("sacredwar.ogg", master(render(songs.march(), np.random.default_rng(67)))),
    ]


def main():
    default = Path(__file__).resolve().parent.parent / "data"
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else default
    for name, x in build():
        encode(x, out / name, SERIALS[name])


if __name__ == "__main__":
    main()
