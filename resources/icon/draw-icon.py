#!/usr/bin/env python3
"""Draws the application icon "aaaaaaaaaa": an FM receiver whose display shows a line of text.

Writes aaaaaaaaaa-16.png, -32.png, -48.png, -64.png, -128.png, -256.png (RGBA, 8 bits per
channel) and aaaaaaaaaa.ico (16, 32 and 48 px, each once at 32 and once at 8 bits per pixel, for
the Windows resource) next to this script. The program embeds 16 to 48 px; the installed
desktop icon theme gets every size. Standard library only, so the output is the same on every
machine.

Each size is drawn at its own resolution, never scaled from another image: the small sizes have
layouts of their own, and 64 px and up share one layout whose coordinates land on whole pixels
at each of them, with outlines, display dots and grille holes sized for that size.
"""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
NAME = "aaaaaaaaaa"
SUPERSAMPLE = 8
# Large sizes have many more pixels and need less help at their edges.
LARGE_SUPERSAMPLE = 4

OUTLINE = (0x14, 0x1A, 0x21)
BODY_TOP = (0x4A, 0x5B, 0x6D)
BODY_BOTTOM = (0x26, 0x31, 0x3C)
BEZEL = (0x0E, 0x13, 0x18)
LCD_TOP = (0xFF, 0xD0, 0x5C)
LCD_BOTTOM = (0xF5, 0xA6, 0x1C)
LCD_TEXT = (0x3D, 0x24, 0x00)
METAL = (0xC8, 0xD1, 0xDA)
METAL_DARK = (0x6E, 0x7A, 0x86)
TIP = (0xE5, 0x3B, 0x35)
TIP_DARK = (0x7A, 0x16, 0x12)

# Dot-matrix glyphs for the display text: 3x5 for 32 px, 5x7 (narrower where it reads) for 48 px.
SMALL_GLYPHS = {
    "T": ["###", ".#.", ".#.", ".#.", ".#."],
    "E": ["###", "#..", "##.", "#..", "###"],
    "L": ["#..", "#..", "#..", "#..", "###"],
    "V": ["#.#", "#.#", "#.#", "#.#", ".#."],
    "I": ["###", ".#.", ".#.", ".#.", "###"],
    "O": ["###", "#.#", "#.#", "#.#", "###"],
}

LARGE_GLYPHS = {
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "E": ["####", "#...", "#...", "###.", "#...", "#...", "####"],
    "L": ["#...", "#...", "#...", "#...", "#...", "#...", "####"],
    "V": ["#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."],
    "I": ["###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"],
    "O": [".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."],
}


