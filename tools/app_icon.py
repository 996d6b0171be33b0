#!/usr/bin/python3
"""The desktop icon: the Hivardek sprite's pixel grid, scaled up by whole numbers to each icon size.

    app_icon.py SPRITE OUT_DIR          writes OUT_DIR/quarnet-<size>.png for every size
    app_icon.py --check SPRITE OUT_DIR  exits 1 if the icons in OUT_DIR are not what SPRITE gives
"""

import os
import sys

from PIL import Image

SIZES = (16, 32, 48, 64, 128, 256)  # px, the hicolor theme's usual application icon sizes


def icon_name(size):
    return "quarnet-%d.png" % size


def block_size(image):
    """The side of the largest square block the sprite is drawn in (its art pixels), in pixels."""
    width, height = image.size
    pixels = image.load()
    for side in range(min(width, height), 1, -1):
        if width % side or height % side:
            continue
        if all(pixels[x, y] == pixels[x - x % side, y - y % side]
               for y in range(height) for x in range(width)):
            return side
    return 1


def art_grid(sprite):
    """The sprite at one image pixel per art pixel."""
    side = block_size(sprite)
    return sprite.resize((sprite.width // side, sprite.height // side), Image.NEAREST)


def icon(grid, size):
    """The art grid scaled by the largest whole factor that fits, centred on a clear square."""
    factor = size // max(grid.size)
    if factor < 1:
        raise ValueError("a %dx%d sprite does not fit a %d px icon"
                         % (grid.width, grid.height, size))
    scaled = grid.resize((grid.width * factor, grid.height * factor), Image.NEAREST)
    canvas = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    canvas.paste(scaled, ((size - scaled.width) // 2, (size - scaled.height) // 2))
    return canvas


def icons(sprite_path):
    grid = art_grid(Image.open(sprite_path).convert("RGBA"))
    return {size: icon(grid, size) for size in SIZES}


def write(sprite_path, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    for size, image in icons(sprite_path).items():
        image.save(os.path.join(out_dir, icon_name(size)), format="PNG", optimize=False,
                   compress_level=9)


def stale(sprite_path, out_dir):
    """Names of the icons in out_dir that are missing or whose pixels differ from the sprite's."""
    names = []
    for size, expected in icons(sprite_path).items():
        path = os.path.join(out_dir, icon_name(size))
        if not os.path.exists(path):
            names.append(icon_name(size))
            continue
        # Pixels, not bytes: another zlib may compress the same picture differently.
        found = Image.open(path).convert("RGBA")
        if found.size != expected.size or found.tobytes() != expected.tobytes():
            names.append(icon_name(size))
    return names


def main(args):
    check = args[:1] == ["--check"]
    if check:
        args = args[1:]
    if len(args) != 2:
        sys.exit(__doc__)
    sprite_path, out_dir = args
    if not check:
        write(sprite_path, out_dir)
        return 0
    names = stale(sprite_path, out_dir)
    for name in names:
        print("app_icon: %s does not match %s; run tools/app_icon.py %s %s" % (
            os.path.join(out_dir, name), sprite_path, sprite_path, out_dir), file=sys.stderr)
    return 1 if names else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
