"""Serialise a FastTracker II extended module (XM version 1.04).

Layout: a 60-byte file header, a 276-byte song header ending in the 256-entry
order table, the patterns (packed: each cell a flag byte saying which of note,
instrument, volume, effect and parameter follow), then each instrument header
with its one sample header and the sample's 16-bit delta-coded data.
"""

import struct
from dataclasses import dataclass

import numpy as np

KEY_OFF = 97  # the note value that releases a held note
SONG_HEADER_SIZE = 276
INSTRUMENT_HEADER_SIZE = 263
SAMPLE_HEADER_SIZE = 40
SAMPLE_16BIT = 0x10
FORWARD_LOOP = 0x01
LINEAR_FREQUENCIES = 0x01
C4_RATE = 8363.0  # Hz a sample plays at for note C-4 with no relative note or finetune
C4 = 49  # XM note number of C-4; C-0 is 1


@dataclass
class Sample:
    data: np.ndarray  # float, -1..1
    loop_start: int = 0  # in samples
    loop_length: int = 0  # in samples; 0 plays the sample once
    volume: int = 64  # 0..64
    relative_note: int = 0  # semitones
    finetune: int = 0  # 1/128 semitone, -128..127
    panning: int = 128  # 0 left .. 255 right


@dataclass
class Instrument:
    name: str
    sample: Sample
    envelope: tuple = ()  # (tick, volume 0..64) points; empty plays the sample as it is
    sustain_point: int = 0  # envelope point held until key off
    fadeout: int = 0  # volume lost per tick after key off, in 1/65536 of full
    vibrato: tuple = (0, 0, 0, 0)  # automatic vibrato: waveform, sweep, depth, rate


@dataclass(frozen=True)
class Cell:
    note: int = 0  # 1..96, KEY_OFF, or 0 for none
    instrument: int = 0  # 1-based, 0 for none
    volume: int = 0  # volume column byte (0x10 + 0..64 sets the volume)
    effect: int = 0
    param: int = 0


def tuning(rate):
    """Relative note and finetune that make note C-4 play a sample at `rate` Hz."""
    semitones = 12.0 * np.log2(rate / C4_RATE)
    relative = int(np.floor(semitones))
    finetune = int(round((semitones - relative) * 128.0))
    if finetune == 128:
        relative, finetune = relative + 1, 0
    return relative, finetune


def _fixed(text, size):
    return text.encode("ascii").ljust(size, b"\0")[:size]


def _pack_pattern(rows):
    packed = bytearray()
    for row in rows:
        for cell in row:
            fields = (cell.note, cell.instrument, cell.volume, cell.effect, cell.param)
            mask = sum(1 << i for i, value in enumerate(fields) if value)
            packed.append(0x80 | mask)
            packed += bytes(value for value in fields if value)
    return struct.pack("<IBHH", 9, 0, len(rows), len(packed)) + bytes(packed)


def _pcm16_deltas(data):
    values = np.round(np.clip(data, -1.0, 1.0) * 32767.0).astype(np.int32)
    deltas = np.diff(values, prepend=0)
    return (((deltas + 32768) % 65536) - 32768).astype("<i2").tobytes()


def _instrument(inst):
    s = inst.sample
    points = list(inst.envelope)[:12]
    envelope = b"".join(struct.pack("<HH", tick, value) for tick, value in points).ljust(48, b"\0")
    volume_type = (0x01 | 0x02) if points else 0  # on, with a sustain point
    header = struct.pack("<I22sBH", INSTRUMENT_HEADER_SIZE, _fixed(inst.name, 22), 0, 1)
    header += struct.pack("<I", SAMPLE_HEADER_SIZE) + bytes(96)  # every note uses sample 0
    header += envelope + bytes(48)
    header += struct.pack("<BBBBBBBBBB", len(points), 0, inst.sustain_point, 0, 0, 0, 0, 0,
                          volume_type, 0)
    header += struct.pack("<BBBBH", *inst.vibrato, inst.fadeout)
    header = header.ljust(INSTRUMENT_HEADER_SIZE, b"\0")
    kind = SAMPLE_16BIT | (FORWARD_LOOP if s.loop_length else 0)
    sample_header = struct.pack(
        "<IIIBbBBbB22s",
        2 * len(s.data),
        2 * s.loop_start,
        2 * s.loop_length,
        s.volume,
        s.finetune,
        kind,
        s.panning,
        s.relative_note,
        0,
        _fixed(inst.name, 22),
    )
    return header + sample_header + _pcm16_deltas(s.data)


def module(name, channels, speed, bpm, orders, patterns, instruments, restart=0):
    """The bytes of a module; `patterns` are lists of rows, each row one Cell per channel."""
    for pattern in patterns:
        for row in pattern:
            if len(row) != channels:
                raise ValueError("every row needs one cell per channel")
    head = (b"Extended Module: " + _fixed(name, 20) + b"\x1a" + _fixed("Quarnet xm.py", 20)
            + struct.pack("<H", 0x0104))
    head += struct.pack(
        "<IHHHHHHHH",
        SONG_HEADER_SIZE,
        len(orders),
        restart,
        channels,
        len(patterns),
        len(instruments),
        LINEAR_FREQUENCIES,
        speed,
        bpm,
    )
    head += bytes(orders).ljust(256, b"\0")
    return (head + b"".join(_pack_pattern(p) for p in patterns)
            + b"".join(_instrument(i) for i in instruments))
