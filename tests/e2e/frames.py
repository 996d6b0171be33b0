"""Screenshots of the game window: decoding what `import` gives, saving PNGs, reading pixels."""

import struct
import zlib

SAMPLE_STEP = 4  # px between sampled pixels in each direction; enough for area measures, and fast


class Frame:
    """One 8-bit RGB picture of the window, origin at the top-left corner."""

    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = rgb
        self.path = None  # where the frame was saved, if it was

    @classmethod
    def from_ppm(cls, data):
        """Decodes a binary PPM (P6, maximum 255), as `import ... -depth 8 ppm:-` writes it."""
        fields = []
        pos = 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos) + 1
                continue
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        magic, width, height, maximum = fields[0], int(fields[1]), int(fields[2]), int(fields[3])
        if magic != b"P6" or maximum != 255:
            raise ValueError("not an 8-bit binary PPM: %r, maximum %d" % (magic, maximum))
        rgb = data[pos + 1:pos + 1 + width * height * 3]
        if len(rgb) != width * height * 3:
            raise ValueError("PPM cut short: %d of %d bytes" % (len(rgb), width * height * 3))
        return cls(width, height, rgb)

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def share(self, matches, box=None):
        """Share (0..1) of the sampled pixels in box (x0, y0, x1, y1; ends exclusive) that match."""
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        hits = total = 0
        for y in range(y0, y1, SAMPLE_STEP):
            for x in range(x0, x1, SAMPLE_STEP):
                total += 1
                hits += bool(matches(self.pixel(x, y)))
        return hits / total if total else 0.0

    def mean_brightness(self, box=None):
        """Mean of r + g + b over the sampled pixels, 0..765."""
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        values = [sum(self.pixel(x, y))
                  for y in range(y0, y1, SAMPLE_STEP) for x in range(x0, x1, SAMPLE_STEP)]
        return sum(values) / len(values)

    def save_png(self, path):
        rows = b"".join(b"\x00" + self.rgb[y * self.width * 3:(y + 1) * self.width * 3]
                        for y in range(self.height))

        def chunk(tag, body):
            return (struct.pack(">I", len(body)) + tag + body +
                    struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)  # 8-bit RGB
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                      chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b""))


def close_to(colour, target, tolerance=12):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, target))


def is_black(colour):
    return colour == (0, 0, 0)
