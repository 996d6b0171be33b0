"""Formant synthesis of creature babble.

Voiced sounds are a sum of harmonics of a wobbling pitch, each harmonic
weighted by three resonances (formants) that glide from phoneme to phoneme;
hissing and popping consonants are bursts of band-passed noise. A phrase is a
list of (phoneme, seconds, pitch) steps, pitch being a factor on the base pitch.
"""

import numpy as np

from audiosynth import RATE, band_filter, phase, samples

# formant frequencies F1, F2, F3 in Hz and the loudness of the voiced part
VOICED = {
    "a": ((780, 1250, 2500), 1.0),
    "e": ((480, 1850, 2550), 1.0),
    "i": ((300, 2250, 2950), 0.9),
    "o": ((520, 880, 2450), 1.0),
    "u": ((330, 760, 2300), 0.85),
    "m": ((260, 1100, 2300), 0.3),
    "n": ((260, 1600, 2500), 0.3),
    "l": ((380, 1250, 2700), 0.55),
    "r": ((480, 1300, 1700), 0.7),
}

# noise band in Hz, loudness, and whether the noise is a short burst after a
# closure (plosive) rather than a held hiss; voicing keeps some buzz under it
NOISY = {
    "s": ((4200, 9000), 0.35, False, 0.0),
    "sh": ((1800, 6000), 0.4, False, 0.0),
    "f": ((1200, 7000), 0.2, False, 0.0),
    "h": ((500, 3500), 0.15, False, 0.0),
    "kh": ((900, 3500), 0.35, False, 0.0),
    "k": ((1400, 3800), 0.6, True, 0.0),
    "g": ((1100, 3000), 0.45, True, 0.2),
    "t": ((3000, 8000), 0.5, True, 0.0),
    "d": ((2500, 6000), 0.4, True, 0.2),
    "p": ((400, 1800), 0.5, True, 0.0),
    "b": ((300, 1500), 0.4, True, 0.2),
}

BANDWIDTHS = np.array([110.0, 140.0, 200.0])
FORMANT_GAINS = np.array([1.0, 0.55, 0.3])
TOP_HZ = 7500.0  # harmonics above this are left out
BURST = 0.018  # seconds of noise released by a plosive


def _smooth(x, seconds):
    """Moving Hann-window average, so targets glide instead of jumping."""
    k = max(3, samples(seconds) | 1)
    win = np.hanning(k)
    win /= win.sum()
    padded = np.concatenate((np.full(k // 2, x[0]), x, np.full(k // 2, x[-1])))
    return np.convolve(padded, win, mode="valid")


def _targets(phrase, n):
    """Per-sample formant, voicing and pitch targets plus the noise events."""
    formants = np.zeros((n, 3))
    voicing = np.zeros(n)
    pitch = np.ones(n)
    noises = []
    start = 0
    last_formants = VOICED["a"][0]
    last_pitch = 1.0
    for name, seconds, step_pitch in phrase:
        end = min(n, start + samples(seconds))
        if name in VOICED:
            last_formants, level = VOICED[name]
            voicing[start:end] = level
            if name == "r":
                t = np.arange(end - start) / RATE
                voicing[start:end] *= 0.55 + 0.45 * np.cos(2.0 * np.pi * 28.0 * t)
        elif name in NOISY:
            band, level, plosive, buzz = NOISY[name]
            voicing[start:end] = buzz
            if plosive:
                noises.append((max(start, end - samples(BURST)), end + samples(0.03), band, level,
                               True))
            else:
                noises.append((start, end, band, level, False))
        if step_pitch:
            last_pitch = step_pitch
        formants[start:end] = last_formants
        pitch[start:end] = last_pitch
        start = end
    formants[start:] = last_formants
    pitch[start:] = last_pitch
    return formants, voicing, pitch, noises


def speak(phrase, base_hz, rng, shift=1.0, vibrato=0.02, jitter=0.03, growl=0.0, tail=0.06):
    """Render a phrase; `shift` scales the formants (a smaller head sounds higher),
    `growl` adds a rough half-pitch undertone."""
    n = samples(sum(step[1] for step in phrase) + tail)
    formants, voicing, pitch, noises = _targets(phrase, n)
    formants = np.stack([_smooth(formants[:, j], 0.03) for j in range(3)], axis=1) * shift
    voicing = _smooth(voicing, 0.018)
    t = np.arange(n) / RATE
    wobble = _smooth(rng.standard_normal(n), 0.05)
    wobble /= max(np.max(np.abs(wobble)), 1e-9)
    f0 = (base_hz * _smooth(pitch, 0.04) * (1.0 + vibrato * np.sin(2.0 * np.pi * 6.0 * t))
          * (1.0 + jitter * wobble))

    ph = phase(f0)
    voiced = np.zeros(n)
    for k in range(1, int(TOP_HZ / np.min(f0)) + 1):
        fk = k * f0
        gain = np.zeros(n)
        for j in range(3):
            detune = (fk - formants[:, j]) / (BANDWIDTHS[j] * 0.5)
            gain += FORMANT_GAINS[j] / np.sqrt(1.0 + detune ** 2)
        gain *= np.clip((TOP_HZ - fk) / 1000.0, 0.0, 1.0) / k**0.3
        voiced += gain * np.sin(2.0 * np.pi * k * ph)
    if growl:
        voiced *= 1.0 + growl * np.cos(2.0 * np.pi * phase(f0 * 0.5))
    out = voiced * voicing / 3.0

    for begin, end, (lo, hi), level, plosive in noises:
        end = min(end, n)
        length = end - begin
        if length <= 0:
            continue
        hiss = band_filter(rng.standard_normal(length), lo, hi)
        hiss /= max(np.max(np.abs(hiss)), 1e-9)
        u = np.arange(length) / length
        env = np.exp(-u * 5.0) if plosive else np.sin(np.pi * u) ** 0.7
        out[begin:end] += level * hiss * env
    return out