class Canvas:
    def __init__(self, size, supersample=SUPERSAMPLE):
        self.size = size
        self.supersample = supersample
        self.pixels = [[(0.0, 0.0, 0.0, 0.0)] * size for _ in range(size)]

    def blend(self, x, y, colour, coverage):
        """Composites a straight-alpha colour over pixel (x, y) with the given coverage."""
        if coverage <= 0.0 or not (0 <= x < self.size and 0 <= y < self.size):
            return
        r, g, b, a = self.pixels[y][x]
        sa = min(coverage, 1.0)
        out_a = sa + a * (1.0 - sa)
        if out_a <= 0.0:
            return
        mix = lambda s, d: (s * sa + d * a * (1.0 - sa)) / out_a
        self.pixels[y][x] = (mix(colour[0], r), mix(colour[1], g), mix(colour[2], b), out_a)

    def fill(self, inside, colour_at, bounds):
        """Fills the shape given by inside(px, py) with anti-aliased edges."""
        x0, y0, x1, y1 = bounds
        samples = self.supersample
        step = 1.0 / samples
        for y in range(max(0, int(y0) - 1), min(self.size, int(y1) + 2)):
            for x in range(max(0, int(x0) - 1), min(self.size, int(x1) + 2)):
                hits = 0
                for sy in range(samples):
                    py = y + (sy + 0.5) * step
                    for sx in range(samples):
                        if inside(x + (sx + 0.5) * step, py):
                            hits += 1
                if hits:
                    self.blend(x, y, colour_at(y + 0.5), hits / samples ** 2)

    def rounded_rect(self, x0, y0, x1, y1, radius, top, bottom=None):
        bottom = bottom or top

        def inside(px, py):
            if not (x0 <= px <= x1 and y0 <= py <= y1):
                return False
            cx = min(max(px, x0 + radius), x1 - radius)
            cy = min(max(py, y0 + radius), y1 - radius)
            return (px - cx) ** 2 + (py - cy) ** 2 <= radius ** 2

        def colour_at(py):
            t = min(max((py - y0) / max(y1 - y0, 1e-6), 0.0), 1.0)
            return tuple(a + (b - a) * t for a, b in zip(top, bottom))

        self.fill(inside, colour_at, (x0, y0, x1, y1))

    def capsule(self, x0, y0, x1, y1, radius, colour):
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy

        def inside(px, py):
            t = min(max(((px - x0) * dx + (py - y0) * dy) / length2, 0.0), 1.0)
            qx, qy = x0 + t * dx - px, y0 + t * dy - py
            return qx * qx + qy * qy <= radius * radius

        bounds = (min(x0, x1) - radius, min(y0, y1) - radius,
                  max(x0, x1) + radius, max(y0, y1) + radius)
        self.fill(inside, lambda _: colour, bounds)

    def circle(self, cx, cy, radius, colour):
        self.capsule(cx, cy, cx + 1e-6, cy, radius, colour)

    def text(self, x, y, word, glyphs, colour):
        """Sets the glyphs pixel for pixel: a display's dots have no soft edges."""
        for letter in word:
            glyph = glyphs[letter]
            for row, line in enumerate(glyph):
                self.dots(x, y + row, line, colour)
            x += len(glyph[0]) + 1

    def dots(self, x, y, pattern, colour):
        for col, dot in enumerate(pattern):
            if dot == "#":
                self.blend(x + col, y, colour, 1.0)

    def square(self, x, y, side, colour):
        for dy in range(side):
            for dx in range(side):
                self.blend(x + dx, y + dy, colour, 1.0)

    def matrix_text(self, x, y, word, glyphs, pitch, dot, lit, unlit=None):
        """A dot-matrix display at `pitch` pixels a dot, each dot a `dot`-pixel square; with
        `unlit`, the dots that are off show faintly, as on a real display."""
        for letter in word:
            glyph = glyphs[letter]
            for row, line in enumerate(glyph):
                for col, mark in enumerate(line):
                    colour = lit if mark == "#" else unlit
                    if colour:
                        self.square(x + col * pitch, y + row * pitch, dot, colour)
            x += (len(glyph[0]) + 1) * pitch

    def rgba_bytes(self):
        rows = []
        for line in self.pixels:
            row = bytearray()
            for r, g, b, a in line:
                row += bytes((round(r), round(g), round(b), round(a * 255)))
            rows.append(bytes(row))
        return rows


def receiver(c, body, bezel, lcd, radius, antenna, tip, knobs, line=1):
    """The shared design; each size passes its own whole-pixel geometry and outline width."""
    ax0, ay0, ax1, ay1, aw = antenna
    c.capsule(ax0, ay0, ax1, ay1, aw + 0.75 * line, OUTLINE)
    c.capsule(ax0, ay0, ax1, ay1, aw, METAL)
    tx, ty, tr = tip
    c.circle(tx, ty, tr + 0.75 * line, TIP_DARK)
    c.circle(tx, ty, tr, TIP)

    x0, y0, x1, y1 = body
    c.rounded_rect(x0, y0, x1, y1, radius, OUTLINE)
    c.rounded_rect(x0 + line, y0 + line, x1 - line, y1 - line, radius - line,
                   BODY_TOP, BODY_BOTTOM)
    c.rounded_rect(*bezel, max(radius - 2 * line, 0.5), BEZEL)
    c.rounded_rect(*lcd, 0.5 * line, LCD_TOP, LCD_BOTTOM)
    for kx, ky, kr in knobs:
        c.circle(kx, ky, kr + 0.6 * line, METAL_DARK)
        c.circle(kx, ky, kr, METAL)


