"""The main menu's pictures, drawn here rather than by an artist: the coin,
the medal, the lock, the tick, the level pips, the gift, the shield and the
weapon slot buttons' two faces. Each is a set of antialiased shapes made
from distance functions, written as an RGBA PNG under content/textures.

Pictures are compared by their pixels (png_pixels), not by the bytes of the
file, so another zlib writing the same picture differently still matches.
"""
import math
import struct
import zlib


def _clamp(x, lo=0.0, hi=1.0):
    return lo if x < lo else hi if x > hi else x


def _cover(d, aa=1.0):
    """Coverage of a pixel whose centre is `d` pixels inside (negative) or outside a shape's edge."""
    return _clamp(0.5 - d / aa)


def _over(dst, color, alpha):
    """Paints `color` with `alpha` over the premultiplied-free RGBA `dst`."""
    if alpha <= 0:
        return dst
    r, g, b, a = dst
    out_a = alpha + a * (1 - alpha)
    if out_a <= 0:
        return (0.0, 0.0, 0.0, 0.0)
    mix = lambda s, t: (s * alpha + t * a * (1 - alpha)) / out_a  # noqa: E731
    return (mix(color[0], r), mix(color[1], g), mix(color[2], b), out_a)


def _circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def _box(x, y, cx, cy, hw, hh, radius=0.0):
    qx, qy = abs(x - cx) - hw + radius, abs(y - cy) - hh + radius
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius


def _segment(x, y, ax, ay, bx, by, r):
    px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
    h = _clamp((px * vx + py * vy) / (vx * vx + vy * vy))
    return math.hypot(px - vx * h, py - vy * h) - r


def _star(x, y, cx, cy, r, inner):
    """Distance-like value of a five-pointed star (good enough at icon sizes)."""
    a = math.atan2(x - cx, y - cy)
    sector = 2 * math.pi / 5
    a = (a % sector) - sector / 2
    t = abs(a) / (sector / 2)
    edge = inner + (r - inner) * (1 - t)
    return math.hypot(x - cx, y - cy) - edge


def _diamond(x, y, cx, cy, r):
    return (abs(x - cx) + abs(y - cy) - r) / math.sqrt(2)


def picture(width, height, layers):
    """Pixels (rows top first, each (r, g, b, a) in 0..1) of `layers`: a list of
    (distance function of (x, y) in pixels, y down, colour) painted in order."""
    rows = []
    for j in range(height):
        row = []
        for i in range(width):
            x, y = i + 0.5, j + 0.5
            px = (0.0, 0.0, 0.0, 0.0)
            for dist, color in layers:
                px = _over(px, color[:3], _cover(dist(x, y)) * (color[3] if len(color) > 3 else 1.0))
            row.append(px)
        rows.append(row)
    return rows


# ---------------------------------------------------------------- the pictures

GOLD = (1.0, 0.8, 0.3)
GOLD_DARK = (0.72, 0.5, 0.12)
GOLD_LIGHT = (1.0, 0.93, 0.62)
STEEL = (0.78, 0.8, 0.84)
STEEL_DARK = (0.42, 0.44, 0.48)


def coin(s=64):
    c, r = s / 2, s * 0.44
    return picture(s, s, [
        (lambda x, y: _circle(x, y, c, c, r), GOLD_DARK),
        (lambda x, y: _circle(x, y, c, c, r * 0.84), GOLD),
        (lambda x, y: abs(_circle(x, y, c, c, r * 0.62)) - s * 0.035, GOLD_DARK),
        (lambda x, y: _box(x, y, c, c, s * 0.05, s * 0.17, s * 0.03), GOLD_DARK),
        (lambda x, y: _circle(x, y, c - r * 0.38, c - r * 0.42, r * 0.16), GOLD_LIGHT + (0.7,)),
    ])


def medal(s=64):
    c = s / 2
    return picture(s, s, [
        (lambda x, y: _segment(x, y, c - s * 0.14, s * 0.04, c - s * 0.05, s * 0.42, s * 0.075), (0.7, 0.1, 0.08)),
        (lambda x, y: _segment(x, y, c + s * 0.14, s * 0.04, c + s * 0.05, s * 0.42, s * 0.075), (0.16, 0.3, 0.62)),
        (lambda x, y: _circle(x, y, c, s * 0.62, s * 0.31), GOLD_DARK),
        (lambda x, y: _circle(x, y, c, s * 0.62, s * 0.25), GOLD),
        (lambda x, y: _star(x, y, c, s * 0.62, s * 0.2, s * 0.085), GOLD_LIGHT),
    ])


def lock(s=64):
    c = s / 2
    return picture(s, s, [
        (lambda x, y: max(abs(_circle(x, y, c, s * 0.38, s * 0.19)) - s * 0.06, y - s * 0.5), STEEL_DARK),
        (lambda x, y: _box(x, y, c, s * 0.66, s * 0.3, s * 0.24, s * 0.06), STEEL),
        (lambda x, y: _circle(x, y, c, s * 0.62, s * 0.065), (0.15, 0.15, 0.17)),
        (lambda x, y: _box(x, y, c, s * 0.73, s * 0.03, s * 0.09), (0.15, 0.15, 0.17)),
    ])


def tick(s=64):
    w = s * 0.075
    green = (0.42, 0.86, 0.38)
    return picture(s, s, [
        (lambda x, y: min(_segment(x, y, s * 0.18, s * 0.52, s * 0.42, s * 0.76, w),
                          _segment(x, y, s * 0.42, s * 0.76, s * 0.84, s * 0.26, w)), green),
    ])


