#!/usr/bin/python3
"""Writes every sprite, background and title card of the game into the data directory."""

import os
import sys

sys.dont_write_bytecode = True  # keep the tools directory free of caches

import creatures  # noqa: E402
import scenery  # noqa: E402
import titles  # noqa: E402
from pixelcanvas import save_png  # noqa: E402

# file -> (drawing, whole-number scale, has transparency)
IMAGES = {
    "sprites/dravon.png": (lambda: creatures.dravon(grinning=False), 4, True),
    "sprites/dravon_grin.png": (lambda: creatures.dravon(grinning=True), 4, True),
    "sprites/hivardek.png": (lambda: creatures.hivardek(speaking=False), 4, True),
    "sprites/hivardek2.png": (lambda: creatures.hivardek(speaking=True), 4, True),
    "sprites/bullet.png": (creatures.fireball, 2, True),
    "sprites/battlefield.png": (scenery.battlefield, scenery.SCALE, False),
    "sprites/bg_menu.png": (scenery.menu_background, scenery.SCALE, False),
    "sprites/menu_logo.png": (titles.logo, 4, True),
    "sprites/menu_enter.png": (titles.press_enter, 3, True),
    "fonts/prebaked/prebaked_madeby.png": (titles.credits_card_team, 4, True),
    "fonts/prebaked/prebaked_madeby2.png": (titles.credits_card_scratch, 4, True),
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data")
    for name, (draw, scale, transparent) in IMAGES.items():
        path = os.path.join(out, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        save_png(draw().image(scale, transparent), path)


if __name__ == "__main__":
    main()
