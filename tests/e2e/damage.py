"""Damaged copies of the game's data files, made from the originals: cut short, replaced with
garbage, or with one header field set to a value no encoder writes. Where a format guards its
headers with a checksum (PNG chunks, Ogg pages), the checksum is made right again, so that the
decoder takes the bad field at its word."""

import random
import re
import struct
import zlib

# Each function below returns a function from the original file's bytes to the damaged ones.


def cut(keep):
    """The first `keep` bytes; a float keeps that share of the file."""
    def make(data):
        return data[:int(len(data) * keep) if isinstance(keep, float) else keep]
    return make


def garbage(size=4096, seed=16):
    """Random bytes in place of the file."""
    def make(_data):
        return random.Random(seed).randbytes(size)
    return make


def _put(data, offset, fmt, value):
    damaged = bytearray(data)
    struct.pack_into(fmt, damaged, offset, value)
    return damaged


# WAV: RIFF chunks after the 12-byte file header; the "fmt " chunk holds, little-endian, format (H),
# channels (H), sample rate (I), byte rate (I), block align (H) and bits per sample (H).
WAV_FIELDS = {"format": (0, "<H"), "channels": (2, "<H"), "rate": (4, "<I"), "byte_rate": (8, "<I"),
              "block_align": (12, "<H"), "bits": (14, "<H")}


def _wav_chunk(data, tag):
    pos = 12
    while pos + 8 <= len(data):
        name, size = data[pos:pos + 4], struct.unpack_from("<I", data, pos + 4)[0]
        if name == tag:
            return pos
        pos += 8 + size + (size & 1)
    raise ValueError("no %r chunk" % tag)


def wav_field(name, value):
    offset, fmt = WAV_FIELDS[name]

    def make(data):
        return _put(data, _wav_chunk(data, b"fmt ") + 8 + offset, fmt, value)
    return make


def wav_data_size(value):
    def make(data):
        return _put(data, _wav_chunk(data, b"data") + 4, "<I", value)
    return make


# Ogg Vorbis: the first page (27-byte header, one lacing value) carries the identification packet:
# type, "vorbis", version (I), channels (B), sample rate (I), three bit rates (I), block sizes (B).
OGG_FIRST_PACKET = 28
VORBIS_FIELDS = {"version": (7, "<I"), "channels": (11, "<B"), "rate": (12, "<I"),
                 "bitrate_maximum": (16, "<I"), "bitrate_nominal": (20, "<I"),
                 "bitrate_minimum": (24, "<I"), "blocksizes": (28, "<B")}


def _ogg_crc(page):
    crc = 0
    for byte in page:
        crc ^= byte << 24
        for _ in range(8):
            crc = (crc << 1) ^ 0x04C11DB7 if crc & 0x80000000 else crc << 1
        crc &= 0xFFFFFFFF
    return crc


def _ogg_page_size(data, pos):
    segments = data[pos + 26]
    return 27 + segments + sum(data[pos + 27:pos + 27 + segments])


def vorbis_field(name, value):
    offset, fmt = VORBIS_FIELDS[name]

    def make(data):
        damaged = _put(data, OGG_FIRST_PACKET + offset, fmt, value)
        size = _ogg_page_size(damaged, 0)
        struct.pack_into("<I", damaged, 22, 0)
        struct.pack_into("<I", damaged, 22, _ogg_crc(bytes(damaged[:size])))
        return damaged
    return make


def ogg_cut_in_page(page, share=0.5):
    """Cut inside the given page (0: the identification header, 1: comments and setup)."""
    def make(data):
        pos = 0
        for _ in range(page):
            pos += _ogg_page_size(data, pos)
        return data[:pos + int(_ogg_page_size(data, pos) * share)]
    return make


# XM: little-endian fields after the 60-byte ID block: header size (I), song length (H), restart
# position (H), channels (H), patterns (H), instruments (H), flags (H), tempo (H), BPM (H).
XM_FIELDS = {"header_size": (60, "<I"), "song_length": (64, "<H"), "restart_position": (66, "<H"),
             "channels": (68, "<H"), "patterns": (70, "<H"), "instruments": (72, "<H"),
             "flags": (74, "<H"), "tempo": (76, "<H"), "bpm": (78, "<H")}


def xm_field(name, value):
    offset, fmt = XM_FIELDS[name]

    def make(data):
        return _put(data, offset, fmt, value)
    return make


# OpenType/TrueType: big-endian sfnt header, version (I) and table count (H), then one 16-byte
# record per table: tag, checksum, offset, length.


def sfnt_table_count(value):
    def make(data):
        return _put(data, 4, ">H", value)
    return make


def sfnt_table_lengths(value):
    """Every table's length set to value."""
    def make(data):
        damaged = bytearray(data)
        for index in range(struct.unpack_from(">H", data, 4)[0]):
            struct.pack_into(">I", damaged, 12 + 16 * index + 12, value)
        return damaged
    return make


# PNG: the IHDR chunk comes first, after the 8-byte signature: width and height (I, big-endian),
# bit depth, colour type, compression, filter and interlace methods (B).
PNG_FIELDS = {"width": (16, ">I"), "height": (20, ">I"), "depth": (24, "B"), "colour": (25, "B"),
              "compression": (26, "B"), "filter": (27, "B"), "interlace": (28, "B")}


def png_field(name, value):
    offset, fmt = PNG_FIELDS[name]

    def make(data):
        damaged = _put(data, offset, fmt, value)
        struct.pack_into(">I", damaged, 29, zlib.crc32(bytes(damaged[12:29])) & 0xFFFFFFFF)
        return damaged
    return make


def _png_chunk(tag, body):
    return struct.pack(">I", len(body)) + tag + body + struct.pack(
        ">I", zlib.crc32(tag + body) & 0xFFFFFFFF)


def png_bomb(width, height, depth=8):
    """A valid grey PNG of width x height black pixels, whatever the original was: a few hundred
    KiB that decode to hundreds of MiB."""
    def make(_data):
        row = bytes(1 + (width * depth + 7) // 8)  # filter type 0, then black pixels
        packer = zlib.compressobj(9)
        idat = b"".join(packer.compress(row) for _ in range(height)) + packer.flush()
        header = struct.pack(">IIBBBBB", width, height, depth, 0, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + _png_chunk(b"IHDR", header) + _png_chunk(b"IDAT", idat) +
                _png_chunk(b"IEND", b""))
    return make


# BMFont text: lines of a tag followed by key=value pairs.


def fnt_lines(edit):
    """edit(lines) -> lines, over the text's lines."""
    def make(data):
        return "\n".join(edit(data.decode().split("\n"))).encode()
    return make


def fnt_without(tag):
    return fnt_lines(lambda lines: [line for line in lines if not line.startswith(tag + " ")])


def fnt_set(tag, key, value, glyph=None):
    """Sets key=value on the lines starting with tag (only glyph's line, for tag "char")."""
    def edit(lines):
        out = []
        for line in lines:
            chosen = glyph is None or re.search(r"\bid=%d\b" % glyph, line)
            if line.startswith(tag + " ") and chosen:
                line = re.sub(r"\b%s=\S*" % key, "%s=%s" % (key, value), line)
            out.append(line)
        return out
    return fnt_lines(edit)


def fnt_numbers(tag, value):
    """Every number on the lines starting with tag set to value."""
    return fnt_lines(lambda lines: [re.sub(r"-?\d+", value, line) if line.startswith(tag + " ")
                                    else line for line in lines])


def fnt_rename(key, new):
    return fnt_lines(lambda lines: [re.sub(r"\b%s=" % key, new + "=", line) for line in lines])