def pip(s=32, filled=True):
    c = s / 2
    if filled:
        return picture(s, s, [(lambda x, y: _diamond(x, y, c, c, s * 0.42), GOLD_DARK),
                              (lambda x, y: _diamond(x, y, c, c, s * 0.3), GOLD)])
    return picture(s, s, [(lambda x, y: abs(_diamond(x, y, c, c, s * 0.36)) - s * 0.05, (0.5, 0.52, 0.56))])


def gift(s=64):
    c = s / 2
    red, ribbon = (0.75, 0.12, 0.09), GOLD
    return picture(s, s, [
        (lambda x, y: _box(x, y, c, s * 0.64, s * 0.34, s * 0.26, s * 0.03), red),
        (lambda x, y: _box(x, y, c, s * 0.36, s * 0.4, s * 0.08, s * 0.03), (0.86, 0.18, 0.12)),
        (lambda x, y: _box(x, y, c, s * 0.6, s * 0.06, s * 0.32), ribbon),
        (lambda x, y: abs(_circle(x, y, c - s * 0.13, s * 0.2, s * 0.1)) - s * 0.035, ribbon),
        (lambda x, y: abs(_circle(x, y, c + s * 0.13, s * 0.2, s * 0.1)) - s * 0.035, ribbon),
    ])


def shield(s=64):
    c = s / 2

    def body(x, y, grow=0.0):
        top = _box(x, y, c, s * 0.32, s * 0.32 + grow, s * 0.2 + grow, s * 0.05)
        point = _circle(x, y, c, s * 0.18, s * 0.62 + grow)
        return min(top, max(point, y - s * 0.9 - grow, s * 0.3 - y))
    olive = (0.36, 0.42, 0.26)
    return picture(s, s, [(lambda x, y: body(x, y), (0.2, 0.24, 0.14)),
                          (lambda x, y: body(x, y, -s * 0.06), olive),
                          (lambda x, y: _box(x, y, c, s * 0.48, s * 0.035, s * 0.24), (0.52, 0.58, 0.38)),
                          (lambda x, y: _box(x, y, c, s * 0.44, s * 0.2, s * 0.035), (0.52, 0.58, 0.38))])


def slot_face(w=220, h=56, selected=True):
    """A weapon slot button: lit red with a ticked box when the weapon is in
    that slot, dark with an empty box when it is not."""
    fill_c = (0.62, 0.08, 0.05) if selected else (0.12, 0.14, 0.18)
    edge_c = (1.0, 0.55, 0.4) if selected else (0.36, 0.38, 0.44)
    bx, by, bs = h * 0.5, h / 2, h * 0.2
    layers = [(lambda x, y: _box(x, y, w / 2, h / 2, w / 2 - 1, h / 2 - 1, 6), edge_c),
              (lambda x, y: _box(x, y, w / 2, h / 2, w / 2 - 3.5, h / 2 - 3.5, 4), fill_c),
              (lambda x, y: abs(_box(x, y, bx, by, bs, bs, 2)) - 1.5, (0.95, 0.93, 0.9))]
    if selected:
        layers.append((lambda x, y: min(_segment(x, y, bx - bs * 0.6, by, bx - bs * 0.1, by + bs * 0.55, 2.2),
                                        _segment(x, y, bx - bs * 0.1, by + bs * 0.55, bx + bs * 0.75, by - bs * 0.6,
                                                 2.2)), (0.95, 0.93, 0.9)))
    return picture(w, h, layers)


def fade(w=256, h=4, strength=0.85):
    """Dark at the left edge, clear at the right: behind the menu's column."""
    return [[(0.0, 0.0, 0.0, strength * (1 - (i + 0.5) / w) ** 1.5) for i in range(w)] for _ in range(h)]


PICTURES = {
    "menu_coin": coin,
    "menu_medal": medal,
    "menu_lock": lock,
    "menu_tick": tick,
    "menu_pip_on": lambda: pip(filled=True),
    "menu_pip_off": lambda: pip(filled=False),
    "menu_gift": gift,
    "menu_shield": shield,
    "menu_slot_on": lambda: slot_face(selected=True),
    "menu_slot_off": lambda: slot_face(selected=False),
    "menu_fade": fade,
}


# ---------------------------------------------------------------- PNG files

def _raw(rows):
    """Scanlines as PNG stores them unfiltered: a 0 filter byte, then RGBA8 (rows top first)."""
    out = bytearray()
    for row in rows:
        out.append(0)
        for r, g, b, a in row:
            out += bytes(int(round(_clamp(v) * 255)) for v in (r, g, b, a))
    return bytes(out)


def _chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png_bytes(rows):
    height, width = len(rows), len(rows[0])
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(_raw(rows), 9)) +
            _chunk(b"IEND", b""))


def png_pixels(data):
    """(width, height, unfiltered scanlines) of a PNG this module wrote, or None
    for any other file (a filtered or damaged one reads as different)."""
    if not data.startswith(b"\x89PNG\r\n\x1a\n"):
        return None
    pos, header, idat = 8, None, b""
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = body
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    if not header:
        return None
    try:
        return header, zlib.decompress(idat)
    except zlib.error:
        return None


def expected_pixels(rows):
    height, width = len(rows), len(rows[0])
    return struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0), _raw(rows)
