"""A small logical-resolution canvas of palette indices, scaled up by whole numbers on export."""

import numpy as np
from PIL import Image, ImageDraw

from palette import COLOURS, INDEX

# Light falls from the upper left: shadows sit on the lower right of every shape.
SHADOW_DIR = (1, 1)


class Canvas:
    def __init__(self, width, height):
        self.w = width
        self.h = height
        self.px = np.full((height, width), INDEX["clear"], dtype=np.uint8)

    # --- masks ---------------------------------------------------------------

    def grid(self):
        return np.mgrid[0 : self.h, 0 : self.w]

    def ellipse_mask(self, cx, cy, rx, ry):
        ys, xs = self.grid()
        return ((xs - cx) / rx) ** 2 + ((ys - cy) / ry) ** 2 <= 1.0

    def rect_mask(self, x0, y0, x1, y1):
        ys, xs = self.grid()
        return (xs >= x0) & (xs <= x1) & (ys >= y0) & (ys <= y1)

    def polygon_mask(self, points):
        im = Image.new("1", (self.w, self.h), 0)
        ImageDraw.Draw(im).polygon(points, fill=1, outline=1)
        return np.array(im, dtype=bool)

    def line_mask(self, points, width=1):
        im = Image.new("1", (self.w, self.h), 0)
        ImageDraw.Draw(im).line(points, fill=1, width=width)
        return np.array(im, dtype=bool)

    def placed(self, mask, x0, y0):
        """A small mask (such as lettering) positioned on this canvas."""
        out = np.zeros((self.h, self.w), dtype=bool)
        h, w = mask.shape
        ys = slice(max(y0, 0), min(y0 + h, self.h))
        xs = slice(max(x0, 0), min(x0 + w, self.w))
        out[ys, xs] = mask[ys.start - y0 : ys.stop - y0, xs.start - x0 : xs.stop - x0]
        return out

    def opaque(self):
        return self.px != INDEX["clear"]

    # --- painting --------------------------------------------------------------

    def fill(self, mask, colour):
        self.px[mask] = INDEX[colour]

    def put(self, x, y, colour):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y, x] = INDEX[colour]

    def ascii(self, rows, legend, x0=0, y0=0):
        """Paint hand-placed pixels; '.' and characters outside the legend are left alone."""
        for dy, row in enumerate(rows):
            for dx, ch in enumerate(row):
                if ch in legend:
                    self.put(x0 + dx, y0 + dy, legend[ch])

    def shaded(self, mask, base, shadow=None, light=None, depth=2):
        """Fill a shape with a shadow rim at its lower right, a 1 px rim light at its top left."""
        self.fill(mask, base)
        if shadow:
            self.fill(mask & ~shift(mask, -SHADOW_DIR[0] * depth, -SHADOW_DIR[1] * depth), shadow)
        if light:
            self.fill(mask & ~shift(mask, SHADOW_DIR[0], SHADOW_DIR[1]) & shift(mask, -1, -1),
                      light)

    def outlined(self, mask, base, shadow=None, light=None, depth=2, ink="ink"):
        """A shape with its own dark outline, so later parts stay separated from earlier ones."""
        self.fill(grow(mask), ink)
        self.shaded(mask, base, shadow, light, depth)

    def outline(self, ink="ink", diagonal=False):
        solid = self.opaque()
        ring = grow(solid, diagonal) & ~solid
        self.fill(ring, ink)

    def paste(self, other, x0, y0):
        """Copy another canvas's opaque pixels onto this one."""
        for y in range(other.h):
            for x in range(other.w):
                c = other.px[y, x]
                if c != INDEX["clear"] and 0 <= x0 + x < self.w and 0 <= y0 + y < self.h:
                    self.px[y0 + y, x0 + x] = c

    # --- export ----------------------------------------------------------------

    def image(self, scale=1, transparent=True):
        """A paletted image, scaled by a whole number with nearest neighbour."""
        im = Image.frombytes("P", (self.w, self.h), self.px.tobytes())
        im.putpalette([c for _, rgba in COLOURS for c in rgba[:3]], rawmode="RGB")
        if transparent:
            im.info["transparency"] = bytes(rgba[3] for _, rgba in COLOURS)
        if scale != 1:
            im = im.resize((self.w * scale, self.h * scale), Image.NEAREST)
        return im


def shift(mask, dx, dy):
    """The mask moved by (dx, dy); pixels moved in from outside are empty."""
    out = np.zeros_like(mask)
    h, w = mask.shape
    ys = slice(max(dy, 0), h + min(dy, 0))
    xs = slice(max(dx, 0), w + min(dx, 0))
    ysrc = slice(max(-dy, 0), h + min(-dy, 0))
    xsrc = slice(max(-dx, 0), w + min(-dx, 0))
    out[ys, xs] = mask[ysrc, xsrc]
    return out


def grow(mask, diagonal=False):
    """The mask widened by one pixel (4-neighbourhood, or 8 with diagonal)."""
    out = mask | shift(mask, 1, 0) | shift(mask, -1, 0) | shift(mask, 0, 1) | shift(mask, 0, -1)
    if diagonal:
        out |= shift(mask, 1, 1) | shift(mask, -1, 1) | shift(mask, 1, -1) | shift(mask, -1, -1)
    return out


def save_png(image, path):
    """Write a PNG with fixed options and no ancillary text: the bytes depend only on the pixels."""
    image.save(path, format="PNG", optimize=False, compress_level=9)
