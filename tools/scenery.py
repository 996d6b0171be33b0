"""The battlefield at dusk and the same ruined town at night, drawn at 200 x 150 and scaled by 4."""

import random
from dataclasses import dataclass

import numpy as np

from palette import INDEX
from pixelcanvas import Canvas, shift

WIDTH, HEIGHT, SCALE = 200, 150, 4
HORIZON = 118  # the far ruins' heights are measured from this row
GROUND = 136  # first row of the ground strip

# 4 x 4 ordered-dither thresholds, 0..15.
BAYER = np.array([[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]])

# One step darker for every colour the scenery uses, for the menu's vignette;
# the moon and the stars are left out, so they stay bright.
DARKER = {
    "dusk3": "dusk2",
    "dusk2": "dusk1",
    "dusk1": "night",
    "night": "ink",
    "soot": "night",
    "brown": "soot",
    "ember": "wine",
    "wine": "soot",
    "orange": "ember",
    "yellow": "orange",
    "gunmetal": "night",
}


def dither_mask(canvas, amount):
    """True where a pixel takes the second colour when `amount` (0..1, per pixel) of it is asked."""
    ys, xs = canvas.grid()
    return BAYER[ys % 4, xs % 4] < np.asarray(amount) * 16


def vertical_blend(canvas, bands):
    """Solid bands joined by short dithered blends, each band (first row, colour, blend rows)."""
    ys, _ = canvas.grid()
    for (y0, c0, blend), (y1, c1, _) in zip(bands, bands[1:] + [(canvas.h, None, 0)]):
        band = (ys >= y0) & (ys < y1)
        canvas.fill(band, c0)
        if c1 and blend:
            t = np.clip((ys - (y1 - blend)) / blend, 0, 1)
            canvas.fill(band & dither_mask(canvas, t) & (t > 0), c1)


def clouds(canvas, rng, rows, colour, rim_colour, count):
    """Long flat streaks of cloud, their undersides caught by the last of the light."""
    for _ in range(count):
        cy = rng.randint(*rows)
        cx = rng.randint(0, WIDTH)
        body = np.zeros((canvas.h, canvas.w), dtype=bool)
        for _ in range(rng.randint(3, 5)):
            x, y = cx + rng.randint(-25, 25), cy + rng.randint(-1, 1)
            body |= canvas.ellipse_mask(x, y, rng.randint(8, 22), rng.uniform(1.2, 2.6))
        canvas.fill(body, colour)
        if rim_colour:
            canvas.fill(body & ~shift(body, 0, 1), rim_colour)


def skyline(rng, base, heights, widths):
    """Ruined buildings along a row: a list of (x0, x1, top, kind).

    heights and widths are (least, most) in pixels; a building's height counts up from base."""
    out = []
    x = -rng.randint(0, 6)
    while x < WIDTH:
        w = rng.randint(*widths)
        kind = rng.choice(["flat", "broken", "broken", "spire", "gable", "girders", "slope",
                           "slope"])
        out.append((x, x + w - 1, base - rng.randint(*heights), kind))
        x += w + rng.choice([0, 0, 1, 2])
    return out


