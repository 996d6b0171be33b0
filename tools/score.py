"""A compact text notation for writing music by hand.

Melodies are written bar by bar: "A4/1.5 F4/0.5 G4/2 | r/4", a note name with
octave (C4 = middle C, MIDI 60; sharps with #, flats with b) or r for a rest,
then its length in beats; a trailing ! accents the note. Bars are separated
by |, and each bar must add up to a whole bar, which catches typing slips.
Chord progressions use the same bars: "Dm | Bb | Gm A7" (two chords in a bar
share it equally). Drum parts are grids of sixteenth notes: x a hit, X an
accented hit, . silence, spaces ignored.
"""

from dataclasses import dataclass

PITCH_CLASSES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
CHORD_SHAPES = {
    "": (0, 4, 7),
    "m": (0, 3, 7),
    "7": (0, 4, 7, 10),
    "m7": (0, 3, 7, 10),
    "maj7": (0, 4, 7, 11),
    "sus4": (0, 5, 7),
    "dim": (0, 3, 6),
}
ACCENT = 1.0
NORMAL = 0.78


@dataclass(frozen=True)
class Note:
    start: float  # beats from the start of the song
    length: float  # beats
    pitch: int  # MIDI note number
    velocity: float  # 0..1


@dataclass(frozen=True)
class Chord:
    start: float  # beats
    length: float  # beats
    root: int  # pitch class 0..11
    intervals: tuple  # semitones above the root

    def tones(self, low):
        """The chord's notes, root first, from the lowest root at or above MIDI `low`."""
        base = low + (self.root - low) % 12
        return [base + i for i in self.intervals]


def _split_pitch(text):
    """(semitones above the C of its octave, the text after the note name) of "F#3" or "Bbm".

    The semitones are not wrapped: Cb is -1 and B# is 12, in the octave the name is written in."""
    letter, rest = text[0].upper(), text[1:]
    if letter not in PITCH_CLASSES:
        raise ValueError(f"unknown note name {text!r}")
    shift = 0
    while rest[:1] in ("#", "b"):
        shift += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return PITCH_CLASSES[letter] + shift, rest


def pitch(name):
    """MIDI number of a note name such as "C4", "F#3" or "Bb5"."""
    semitone, octave = _split_pitch(name)
    return 12 * (int(octave) + 1) + semitone


def _bars(text):
    return [bar.split() for bar in text.split("|")]


def melody(text, start=0.0, beats_per_bar=4, transpose=0):
    """Notes of a melody written in the bar notation, from beat `start`."""
    notes = []
    at = start
    for number, bar in enumerate(_bars(text), start=1):
        bar_start = at
        for token in bar:
            accent = token.endswith("!")
            name, length = token.rstrip("!").split("/")
            length = float(length)
            if name != "r":
                notes.append(Note(at, length, pitch(name) + transpose,
                                  ACCENT if accent else NORMAL))
            at += length
        if abs(at - bar_start - beats_per_bar) > 1e-9:
            raise ValueError(f"bar {number} of {text[:30]!r}... lasts {at - bar_start} beats")
    return notes


def progression(text, start=0.0, beats_per_bar=4):
    """Chords of a progression written in the bar notation."""
    chords = []
    for number, bar in enumerate(_bars(text)):
        share = beats_per_bar / len(bar)
        for i, name in enumerate(bar):
            semitone, quality = _split_pitch(name)
            root = semitone % 12
            if quality not in CHORD_SHAPES:
                raise ValueError(f"unknown chord {name!r}")
            chords.append(Chord(start + number * beats_per_bar + i * share, share, root,
                                CHORD_SHAPES[quality]))
    return chords


def drums(text, start=0.0, step=0.25):
    """Hits of a sixteenth-note grid; the pitch field is unused and set to 0."""
    hits = []
    for i, mark in enumerate(text.replace(" ", "").replace("|", "")):
        if mark in "xX":
            hits.append(Note(start + i * step, step, 0, ACCENT if mark == "X" else NORMAL))
        elif mark != ".":
            raise ValueError(f"unknown drum mark {mark!r}")
    return hits


@dataclass(frozen=True)
class Part:
    instrument: str  # a name from the synthesiser's instrument table
    notes: list
    gain: float = 1.0
    pan: float = 0.0  # -1 left .. +1 right
    echo: float = 0.0  # share sent to the song's echo


@dataclass(frozen=True)
class Song:
    bpm: float
    bars: int
    parts: list
    beats_per_bar: int = 4
    echo_beats: float = 0.75  # echo delay
    echo_feedback: float = 0.0

    @property
    def beat_seconds(self):
        return 60.0 / self.bpm

    @property
    def seconds(self):
        return self.bars * self.beats_per_bar * self.beat_seconds
