#!/usr/bin/env python3
"""Draws the three status icons of the objective list as small PNGs:

  content/textures/quest_waiting.png  a grey ring (not yet reached)
  content/textures/quest_current.png  an amber ring with a dot (the objective now)
  content/textures/quest_done.png     a green disc with a tick (completed)

Run after changing a drawing and commit the images. Nothing in the build runs it.
"""
import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SIZE = 48


def png(path, pixel):
    rows = b""
    for y in range(SIZE):
        rows += b"\0" + b"".join(bytes(pixel(x + 0.5, y + 0.5)) for x in range(SIZE))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


def coverage(d, edge):
    """1 inside (d < edge), 0 outside, smoothed over a pixel."""
    return max(0.0, min(1.0, edge - d + 0.5))


def shade(color, a):
    return (color[0], color[1], color[2], int(255 * a))


def ring(color, dot=False):
    c = SIZE / 2

    def pixel(x, y):
        r = math.hypot(x - c, y - c)
        a = coverage(abs(r - SIZE * 0.36), SIZE * 0.06)
        if dot:
            a = max(a, coverage(r, SIZE * 0.18))
        return shade(color, a)
    return pixel


def segment_distance(px, py, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy)))
    return math.hypot(px - ax - t * vx, py - ay - t * vy)


def tick(x, y):
    c = SIZE / 2
    disc = coverage(math.hypot(x - c, y - c), SIZE * 0.42)
    s = SIZE / 48
    d = min(segment_distance(x, y, 14 * s, 25 * s, 21 * s, 32 * s), segment_distance(x, y, 21 * s, 32 * s, 35 * s, 16 * s))
    mark = coverage(d, 3.2 * s)
    r, g, b = (int(40 + 215 * mark), int(170 + 85 * mark), int(80 + 175 * mark))
    return (r, g, b, int(255 * disc))


def main():
    out = os.path.join(ROOT, "content", "textures")
    png(os.path.join(out, "quest_waiting.png"), ring((150, 150, 150)))
    png(os.path.join(out, "quest_current.png"), ring((255, 190, 40), dot=True))
    png(os.path.join(out, "quest_done.png"), tick)


if __name__ == "__main__":
    main()
