#!/usr/bin/env python3
"""Draws Tarnwick's program icon and writes it as tarnwick.ico.

Two images, 16 x 16 and 32 x 32 pixels, 32 bits per pixel with alpha: a
rounded blue tile holding a white window frame with an amber play mark, the
program being a window that plays a game. Drawn by 8 x 8 supersampling so the
edges are smooth at both sizes. Run it again after changing the drawing:
    python3 make_icon.py tarnwick.ico
"""
import struct
import sys

SAMPLES = 8


def inside_rounded(x, y, left, top, right, bottom, radius):
    if x < left or x > right or y < top or y > bottom:
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def inside_triangle(x, y, a, b, c):
    def side(p, q):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
    d1, d2, d3 = side(a, b), side(b, c), side(c, a)
    return (d1 >= 0 and d2 >= 0 and d3 >= 0) or (d1 <= 0 and d2 <= 0 and d3 <= 0)


def colour_at(x, y):
    """The colour (r, g, b, a) of a point in the unit square."""
    if not inside_rounded(x, y, 0.02, 0.02, 0.98, 0.98, 0.2):
        return (0, 0, 0, 0)
    # The window frame: an outline with a title bar.
    outer = inside_rounded(x, y, 0.16, 0.2, 0.84, 0.8, 0.05)
    inner = inside_rounded(x, y, 0.24, 0.36, 0.76, 0.72, 0.02)
    if outer and not inner:
        return (255, 255, 255, 255)
    if inside_triangle(x, y, (0.42, 0.42), (0.42, 0.66), (0.62, 0.54)):
        return (255, 183, 27, 255)
    shade = int(40 * y)
    return (30 + shade, 90 + shade, 200 - shade, 255)


def draw(size):
    """Rows bottom-up, pixels as BGRA, as the icon's bitmap stores them."""
    rows = []
    for row in range(size - 1, -1, -1):
        pixels = bytearray()
        for column in range(size):
            total = [0, 0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    r, g, b, a = colour_at((column + (sx + 0.5) / SAMPLES) / size,
                                           (row + (sy + 0.5) / SAMPLES) / size)
                    total[0] += r * a
                    total[1] += g * a
                    total[2] += b * a
                    total[3] += a
            n = SAMPLES * SAMPLES
            alpha = total[3] // n
            if alpha == 0:
                pixels += bytes(4)
            else:
                r, g, b = (total[i] // total[3] for i in range(3))
                pixels += bytes((b, g, r, alpha))
        rows.append(bytes(pixels))
    return b"".join(rows)


def image(size):
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    mask_row = ((size + 31) // 32) * 4
    return header + draw(size) + bytes(mask_row * size)


def icon(sizes):
    images = [image(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(images)


if __name__ == "__main__":
    with open(sys.argv[1] if len(sys.argv) > 1 else "tarnwick.ico", "wb") as f:
        f.write(icon([32, 16]))