def building_mask(canvas, rng, b, base):
    x0, x1, top, kind = b
    mask = canvas.rect_mask(x0, top, x1, base)
    mid = (x0 + x1) // 2
    if kind == "broken":
        # a jagged bite out of the roof
        pts = [(x0 - 1, top - 1)]
        for x in range(x0, x1 + 1, 2):
            pts.append((x, top + rng.randint(0, 9)))
        pts.append((x1 + 1, top - 1))
        mask &= ~canvas.polygon_mask(pts)
    elif kind == "slope":
        # the roof has come down on one side
        drop = rng.randint(4, 12)
        side = rng.choice([(x0, top + drop, x1 + 1, top - 1), (x1, top + drop, x0 - 1, top - 1)])
        mask &= ~canvas.polygon_mask([(side[0], side[1]), (side[2], side[3]), (side[0], side[3])])
    elif kind == "spire":
        mask |= canvas.polygon_mask([(mid - 2, top), (mid, top - rng.randint(6, 12)),
                                     (mid + 1, top)])
        mask |= canvas.rect_mask(mid - 3, top - 3, mid + 2, top)
    elif kind == "gable":
        mask |= canvas.polygon_mask([(x0, top), (mid, top - (x1 - x0) // 2), (x1, top)])
        # the gable is half torn off
        mask &= ~canvas.polygon_mask([(mid, top - 20), (x1 + 1, top - 20), (x1 + 1, top + 4),
                                      (mid + 2, top + 1)])
    elif kind == "girders":
        # bare beams left standing above a gutted floor
        for x in range(x0 + 1, x1, 3):
            mask |= canvas.rect_mask(x, top - rng.randint(1, 7), x, top)
        mask &= ~canvas.rect_mask(x0 + 1, top, x1 - 1, top + 2)
        mask |= canvas.rect_mask(x0, top + 3, x1, base)
    return mask


def windows(canvas, rng, b, base, every):
    """Empty window holes of a ruin: a grid with some left out."""
    x0, x1, top, _ = b
    holes = np.zeros((canvas.h, canvas.w), dtype=bool)
    for y in range(top + 3, base - 3, every):
        for x in range(x0 + 2, x1 - 1, 3):
            if rng.random() < 0.55:
                holes |= canvas.rect_mask(x, y, x, y + 1)
    return holes


def ruins(canvas, rng, colour, *, base, heights, widths, every=0):
    """Draw one row of ruins; returns the window holes, which show what lies behind.

    heights and widths as for skyline; every is the rows between window rows, 0 for none."""
    holes_all = []
    for b in skyline(rng, base, heights, widths):
        mask = building_mask(canvas, rng, b, base)
        holes = windows(canvas, rng, b, base, every) & mask if every else np.zeros_like(mask)
        canvas.fill(mask & ~holes, colour)
        ys, xs = np.nonzero(holes)
        holes_all.extend(zip(xs.tolist(), ys.tolist()))
    return holes_all


def fires(canvas, rng, holes, count, colours, glow_colour, behind):
    """Light a few window holes and let their light spill onto the wall around them."""
    burning = rng.sample(sorted(holes), min(count, len(holes)))
    for x, y in burning:
        glow(canvas, x, y + 1, 3, 3, glow_colour, 0.6, canvas.px == INDEX[behind])
    for x, y in burning:
        canvas.put(x, y, colours[0])
        canvas.put(x, y + 1, colours[1])
    return burning


def smoke(canvas, rng, x, y, colour, height):
    """A plume leaning with the wind, thinning as it rises."""
    ys, xs = canvas.grid()
    amount = np.zeros((canvas.h, canvas.w))
    drift = rng.uniform(0.25, 0.5)
    for t in range(height):
        r = 1.2 + t * 0.12
        cx = x + drift * t + np.sin(t * 0.35) * 1.2
        blob = ((xs - cx) ** 2 + (ys - (y - t)) ** 2) <= r * r
        amount[blob] = np.maximum(amount[blob], 0.7 * (1 - t / height))
    canvas.fill(dither_mask(canvas, amount) & (amount > 0), colour)


def ground(canvas, rng, top_colour, fill_colour, speck_colour):
    ys, xs = canvas.grid()
    edge = np.array([GROUND + (rng.random() < 0.3) for _ in range(WIDTH)])
    soil = ys >= edge[xs]
    canvas.fill(soil, fill_colour)
    canvas.fill(soil & (ys < edge[xs] + 2), top_colour)
    # rubble: little heaps breaking the line of the ground
    for _ in range(14):
        cx, w, h = rng.randint(0, WIDTH), rng.randint(3, 9), rng.randint(1, 3)
        heap = canvas.polygon_mask([(cx - w, GROUND + 1), (cx, GROUND - h), (cx + w, GROUND + 1)])
        canvas.fill(heap, top_colour)
    for _ in range(90):
        canvas.put(rng.randint(0, WIDTH - 1), rng.randint(GROUND + 3, HEIGHT - 1), speck_colour)


def glow(canvas, cx, cy, rx, ry, colour, strength, only=True):
    """A soft dithered glow, strongest in the middle, painted where `only` allows."""
    ys, xs = canvas.grid()
    d = np.sqrt(((xs - cx) / rx) ** 2 + ((ys - cy) / ry) ** 2)
    amount = np.clip(1.0 - d, 0, 1) * strength
    canvas.fill(dither_mask(canvas, amount) & (amount > 0) & only, colour)


@dataclass(frozen=True)
class TownColours:
    """The palette names the ruined town is painted in."""

    far: str  # the far row of ruins
    near: str  # the near row
    near_holes: str  # the near row's window holes
    fire: tuple  # (flame, its foot) in a burning window
    fire_glow: str  # the light a fire casts on the wall around it
    smoke: str
    ground: tuple  # (top, fill, specks), as ground takes them


def town(canvas, rng, colours):
    """The ruined town: the same buildings, fires and rubble by day's end and by night."""
    # the far row stands on the horizon but reaches down behind the near one, so no sky shows
    # between
    rise = GROUND - HORIZON
    ruins(canvas, rng, colours.far, base=GROUND, heights=(6 + rise, 24 + rise), widths=(6, 16))
    holes = ruins(canvas, rng, colours.near, base=GROUND + 1, heights=(4, 22), widths=(8, 22),
                  every=4)
    for x, y in holes:
        canvas.put(x, y, colours.near_holes)
        canvas.put(x, y + 1, colours.near_holes)
    burning = fires(canvas, rng, holes, 6, colours.fire, colours.fire_glow, colours.near)
    for x, y in burning[:3]:
        smoke(canvas, rng, x, y - 2, colours.smoke, 40)
    ground(canvas, rng, *colours.ground)


def battlefield():
    c = Canvas(WIDTH, HEIGHT)
    vertical_blend(c, [(0, "dusk2", 12), (28, "dusk3", 14), (56, "dusk2", 16), (92, "dusk1", 0)])
    first_stars = random.Random(7)
    for _ in range(14):
        c.put(first_stars.randint(0, WIDTH - 1), first_stars.randint(0, 14), "dusk3")
    clouds(c, random.Random(3), (14, 66), "dusk1", "dusk3", 5)
    town(c, random.Random(1917),
         TownColours(far="night", near="ink", near_holes="night", fire=("yellow", "orange"),
                     fire_glow="soot", smoke="dusk1", ground=("soot", "ink", "night")))
    return c


def menu_background():
    c = Canvas(WIDTH, HEIGHT)
    vertical_blend(c, [(0, "ink", 16), (34, "night", 20), (96, "dusk1", 0)])
    stars = random.Random(7)
    for _ in range(60):
        c.put(stars.randint(0, WIDTH - 1), stars.randint(0, 95),
              stars.choice(["silver", "steel", "steel", "gunmetal"]))
    clouds(c, random.Random(3), (14, 66), "night", None, 5)
    moon(c, 158, 28)
    town(c, random.Random(1917),
         TownColours(far="night", near="ink", near_holes="ink", fire=("yellow", "orange"),
                     fire_glow="soot", smoke="ink", ground=("night", "ink", "soot")))
    vignette(c)
    return c


def moon(canvas, cx, cy):
    disc = canvas.ellipse_mask(cx, cy, 8.6, 8.6)
    canvas.fill(canvas.ellipse_mask(cx, cy, 11.6, 11.6) & dither_mask(canvas, 0.25), "dusk1")
    canvas.fill(disc, "silver")
    canvas.fill(disc & ~canvas.ellipse_mask(cx - 2, cy - 2, 8.6, 8.6), "steel")
    for x, y, r in ((cx - 3.5, cy - 0.5, 1.7), (cx + 3.5, cy + 3.5, 1.2),
                    (cx + 1.5, cy - 3.5, 1.0)):
        canvas.fill(canvas.ellipse_mask(x, y, r, r) & disc, "steel")


def vignette(canvas):
    """Darken towards the edges by stepping colours down, dithered, twice at the corners."""
    ys, xs = canvas.grid()
    d = np.sqrt(((xs - WIDTH / 2) / (WIDTH * 0.62)) ** 2
                + ((ys - HEIGHT / 2) / (HEIGHT * 0.62)) ** 2)
    for start in (0.55, 0.85):
        amount = np.clip((d - start) / 0.3, 0, 1)
        mask = dither_mask(canvas, amount) & (amount > 0)
        px = canvas.px.copy()
        for name, darker in DARKER.items():
            canvas.px[mask & (px == INDEX[name])] = INDEX[darker]
