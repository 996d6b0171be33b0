#!/usr/bin/python3
"""Checks the generated images and fonts against what the game's code relies on.

Run: /usr/bin/python3 -B tools/test_visual_data.py   (after tools/generate-data)
"""

import filecmp
import os
import re
import subprocess
import sys
import tempfile
import unittest

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")

# file -> (width, height, must have transparency)
IMAGE_SIZES = {
    "sprites/dravon.png": (160, 200, True),
    "sprites/dravon_grin.png": (160, 200, True),
    "sprites/hivardek.png": (64, 64, True),
    "sprites/hivardek2.png": (64, 64, True),
    "sprites/bullet.png": (16, 32, True),
    "sprites/battlefield.png": (800, 600, False),
    "sprites/bg_menu.png": (800, 600, False),
    "sprites/menu_logo.png": (200, 64, True),
    "sprites/menu_enter.png": (204, 42, True),
    "fonts/prebaked/prebaked_madeby.png": (720, 240, True),
    "fonts/prebaked/prebaked_madeby2.png": (720, 240, True),
}

LABELS = [
    "МОЧИТЬ НЕМЦЕВ",
    "Мультиплеер",
    "Создать Игру",
    "Подключение",
    "Лобби",
    "Вернуться в меню",
    "В Меню",
    "hold any key or LMB to skip",
    "GAME OVER",
    "Final Score: 0123456789",
    "High Score: 0123456789",
    "GLOBAL SCOREBOARD",
    "Work In Progress ;)",
    "Score: 0123456789",
    "Enemy Speed: -0.123456789 pixels/s",
]

# The line shapes raylib's BMFont reader scans with sscanf, after a first line it skips.
COMMON = re.compile(r"common lineHeight=(\d+) base=(\d+) scaleW=(\d+) scaleH=(\d+) pages=(\d+)$")
PAGE = re.compile(r'page id=(\d+) file="([^"]+)"$')
COUNT = re.compile(r"chars count=(\d+)$")
CHAR = re.compile(
    r"char id=(\d+) x=(\d+) y=(\d+) width=(\d+) height=(\d+) xoffset=(-?\d+) yoffset=(-?\d+) "
    r"xadvance=(\d+) page=(\d+) chnl=15$"
)


def read_fnt():
    with open(os.path.join(DATA, "fonts/defaultfont.fnt"), encoding="ascii") as f:
        return f.read().split("\n")


class Images(unittest.TestCase):
    def test_sizes_and_transparency(self):
        for name, (w, h, transparent) in IMAGE_SIZES.items():
            with self.subTest(name), Image.open(os.path.join(DATA, name)) as im:
                self.assertEqual(im.size, (w, h))
                rgba = im.convert("RGBA")
                alphas = {a for _, a in rgba.getchannel("A").getcolors()}
                if transparent:
                    self.assertIn(0, alphas, "a sprite needs see-through pixels")
                else:
                    self.assertEqual(alphas, {255}, "a background must cover the window")

    def test_pixel_art_blocks(self):
        # sprites are drawn small and scaled by whole numbers: every block is one colour
        for name, block in (("sprites/dravon.png", 4), ("sprites/hivardek.png", 4),
                            ("sprites/bullet.png", 2)):
            with self.subTest(name), Image.open(os.path.join(DATA, name)) as im:
                rgba = im.convert("RGBA")
                small = rgba.resize((im.width // block, im.height // block), Image.NEAREST)
                self.assertEqual(small.resize(rgba.size, Image.NEAREST).tobytes(), rgba.tobytes())

    def test_player_sprite_reaches_the_bottom_edge(self):
        # the game puts the sprite's bottom edge on the window's bottom edge
        with Image.open(os.path.join(DATA, "sprites/dravon.png")) as im:
            self.assertEqual(im.convert("RGBA").getbbox()[3], im.height)


class BMFont(unittest.TestCase):
    def setUp(self):
        self.lines = read_fnt()
        self.common = COMMON.match(self.lines[1])
        self.assertIsNotNone(self.common, self.lines[1])
        self.glyphs = {}
        for line in self.lines[4:]:
            if line:
                m = CHAR.match(line)
                self.assertIsNotNone(m, line)
                self.glyphs[int(m.group(1))] = [int(v) for v in m.groups()]

    def test_layout_raylib_reads(self):
        line_height, base, scale_w, scale_h, pages = map(int, self.common.groups())
        self.assertEqual(pages, 1)
        self.assertLessEqual(base, line_height)
        page = PAGE.match(self.lines[2])
        self.assertIsNotNone(page)
        self.assertEqual(int(COUNT.match(self.lines[3]).group(1)), len(self.glyphs))
        self.assertTrue(all(len(line) < 256 for line in self.lines),
                        "raylib reads lines into 256 bytes")
        with Image.open(os.path.join(DATA, "fonts", page.group(2))) as im:
            self.assertEqual(im.size, (scale_w, scale_h))
            self.assertEqual(im.mode, "RGBA")
            self.assertEqual(im.getchannel("R").getextrema(), (255, 255),
                             "glyphs are white so tints work")

    def test_glyph_boxes_inside_page_and_line(self):
        line_height, _, scale_w, scale_h, _ = map(int, self.common.groups())
        for cp, (_, x, y, w, h, _, dy, adv, page) in self.glyphs.items():
            with self.subTest(chr(cp)):
                self.assertEqual(page, 0)
                self.assertLessEqual(x + w, scale_w)
                self.assertLessEqual(y + h, scale_h)
                self.assertGreaterEqual(dy, 0)
                self.assertLessEqual(dy + h, line_height)
                self.assertGreater(adv, 0)

    def test_glyph_boxes_do_not_overlap(self):
        boxes = sorted((x, y, x + w, y + h)
                       for _, x, y, w, h, *_ in self.glyphs.values() if w and h)
        for i, a in enumerate(boxes):
            for b in boxes[i + 1 :]:
                overlap = a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]
                self.assertFalse(overlap, f"{a} and {b}")

    def test_every_label_has_its_glyphs(self):
        for label in LABELS:
            with self.subTest(label):
                self.assertEqual({ch for ch in label if ord(ch) not in self.glyphs}, set())

    def test_whole_russian_alphabet(self):
        wanted = set(range(0x410, 0x450)) | {0x401, 0x451}
        self.assertEqual(wanted - set(self.glyphs), set())


class Determinism(unittest.TestCase):
    def test_same_bytes_every_run(self):
        with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
            for out in (a, b):
                for tool in ("images.py", "bmfont.py", "fonts.py"):
                    subprocess.run([sys.executable, "-B", os.path.join(HERE, tool), out],
                                   check=True)
            names = sorted(os.path.relpath(os.path.join(d, f), a)
                           for d, _, fs in os.walk(a) for f in fs)
            self.assertGreater(len(names), len(IMAGE_SIZES))
            match, mismatch, errors = filecmp.cmpfiles(a, b, names, shallow=False)
            self.assertEqual((mismatch, errors), ([], []))


if __name__ == "__main__":
    unittest.main()
