#!/usr/bin/python3
"""The Windows icon: one .ico holding the generated desktop icons of every size, each as drawn.

    make_icon.py ICON_DIR OUTPUT
"""

import os
import sys

from PIL import Image

SIZES = (16, 32, 48, 64, 128, 256)  # px, as in packaging/icons


def main():
    icon_dir, output = sys.argv[1:]
    images = [Image.open(os.path.join(icon_dir, "quarnet-%d.png" % size)).convert("RGBA")
              for size in SIZES]
    images[-1].save(output, format="ICO", sizes=[(size, size) for size in SIZES],
                    append_images=images[:-1])


if __name__ == "__main__":
    main()
