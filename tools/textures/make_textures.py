#!/usr/bin/env python3
"""The surface textures of the town and the Arena: brick, plaster, concrete,
asphalt, road paint, wood, metal, glass, cloth (the zombies' clothes and
skin), gravel and grass, one 256 x 256 PNG each under content/textures.

Each covers one texture unit, two metres of wall or ground (meshes run half
a unit per metre), and tiles seamlessly. They are neutral in hue and bright
around 0.8: a material's colour gives the tone ("town_brick_red" and
"town_brick_brown" share the brick), the texture the pattern. The device
makes their mipmaps when it uploads them.

Everything comes from an integer hash, so every run writes the same bytes
(plain PNGs: no filters, zlib).

Usage: tools/textures/make_textures.py [--check]
  --check  exits 1 when a committed picture differs from what it would draw
"""
import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
TEXTURES = os.path.join(HERE, "..", "..", "content", "textures")
SIZE = 256


def hash01(x, y, seed):
    """A number in [0, 1) for an integer lattice point."""
    h = (x * 374761393 + y * 668265263 + seed * 2246822519) & 0xffffffff
    h = ((h ^ (h >> 13)) * 1274126177) & 0xffffffff
    return ((h ^ (h >> 16)) & 0xffff) / 65536.0


def value_grid(period, seed):
    """Smooth value noise over the picture, `period` cells across, tiling."""
    lattice = [[hash01(i, j, seed) for i in range(period)] for j in range(period)]
    cell = SIZE / period
    out = []
    for y in range(SIZE):
        fy = (y + 0.5) / cell
        j0 = int(fy)
        ty = fy - j0
        ty = ty * ty * (3 - 2 * ty)
        r0, r1 = lattice[j0 % period], lattice[(j0 + 1) % period]
        row = []
        for x in range(SIZE):
            fx = (x + 0.5) / cell
            i0 = int(fx)
            tx = fx - i0
            tx = tx * tx * (3 - 2 * tx)
            a = r0[i0 % period] + (r0[(i0 + 1) % period] - r0[i0 % period]) * tx
            b = r1[i0 % period] + (r1[(i0 + 1) % period] - r1[i0 % period]) * tx
            row.append(a + (b - a) * ty)
        out.append(row)
    return out


def fractal(seed, first=4, octaves=5):
    """Octaves of value noise summed, in [0, 1]."""
    total = [[0.0] * SIZE for _ in range(SIZE)]
    amp, norm, period = 0.5, 0.0, first
    for o in range(octaves):
        g = value_grid(period, seed + o * 101)
        for y in range(SIZE):
            ty, gy = total[y], g[y]
            for x in range(SIZE):
                ty[x] += gy[x] * amp
        norm += amp
        amp *= 0.5
        period *= 2
    return [[v / norm for v in row] for row in total]


def grain(seed):
    """Per-pixel noise in [0, 1)."""
    return [[hash01(x, y, seed) for x in range(SIZE)] for y in range(SIZE)]


def cracks(seed, count, length, into):
    """Dark hairline cracks: random walks that wrap at the edges; darkens `into`."""
    for c in range(count):
        x = hash01(c, 1, seed) * SIZE
        y = hash01(c, 2, seed) * SIZE
        heading = hash01(c, 3, seed) * 2 * math.pi
        for step in range(length):
            heading += (hash01(c, step, seed + 7) - 0.5) * 0.9
            x += math.cos(heading)
            y += math.sin(heading)
            xi, yi = int(x) % SIZE, int(y) % SIZE
            into[yi][xi] *= 0.75


def field(value):
    """One value per pixel, value(x, y), row by row."""
    return [[value(x, y) for x in range(SIZE)] for y in range(SIZE)]


def grey(values, tint=(1.0, 1.0, 1.0)):
    return [[(v * tint[0], v * tint[1], v * tint[2]) for v in row] for row in values]