def draw_16():
    c = Canvas(16)
    receiver(c, body=(0, 5, 16, 16), bezel=(2, 7, 14, 12), lcd=(3, 8, 13, 11), radius=2.5,
             antenna=(10.5, 5, 13.5, 2.5, 0.55), tip=(13.5, 2.5, 1.3), knobs=[(13.5, 14.5, 0.6)])
    # At this size the title is a line of words, not letters.
    c.dots(4, 9, "###.####", LCD_TEXT)
    return c


def draw_32():
    c = Canvas(32)
    receiver(c, body=(0, 10, 32, 31), bezel=(2, 13, 30, 25), lcd=(3, 14, 29, 24), radius=4,
             antenna=(21, 10.5, 27, 3.5, 0.8), tip=(27, 3.5, 2), knobs=[(27.5, 27.8, 1.2)])
    c.text(4, 17, "TELVIO", SMALL_GLYPHS, LCD_TEXT)
    c.dots(4, 28, "##########", METAL_DARK)
    return c


def draw_48():
    c = Canvas(48)
    receiver(c, body=(1, 16, 47, 46), bezel=(5, 20, 43, 35), lcd=(7, 22, 41, 33), radius=6,
             antenna=(32, 16.5, 41, 5, 1.2), tip=(41, 5, 3), knobs=[(39.5, 41, 2.2)])
    c.text(9, 24, "TELVIO", LARGE_GLYPHS, LCD_TEXT)
    c.dots(8, 40, "##############", METAL_DARK)
    c.dots(8, 42, "##############", METAL_DARK)
    return c


# The layout of 64 px and up, in units of 1/64 of the size; every edge below is a whole unit,
# so it falls on a whole pixel at 64, 128 and 256 px.
LARGE_LAYOUT = dict(body=(1, 21, 63, 62), bezel=(5, 26, 59, 45), lcd=(7, 28, 57, 43), radius=8,
                    antenna=(43, 21.5, 55, 6, 1.5), tip=(55, 6, 4), knob=(52, 53.5, 4.5))
# Per size: the pixels of one display dot (pitch) and of its lit square.
LARGE_DOTS = {64: (1, 1), 128: (3, 2), 256: (6, 5)}


def draw_large(size):
    unit = size // 64
    c = Canvas(size, LARGE_SUPERSAMPLE)
    at = lambda values: tuple(v * unit for v in values)
    kx, ky, kr = at(LARGE_LAYOUT["knob"])
    receiver(c, body=at(LARGE_LAYOUT["body"]), bezel=at(LARGE_LAYOUT["bezel"]),
             lcd=at(LARGE_LAYOUT["lcd"]), radius=LARGE_LAYOUT["radius"] * unit,
             antenna=at(LARGE_LAYOUT["antenna"]), tip=at(LARGE_LAYOUT["tip"]),
             knobs=[(kx, ky, kr)], line=unit)

    # "TELVIO" centred on the display; from 128 px on, the dots that are off show faintly.
    pitch, dot = LARGE_DOTS[size]
    word = "TELVIO"
    columns = sum(len(LARGE_GLYPHS[letter][0]) + 1 for letter in word) - 1
    lx0, ly0, lx1, ly1 = at(LARGE_LAYOUT["lcd"])
    width, height = columns * pitch - (pitch - dot), 7 * pitch - (pitch - dot)
    x = lx0 + (lx1 - lx0 - width) // 2
    y = ly0 + (ly1 - ly0 - height) // 2
    unlit = tuple(a + (b - a) * 0.18 for a, b in zip(LCD_BOTTOM, LCD_TEXT)) if unit > 1 else None
    c.matrix_text(x, y, word, LARGE_GLYPHS, pitch, dot, LCD_TEXT, unlit)

    # The speaker grille left of the knob: three rows of round holes.
    for row in range(3):
        hy = (49 + 4 * row) * unit + unit / 2
        for col in range(12):
            hx = (8 + 3 * col) * unit + unit / 2
            c.circle(hx, hy, 0.9 * unit, METAL_DARK)
    return c


