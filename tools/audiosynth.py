"""Oscillators, envelopes, filters and WAV output shared by the audio generators.

Everything works on float64 numpy arrays at RATE samples per second, full scale
being +-1.0. Oscillators take a phase in cycles (0..1 repeating) so that pitch
sweeps and vibrato come from integrating a frequency curve.
"""

import wave

import numpy as np

RATE = 44100


def samples(duration):
    """Number of samples in `duration` seconds."""
    return int(round(duration * RATE))


def midi_hz(note):
    """Frequency of a MIDI note number (69 = A4 = 440 Hz); works on arrays."""
    return 440.0 * 2.0 ** ((np.asarray(note, dtype=float) - 69.0) / 12.0)


def phase(freq, n=None, rate=RATE):
    """Running phase in cycles of a constant or per-sample frequency in Hz."""
    freq = np.broadcast_to(np.asarray(freq, dtype=float), (n,) if n else np.shape(freq))
    steps = freq / rate
    ph = np.concatenate(([0.0], np.cumsum(steps[:-1])))
    return ph % 1.0


def _blep(t, dt):
    """PolyBLEP residual that rounds off a unit step at phase 0."""
    out = np.zeros_like(t)
    rising = t < dt
    x = t[rising] / dt[rising]
    out[rising] = x + x - x * x - 1.0
    falling = t > 1.0 - dt
    x = (t[falling] - 1.0) / dt[falling]
    out[falling] = x * x + x + x + 1.0
    return out


def pulse(ph, freq, duty=0.5, rate=RATE):
    """Band-limited pulse wave; `duty` may be a per-sample array."""
    dt = np.broadcast_to(np.asarray(freq, dtype=float) / rate, ph.shape)
    duty = np.broadcast_to(np.asarray(duty, dtype=float), ph.shape)
    naive = np.where(ph < duty, 1.0, -1.0)
    out = naive + _blep(ph, dt) - _blep((ph - duty) % 1.0, dt)
    # a pulse wave carries DC unless the duty is 50 %
    return out - (2.0 * duty - 1.0)


def saw(ph, freq, rate=RATE):
    """Band-limited rising sawtooth."""
    dt = np.broadcast_to(np.asarray(freq, dtype=float) / rate, ph.shape)
    return 2.0 * ph - 1.0 - _blep(ph, dt)


def stepped_triangle(ph, steps=16):
    """Triangle quantised to a few levels, the classic console bass voice."""
    tri = 1.0 - 4.0 * np.abs(ph - 0.5)
    return (np.floor((tri + 1.0) * 0.5 * steps - 1e-9) + 0.5) / steps * 2.0 - 1.0


def additive(ph, amps):
    """Sum of harmonics k = 1.. with the given amplitudes on a running phase."""
    out = np.zeros_like(ph)
    for k, a in enumerate(amps, start=1):
        if a:
            out += a * np.sin(2.0 * np.pi * k * ph)
    return out


def chip_noise(n, hold_hz, rng):
    """Random +-1 levels held for RATE / hold_hz samples, like a console noise channel."""
    hold = max(1, int(round(RATE / hold_hz)))
    levels = rng.choice([-1.0, 1.0], size=n // hold + 1)
    return np.repeat(levels, hold)[:n]


def band_filter(x, lo, hi, slope=0.15):
    """Zero-phase band-pass with soft edges (FFT mask); lo/hi in Hz."""
    spectrum = np.fft.rfft(x)
    f = np.fft.rfftfreq(len(x), 1.0 / RATE)
    lo_gain = 1.0 if lo <= 0 else 1.0 / (1.0 + (lo / np.maximum(f, 1e-3)) ** (1.0 / slope))
    hi_gain = 1.0 / (1.0 + (f / hi) ** (1.0 / slope))
    return np.fft.irfft(spectrum * lo_gain * hi_gain, len(x))


def adsr(n, attack, decay, sustain, release, gate):
    """Linear attack, exponential decay to `sustain`, exponential release.

    Times are in seconds. The key is held for `gate` seconds and the envelope
    runs for n samples, so n should cover gate plus a few release times; the
    last samples are faded so the tail ends on silence.
    """
    t = np.arange(n) / RATE
    on = np.where(
        t < attack,
        t / max(attack, 1e-6),
        sustain + (1.0 - sustain) * np.exp(-np.maximum(t - attack, 0.0) / max(decay, 1e-6)),
    )
    held = on[min(samples(gate), n - 1)]
    released = held * np.exp(-np.maximum(t - gate, 0.0) / max(release, 1e-6))
    return np.where(t < gate, on, released) * fade(n, 0.0, min(release, 0.5 * n / RATE))


def fade(n, fade_in, fade_out, rate=RATE):
    """Raised-cosine fade in and out so a sound starts and ends on silence."""
    env = np.ones(n)
    k = min(int(round(fade_in * rate)), n)
    if k:
        env[:k] *= 0.5 - 0.5 * np.cos(np.pi * np.arange(k) / k)
    k = min(int(round(fade_out * rate)), n)
    if k:
        env[n - k:] *= 0.5 + 0.5 * np.cos(np.pi * np.arange(1, k + 1) / k)
    return env


def crush(x, bits=8, hold=2):
    """Lower the sample rate and word length for a small-console grit."""
    held = np.repeat(x[::hold], hold)[: len(x)]
    levels = 2 ** (bits - 1)
    return np.round(held * levels) / levels


def remove_dc(x):
    return x - np.mean(x)


def normalize_peak(x, peak_db):
    """Scale so the largest absolute sample sits at peak_db dBFS."""
    return x * (10.0 ** (peak_db / 20.0) / np.max(np.abs(x)))


def to_pcm16(x):
    """Float +-1.0 to little-endian 16-bit integers; refuses to clip."""
    scaled = np.round(x * 32767.0)
    if np.max(np.abs(scaled)) > 32767:
        raise ValueError("signal clips")
    return scaled.astype("<i2")


def write_wav(path, x, channels=1):
    """Write float samples (mono, or interleaved frames x channels) as 16-bit PCM."""
    path.parent.mkdir(parents=True, exist_ok=True)
    with wave.open(str(path), "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(to_pcm16(x).tobytes())
