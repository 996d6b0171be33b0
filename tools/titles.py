"""Title art, the "PRESS ENTER" label and the two credit cards, in the game's own lettering."""

import numpy as np

from palette import COLOURS, INDEX
from pixelcanvas import Canvas, grow, shift
from pixelfont import HEAVY, enlarge, text_mask
import creatures


def logo():
    """QUARNET in heavy letters: a hot gradient, a dark red extrusion and a thick outline.

    50 x 16, shown at x4."""
    c = Canvas(50, 16)
    letters = c.placed(text_mask("QUARNET", HEAVY), 1, 1)
    extrusion = (shift(letters, 0, 1) | shift(letters, 0, 2)) & ~letters
    c.fill(grow(letters | extrusion, diagonal=True), "ink")
    c.fill(extrusion, "wine")
    c.fill(extrusion & shift(letters, 0, 1), "red")
    ys, xs = c.grid()
    c.fill(letters, "yellow")
    c.fill(letters & (ys >= 6), "orange")
    c.fill(letters & (ys == 5) & (xs % 2 == 0), "orange")
    c.fill(letters & (ys >= 10), "ember")
    c.fill(letters & (ys == 1), "cream")
    return c


def press_enter():
    """A small plain label: 68 x 14, shown at x3."""
    c = Canvas(68, 14)
    text = text_mask("PRESS ENTER")
    letters = c.placed(text, (c.w - text.shape[1]) // 2, 3)
    c.fill(shift(letters, 1, 1) & ~letters, "ink")
    c.outline(diagonal=True)
    ys, _ = c.grid()
    c.fill(letters, "cream")
    c.fill(letters & (ys >= 7), "yellow")
    return c


# Every colour the sprites use, as the light grey that keeps their shapes apart once the card is
# tinted.
GREYS = {
    "cream": "cream",
    "yellow": "cream",
    "tan": "cream",
    "silver": "cream",
    "orange": "silver",
    "steel": "silver",
    "red": "steel",
    "brown": "steel",
    "gunmetal": "steel",
    "wine": "gunmetal",
    "ink": "gunmetal",
    "halo_orange": "clear",
    "halo_yellow": "clear",
}


def greyscale(canvas):
    """A copy in greys only, for the cards the game tints."""
    lookup = np.arange(len(COLOURS), dtype=np.uint8)
    for name, grey in GREYS.items():
        lookup[INDEX[name]] = INDEX[grey]
    out = Canvas(canvas.w, canvas.h)
    out.px = lookup[canvas.px]
    return out


def doubled(canvas):
    out = Canvas(canvas.w * 2, canvas.h * 2)
    out.px = np.kron(canvas.px, np.ones((2, 2), dtype=np.uint8))
    return out


def embossed(c, mask):
    """Light lettering with a soft grey drop shadow, readable after the game's dark red tint."""
    c.fill(shift(mask, 1, 1) & ~mask, "steel")
    c.fill(mask, "cream")


def centred(c, mask, y):
    return c.placed(mask, (c.w - mask.shape[1]) // 2, y)


def ornament(c, y, x0, x1):
    """A thin rule with a diamond in its middle."""
    mid = (x0 + x1) // 2
    diamond = c.polygon_mask([(mid, y - 2), (mid + 2, y), (mid, y + 2), (mid - 2, y)])
    embossed(c, c.rect_mask(x0, y, x1, y) | diamond)


def credits_card_team():
    """Card one: the name and who made it, between two fireballs. 180 x 60, shown at x4."""
    c = Canvas(180, 60)
    embossed(c, centred(c, enlarge(text_mask("Quarnet"), 3), 6))
    ornament(c, 33, 50, 129)
    embossed(c, centred(c, text_mask("a game by the Quarnet team"), 40))
    ball = greyscale(creatures.fireball())
    c.paste(ball, 14, 8)
    c.paste(ball, 158, 8)
    return c


def credits_card_scratch():
    """Card two: how it was made, between a hivardek and a fireball. 180 x 60, shown at x4."""
    c = Canvas(180, 60)
    ornament(c, 10, 60, 119)
    embossed(c, centred(c, text_mask("code, pixels and noise"), 18))
    embossed(c, centred(c, text_mask("made from scratch"), 31))
    ornament(c, 46, 60, 119)
    c.paste(doubled(greyscale(creatures.hivardek(True))), 2, 14)
    c.paste(doubled(greyscale(creatures.fireball())), 158, 14)
    return c