def png_bytes(rows):
    size = len(rows)
    raw = b"".join(b"\x00" + row for row in rows)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def and_mask(rows, threshold):
    """The ICO transparency mask: one bit per pixel, set where the pixel is transparent."""
    size = len(rows)
    stride = ((size + 31) // 32) * 4
    out = bytearray()
    for row in reversed(rows):
        line = bytearray(stride)
        for x in range(size):
            if row[4 * x + 3] < threshold:
                line[x // 8] |= 0x80 >> (x % 8)
        out += line
    return bytes(out)


def bmp_header(size, bits, colours):
    return struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bits, 0, 0, 0, 0, colours, 0)


def dib_32(rows):
    size = len(rows)
    body = bytearray()
    for row in reversed(rows):
        for x in range(size):
            r, g, b, a = row[4 * x:4 * x + 4]
            body += bytes((b, g, r, a))
    return bmp_header(size, 32, 0) + bytes(body) + and_mask(rows, 1)


def median_cut(colours, count):
    boxes = [colours]
    while len(boxes) < count:
        boxes.sort(key=len, reverse=True)
        box = boxes[0]
        if len(box) < 2:
            break
        spans = [max(c[i] for c in box) - min(c[i] for c in box) for i in range(3)]
        axis = spans.index(max(spans))
        box = sorted(box, key=lambda c: c[axis])
        boxes[0:1] = [box[:len(box) // 2], box[len(box) // 2:]]
    return [tuple(sum(c[i] for c in box) // len(box) for i in range(3)) for box in boxes]


def dib_8(rows):
    """The 256-colour image for old displays: opaque where alpha is at least half."""
    size = len(rows)
    opaque = [tuple(row[4 * x:4 * x + 3]) for row in rows for x in range(size)
              if row[4 * x + 3] >= 128]
    palette = sorted(set(opaque))
    if len(palette) > 256:
        palette = median_cut(opaque, 256)
    index = {}

    def nearest(colour):
        if colour not in index:
            index[colour] = min(range(len(palette)), key=lambda i: sum(
                (a - b) ** 2 for a, b in zip(palette[i], colour)))
        return index[colour]

    body = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for x in range(size):
            line.append(nearest(tuple(row[4 * x:4 * x + 3])) if row[4 * x + 3] >= 128 else 0)
        line += bytes(-len(line) % 4)
        body += line
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    table += bytes(4 * (256 - len(palette)))
    return bmp_header(size, 8, 256) + table + bytes(body) + and_mask(rows, 128)


def ico_bytes(images):
    """images: (size, bits, dib) in directory order."""
    offset = 6 + 16 * len(images)
    directory, data = b"", b""
    for size, bits, dib in images:
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, bits,
                                 len(dib), offset + len(data))
        data += dib
    return struct.pack("<HHH", 0, 1, len(images)) + directory + data


def main():
    rendered = {16: draw_16(), 32: draw_32(), 48: draw_48()}
    for size in LARGE_DOTS:
        rendered[size] = draw_large(size)
    rows = {size: canvas.rgba_bytes() for size, canvas in rendered.items()}
    for size in rendered:
        with open(os.path.join(HERE, f"{NAME}-{size}.png"), "wb") as out:
            out.write(png_bytes(rows[size]))
    entries = []
    for size in (48, 32, 16):
        entries += [(size, 32, dib_32(rows[size])), (size, 8, dib_8(rows[size]))]
    with open(os.path.join(HERE, f"{NAME}.ico"), "wb") as out:
        out.write(ico_bytes(entries))


if __name__ == "__main__":
    main()
