"""The two looping songs: a calm menu theme and the battle march.

Both are written in the notation of score.py. The accompaniment is derived
from each song's chord progression; the tunes are written out note by note.
"""

from score import Note, Part, Song, drums, melody, progression


def arpeggio(chords, low, pattern, step):
    """Broken chords: `pattern` indexes the triad plus its upper octave."""
    notes = []
    for c in chords:
        tones = c.tones(low)[:3]
        tones += [t + 12 for t in tones]
        for i in range(int(round(c.length / step))):
            notes.append(Note(c.start + i * step, step, tones[pattern[i % len(pattern)]],
                              0.7 if i % 2 else 0.85))
    return notes


def held_chords(chords, low):
    return [Note(c.start, c.length, t, 0.7) for c in chords for t in c.tones(low)[:3]]


def bass_line(chords, low, steps):
    """One note per (offset, length, interval) step in each chord: 0 root, 7 fifth, 12 octave."""
    notes = []
    for c in chords:
        root = c.tones(low)[0]
        for offset, length, interval in steps:
            if offset < c.length:
                notes.append(Note(c.start + offset, length, root + interval,
                                  0.9 if offset == 0 else 0.75))
    return notes


def stabs(chords, low, beats):
    """Short chords on the given beats of each bar (the "pah" of a march)."""
    notes = []
    for c in chords:
        for beat in beats:
            if c.start % 4 <= beat < c.start % 4 + c.length:
                at = c.start - c.start % 4 + beat
                notes += [Note(at, 0.4, t, 0.8) for t in c.tones(low)[:3]]
    return notes


def menu():
    """D minor, slow: a bell phrase, then a soft lead over broken chords."""
    chords = progression("Dm | Bb | Gm | A | Dm | Bb | F | A | Gm | Dm | Bb | Asus4 A")
    bell = melody("D5/3 F5/1 | D5/4 | Bb4/3 D5/1 | C#5/4")
    lead = melody(
        "A4/1.5 F4/0.5 G4/1 A4/1 | D5/2 C5/1 Bb4/1 | A4/1.5 G4/0.5 F4/1 C5/1 |"
        " C#5/1.5 D5/0.5 E5/2 | F5/1.5 E5/0.5 D5/1 Bb4/1 | A4/2 F4/1 A4/1 |"
        " G4/1 Bb4/1 D5/1 F5/1 | E5/3 r/1",
        start=16,
    )
    return Song(
        bpm=72,
        bars=12,
        echo_beats=0.75,
        echo_feedback=0.4,
        parts=[
            Part("pad", held_chords(chords, 57), gain=0.22, pan=0.0),
            Part("arp", arpeggio(chords, 50, [0, 1, 2, 3, 4, 3, 2, 1], 0.5), gain=0.25, pan=-0.35,
                 echo=0.5),
            Part("triangle", bass_line(chords, 38, [(0, 3, 0), (3, 1, 7)]), gain=0.36),
            Part("bell", bell, gain=0.32, pan=0.3, echo=0.6),
            Part("flute", lead, gain=0.36, pan=0.15, echo=0.35),
        ],
    )


MARCH_TUNE = (
    # first strain, bars 3-10
    "E4/0.75! B3/0.25 E4/0.75 G4/0.25 B4/2 | A4/0.75! G4/0.25 F#4/0.75 G4/0.25 E4/2 |"
    " A4/0.75! A4/0.25 C5/0.75 B4/0.25 A4/1 E5/1 | D#5/1.5! C5/0.5 B4/2 |"
    " E5/0.75! D5/0.25 B4/0.75 G4/0.25 E4/1 G4/1 | C5/0.75! B4/0.25 A4/0.75 G4/0.25 E5/2 |"
    " C5/1! A4/1 F#4/1! D#5/1 | E5/3! r/1 |"
    # second strain, bars 11-18
    " G5/1.5! E5/0.5 C5/1 E5/1 | D5/1.5! B4/0.5 G4/1 B4/1 |"
    " C5/0.75! B4/0.25 A4/0.75 B4/0.25 C5/1 E5/1 | B4/2! G4/1 B4/1 |"
    " E5/0.75! F#5/0.25 G5/0.75 E5/0.25 C5/1 G5/1 | F#5/1.5! E5/0.5 D5/1 A4/1 |"
    " B4/0.75! C5/0.25 D#5/0.75 E5/0.25 F#5/2 | F#5/1! D#5/1 B4/1 r/1 |"
    # close, bar 19
    " E5/1! B4/1 G4/1 E4/1"
)

SNARE = "X.xxx.x.X.xxx.x."
SNARE_FILL = "X.x.x.x.xxxxXXXX"


def march():
    """E minor at 128 beats a minute: two strains over drums, bass and chord stabs."""
    chords = progression(
        "Em | B7 | Em | Em | Am | B | Em | C | Am B | Em | C | G | Am | Em | C | D | B | B7 |"
        " Em | B7"
    )
    tune = melody(MARCH_TUNE, start=8)
    fills = {1, 9, 17, 19}  # bars (from 0) that end in a snare roll
    snare, kick, hats = [], [], []
    for bar in range(20):
        at = bar * 4
        snare += drums(SNARE_FILL if bar in fills else SNARE, start=at)
        kick += drums("X...x...X...x...", start=at)
        hats += drums("x.x.x.x.x.x.x.x.", start=at)
    crash = drums("X", start=8) + drums("X", start=40)  # the start of each strain
    return Song(
        bpm=128,
        bars=20,
        echo_beats=0.75,
        echo_feedback=0.25,
        parts=[
            Part("pulse", tune, gain=0.3, pan=0.1, echo=0.25),
            Part("brass", [Note(n.start, n.length, n.pitch - 12, n.velocity) for n in tune],
                 gain=0.22, pan=-0.1),
            Part("stab", stabs(chords, 55, [1, 3]), gain=0.2, pan=0.35),
            Part("triangle", bass_line(chords, 40, [(0, 0.9, 0), (1, 0.9, 7), (2, 0.9, 0),
                                                    (3, 0.9, 7)]), gain=0.55),
            Part("snare", snare, gain=0.3, pan=-0.15),
            Part("kick", kick, gain=0.6),
            Part("hat", hats, gain=0.14, pan=0.3),
            Part("crash", crash, gain=0.18, pan=-0.3),
        ],
    )
