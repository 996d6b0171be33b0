#!/usr/bin/python3
"""Bakes DejaVu Sans Bold into a text-format BMFont: white glyphs on transparency, one page.

The game tints the glyphs, so only the alpha channel carries the shapes. Latin and the whole
Russian alphabet are included, since the menu labels are Russian.
"""

import os
import sys

from PIL import Image, ImageDraw, ImageFont

FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SIZE = 50  # px per em; raylib takes lineHeight as the base size and scales from it
PAGE_WIDTH = 1024
PADDING = 2  # empty pixels between glyphs, so filtering never bleeds a neighbour in
NAME = "defaultfont"

CODEPOINTS = sorted(set(range(32, 127)) | set(range(0x410, 0x450)) | {0x401, 0x451})


def render_glyph(font, ch):
    """The glyph's coverage cropped to its ink, and where the ink starts relative to the pen."""
    scratch = Image.new("L", (SIZE * 3, SIZE * 3), 0)
    origin = (SIZE, SIZE)
    ImageDraw.Draw(scratch).text(origin, ch, font=font, fill=255, anchor="la")
    box = scratch.getbbox()
    if box is None:
        return None, (0, 0)
    return scratch.crop(box), (box[0] - origin[0], box[1] - origin[1])


def pack(sizes):
    """Shelf packing, tallest first; returns positions by key and the page height used."""
    order = sorted(sizes, key=lambda k: (-sizes[k][1], k))
    x = y = PADDING
    shelf = 0
    spots = {}
    for key in order:
        w, h = sizes[key]
        if x + w + PADDING > PAGE_WIDTH:
            x, y, shelf = PADDING, y + shelf + PADDING, 0
        spots[key] = (x, y)
        x += w + PADDING
        shelf = max(shelf, h)
    return spots, y + shelf + PADDING


def bake(out_dir):
    font = ImageFont.truetype(FONT_FILE, SIZE, layout_engine=ImageFont.Layout.BASIC)
    ascent, descent = font.getmetrics()
    glyphs = {}
    for cp in CODEPOINTS:
        ch = chr(cp)
        image, offset = render_glyph(font, ch)
        glyphs[cp] = (image, offset, round(font.getlength(ch)))

    sizes = {cp: (g[0].width, g[0].height) if g[0] else (0, 0) for cp, g in glyphs.items()}
    spots, used = pack(sizes)
    height = 1 << (used - 1).bit_length()  # a power of two, for old GPUs
    alpha = Image.new("L", (PAGE_WIDTH, height), 0)
    for cp, (image, _, _) in glyphs.items():
        if image:
            alpha.paste(image, spots[cp])
    page = Image.new("RGBA", alpha.size, (255, 255, 255, 0))
    page.putalpha(alpha)

    lines = [
        f'info face="DejaVu Sans Bold" size={SIZE} bold=1 italic=0 charset="" unicode=1 '
        f"stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing={PADDING},{PADDING}",
        f"common lineHeight={ascent + descent} base={ascent} scaleW={PAGE_WIDTH} scaleH={height}"
        " pages=1",
        f'page id=0 file="{NAME}_0.png"',
        f"chars count={len(CODEPOINTS)}",
    ]
    for cp in CODEPOINTS:
        image, (dx, dy), advance = glyphs[cp]
        x, y = spots[cp] if image else (0, 0)
        w, h = sizes[cp]
        lines.append(
            f"char id={cp} x={x} y={y} width={w} height={h} xoffset={dx} yoffset={dy} "
            f"xadvance={advance} page=0 chnl=15"
        )

    os.makedirs(out_dir, exist_ok=True)
    with open(os.path.join(out_dir, NAME + ".fnt"), "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    page.save(os.path.join(out_dir, NAME + "_0.png"), format="PNG", optimize=False,
              compress_level=9)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data")
    bake(os.path.join(data, "fonts"))


if __name__ == "__main__":
    main()