def brick():
    """Running bond, 25 x 6.25 cm bricks in dark mortar, each brick its own shade."""
    n = fractal(11, 8, 4)
    g = grain(12)
    rows, across = 32, 8
    bh, bw = SIZE // rows, SIZE // across
    out = []
    for y in range(SIZE):
        r = y // bh
        line = []
        for x in range(SIZE):
            xs = (x + (bw // 2 if r % 2 else 0)) % SIZE
            b = xs // bw
            mortar = (y % bh) < 1 or (xs % bw) < 1
            if mortar:
                v = 0.42 + 0.1 * g[y][x]
                line.append((v, v, v))
                continue
            shade = 0.72 + 0.22 * hash01(b, r, 13)
            hue = (hash01(b, r, 14) - 0.5) * 0.12
            v = shade * (0.82 + 0.3 * n[y][x]) * (0.9 + 0.12 * g[y][x])
            line.append((v * (1 + hue), v, v * (1 - hue)))
        out.append(line)
    return out


def plaster():
    """Render with damp blotches, streaks running down and a few cracks."""
    blotch = fractal(21, 2, 4)
    fine = fractal(22, 32, 3)
    g = grain(23)
    v = [[0.8 + 0.18 * (blotch[y][x] - 0.5) * 2 * 0.6 + 0.08 * (fine[y][x] - 0.5) + 0.05 * (g[y][x] - 0.5)
          for x in range(SIZE)] for y in range(SIZE)]
    for x in range(SIZE):
        streak = hash01(x // 3, 0, 24)
        if streak > 0.85:
            for y in range(SIZE):
                v[y][x] *= 1 - 0.12 * (streak - 0.85) / 0.15 * (0.5 + 0.5 * math.sin(y * 0.05 + x))
    cracks(25, 3, 70, v)
    return grey(v)


def concrete():
    """Cast concrete: grain, air pockets and the seams of one-metre panels."""
    n = fractal(31, 4, 5)
    g = grain(32)

    def at(x, y):
        s = 0.74 + 0.2 * (n[y][x] - 0.5) + 0.12 * (g[y][x] - 0.5)
        if hash01(x, y, 33) > 0.993:
            s *= 0.5
        if x % 128 == 0 or y % 128 == 0:
            s *= 0.55
        return s
    return grey(field(at))


def asphalt():
    """Dark aggregate with pale stones, patches and cracks."""
    n = fractal(41, 4, 4)
    g = grain(42)
    v = field(lambda x, y: 0.95 if g[y][x] > 0.97 else 0.68 + 0.16 * (n[y][x] - 0.5) + 0.25 * (g[y][x] - 0.5))
    cracks(43, 5, 120, v)
    return grey(v)


def road_paint():
    """Road marking paint worn through to the asphalt in places."""
    n = fractal(51, 8, 4)
    g = grain(52)
    return grey([[(0.9 if n[y][x] > 0.35 else 0.45) * (0.92 + 0.08 * g[y][x]) for x in range(SIZE)]
                 for y in range(SIZE)])


def wood():
    """Planks 25 cm wide, grain along them, gaps between and a knot or two."""
    g = grain(61)
    wobble = fractal(62, 4, 3)

    def at(x, y):
        plank = x // 32
        if x % 32 == 0:
            return (0.25, 0.25, 0.25)
        shade = 0.7 + 0.2 * hash01(plank, 0, 63)
        # Grain lines run along the plank, bending a little round the wobble.
        fibre = hash01((x + int(wobble[y][x] * 10)) % SIZE, plank, 65)
        s = shade * (0.84 + 0.16 * fibre) * (0.95 + 0.05 * g[y][x])
        kx, ky = plank * 32 + 16, int(hash01(plank, 1, 64) * SIZE)
        d = math.hypot(x - kx, min(abs(y - ky), SIZE - abs(y - ky)))
        if d < 5:
            s *= 0.55 + 0.09 * d
        return (s * 1.05, s, s * 0.92)
    return field(at)


def metal():
    """Brushed sheet with scratches and rust blooming through."""
    streak = [[0.0] * SIZE for _ in range(SIZE)]
    for y in range(SIZE):
        base = hash01(0, y, 71)
        for x in range(SIZE):
            streak[y][x] = base
    rust = fractal(72, 4, 4)
    g = grain(73)

    def at(x, y):
        s = 0.78 + 0.1 * (streak[y][x] - 0.5) + 0.05 * (g[y][x] - 0.5)
        r = max(0.0, rust[y][x] - 0.62) * 3.5
        return (s * (1 - r * 0.1), s * (1 - r * 0.45), s * (1 - r * 0.7))
    return field(at)


def glass():
    """A pane's grime: mostly clear, with smears and dust towards the bottom."""
    n = fractal(81, 4, 4)
    return grey(field(lambda x, y: 0.85 + 0.12 * (n[y][x] - 0.5) - 0.1 * (y / SIZE)))


def cloth():
    """Woven cloth, stained: the zombies' clothes and skin, canvas, sandbags."""
    stain = fractal(91, 4, 4)
    g = grain(92)

    def at(x, y):
        weave = 0.9 + 0.1 * ((x + (y // 2) % 2) % 2) * ((y + (x // 2) % 2) % 2)
        return weave * (0.78 + 0.22 * stain[y][x]) * (0.94 + 0.06 * g[y][x])
    return grey(field(at))


def gravel():
    """Pebbles of a few shades packed together."""
    g = grain(101)
    cell = 8

    def at(x, y):
        cx, cy = x // cell, y // cell
        best, shade = 9.0, 0.0
        for dy in (-1, 0, 1):
            for dx in (-1, 0, 1):
                px = (cx + dx) * cell + hash01(cx + dx, cy + dy, 102) * cell
                py = (cy + dy) * cell + hash01(cx + dx, cy + dy, 103) * cell
                d = math.hypot(x - px, y - py) / cell
                if d < best:
                    best, shade = d, hash01((cx + dx) % (SIZE // cell), (cy + dy) % (SIZE // cell), 104)
        return (0.6 + 0.35 * shade) * (1 - 0.35 * min(best, 1.0)) * (0.9 + 0.1 * g[y][x])
    return grey(field(at))


def grass():
    """Blades and bare patches."""
    n = fractal(111, 4, 4)
    g = grain(112)
    return grey([[(0.55 + 0.35 * n[y][x]) * (0.7 + 0.3 * g[y][x]) for x in range(SIZE)] for y in range(SIZE)])


TEXTURES_MADE = {
    "surface_brick": brick,
    "surface_plaster": plaster,
    "surface_concrete": concrete,
    "surface_asphalt": asphalt,
    "surface_road_paint": road_paint,
    "surface_wood": wood,
    "surface_metal": metal,
    "surface_glass": glass,
    "surface_cloth": cloth,
    "surface_gravel": gravel,
    "surface_grass": grass,
}


def pixels(picture):
    """RGB rows as bytes, top row first."""
    return b"".join(
        bytes(max(0, min(255, int(c * 255 + 0.5))) for px in row for c in px) for row in picture)


def png(raw_rows):
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xffffffff)

    stride = SIZE * 3
    raw = b"".join(b"\x00" + raw_rows[y * stride:(y + 1) * stride] for y in range(SIZE))
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def png_rows(data):
    """The unfiltered rows of a PNG this tool wrote, or None for any other file."""
    if not data.startswith(b"\x89PNG\r\n\x1a\n"):
        return None
    at, idat = 8, b""
    while at + 8 <= len(data):
        length, tag = struct.unpack(">I4s", data[at:at + 8])
        if tag == b"IDAT":
            idat += data[at + 8:at + 8 + length]
        at += 12 + length
    try:
        return zlib.decompress(idat)
    except zlib.error:
        return None


def main(argv):
    check = "--check" in argv[1:]
    stale = []
    for name, draw in TEXTURES_MADE.items():
        path = os.path.join(TEXTURES, name + ".png")
        want = png(pixels(draw()))
        if check:
            # Pixels, not bytes: another zlib may pack the same picture differently.
            try:
                with open(path, "rb") as f:
                    have = f.read()
            except FileNotFoundError:
                have = b""
            if png_rows(have) != png_rows(want):
                stale.append(path)
            continue
        with open(path, "wb") as f:
            f.write(want)
        print(f"wrote {path}")
    if stale:
        print("out of date: " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
