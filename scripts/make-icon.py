#!/usr/bin/env python3
"""Draws the program's icon, a padlock over a sheet of paper, and writes it as
an .ico holding an image for each size Windows asks for at the usual scales:
the small icon at 100, 125, 150 and 200 % (16, 20, 24, 32 pixels), the large
one likewise (32, 40, 48, 64) and Explorer's largest view (256). Each is of
32 bits per pixel: BGRA DIBs, which every Windows version and Wine read, and
the 256 pixel one as PNG, the form Windows Vista and later keep that size
in. The shapes are described on a unit square and sampled several times per
pixel, so the edges are smooth at every size without any image files.

    make-icon.py OUTPUT.ico
"""

import math
import struct
import sys
import zlib

SIZES = (16, 20, 24, 32, 40, 48, 64, 256)
# From this size on an image is stored as PNG: a DIB of 256 pixels would
# take 256 KiB of the program.
PNG_FROM = 256
SAMPLES = 6  # per axis and pixel

PAPER = (250, 250, 246)
PAPER_EDGE = (120, 126, 138)
FOLD = (214, 218, 226)
TEXT_LINE = (160, 170, 186)
BODY = (214, 150, 32)
BODY_EDGE = (140, 88, 10)
SHACKLE = (112, 120, 134)
KEYHOLE = (70, 42, 6)


def rounded_box(x, y, left, top, right, bottom, radius):
    """True when (x, y) lies inside the rectangle with rounded corners."""
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius and left <= x <= right and top <= y <= bottom


def paper(x, y):
    """The sheet: its colour at (x, y), or None outside it."""
    left, top, right, bottom, fold = 0.12, 0.04, 0.74, 0.90, 0.18
    if not (left <= x <= right and top <= y <= bottom):
        return None
    if x - (right - fold) > y - top:  # cut-off corner
        return None
    edge = 0.035
    if x - (right - fold) > y - top - edge * 1.4:
        return PAPER_EDGE
    if x >= right - fold and y <= top + fold:
        return FOLD
    if x < left + edge or x > right - edge or y < top + edge or y > bottom - edge:
        return PAPER_EDGE
    for line_top in (0.30, 0.42, 0.54):
        if left + 0.10 <= x <= right - 0.12 and line_top <= y <= line_top + 0.05:
            return TEXT_LINE
    return PAPER


def padlock(x, y):
    """The padlock in the lower right: its colour at (x, y), or None."""
    cx, ring_y = 0.66, 0.52
    outer, inner = 0.20, 0.12
    left, top, right, bottom = 0.40, 0.54, 0.92, 0.97
    if rounded_box(x, y, left, top, right, bottom, 0.07):
        if not rounded_box(x, y, left + 0.045, top + 0.045, right - 0.045, bottom - 0.045, 0.04):
            return BODY_EDGE
        hole_y = top + 0.16
        if (x - cx) ** 2 + (y - hole_y) ** 2 <= 0.055 ** 2:
            return KEYHOLE
        if abs(x - cx) <= 0.025 and hole_y <= y <= bottom - 0.09:
            return KEYHOLE
        return BODY
    distance = math.hypot(x - cx, y - ring_y)
    if y <= ring_y and inner <= distance <= outer:
        return SHACKLE
    if ring_y < y < top and (cx - outer <= x <= cx - inner or cx + inner <= x <= cx + outer):
        return SHACKLE
    return None


def colour_at(x, y):
    return padlock(x, y) or paper(x, y)


def render(size):
    """Rows of (r, g, b, a) tuples with straight alpha, top row first."""
    rows = []
    for row in range(size):
        pixels = []
        for column in range(size):
            totals = [0, 0, 0]
            covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (column + (sx + 0.5) / SAMPLES) / size
                    y = (row + (sy + 0.5) / SAMPLES) / size
                    colour = colour_at(x, y)
                    if colour is None:
                        continue
                    covered += 1
                    for channel in range(3):
                        totals[channel] += colour[channel]
            if covered == 0:
                pixels.append((0, 0, 0, 0))
            else:
                alpha = round(255 * covered / SAMPLES**2)
                pixels.append(tuple(round(t / covered) for t in totals) + (alpha,))
        rows.append(pixels)
    return rows


def dib(rows):
    """One icon image: BITMAPINFOHEADER, BGRA rows bottom-up, then the AND mask."""
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for column, pixel in enumerate(row):
            if pixel[3] == 0:
                bits[column // 8] |= 0x80 >> (column % 8)
        mask += bits
    return header + colour + bytes(mask)


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(rows):
    """One icon image as a PNG of 8-bit RGBA with straight alpha, unfiltered
    rows; compressed at a fixed level, so that the same drawing gives the
    same bytes."""
    size = len(rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    raw = b"".join(b"\0" + bytes(channel for pixel in row for channel in pixel) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) +
            png_chunk(b"IDAT", zlib.compress(raw, 9)) + png_chunk(b"IEND", b""))


def image(size):
    rows = render(size)
    return png(rows) if size >= PNG_FROM else dib(rows)


def icon_file():
    images = [image(size) for size in SIZES]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    entries = b""
    for size, data in zip(SIZES, images):
        # A width and height of 256 are written as 0.
        side = size % 256
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return directory + entries + b"".join(images)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make-icon.py OUTPUT.ico")
    with open(sys.argv[1], "wb") as output:
        output.write(icon_file())


if __name__ == "__main__":
    main()
