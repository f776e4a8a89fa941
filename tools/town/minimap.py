"""The town's minimap picture (content/textures/town_minimap.png), drawn from
the same plan as the scene: painted ground first, then everything solid.
North (+z) is up, east (+x) to the right; each pixel is half a metre, so the
picture covers the town wall to wall. Written as a plain PNG (zlib, no
filters), byte for byte the same on every run.
"""
import struct
import zlib

from districts import HALF

PIXELS_PER_METRE = 2
SIZE = int(2 * HALF * PIXELS_PER_METRE)

GROUND = (38, 42, 30)
SURFACE_COLOURS = {"lawn": (44, 70, 34), "gravel": (98, 88, 68), "sidewalk": (92, 92, 90),
                   "asphalt": (52, 52, 56), "water": (24, 48, 82), "pad": (150, 150, 145),
                   "mines": (92, 52, 40), "canopy": (28, 54, 26)}
# Painted ground is drawn in this order, so roads run over lawns and
# sidewalks, and tree crowns over everything on the ground.
SURFACE_ORDER = ["lawn", "gravel", "sidewalk", "asphalt", "pad", "mines", "water", "canopy"]
SOLID_COLOURS = {"house": (176, 150, 118), "shop": (196, 128, 80), "building": (170, 170, 170),
                 "hospital": (230, 232, 232), "factory": (120, 128, 140), "office": (130, 150, 176),
                 "wall": (120, 50, 40), "fence": (90, 70, 50), "hedge": (30, 60, 28), "car": (160, 40, 36),
                 "container": (150, 80, 50), "barrier": (200, 190, 170), "lamp": (240, 210, 120),
                 "pond": (24, 48, 82), "stage": (120, 90, 60), "porch": (150, 130, 100), "post": (80, 80, 80),
                 "prop": (84, 80, 72)}
# Kinds not drawn: the ground itself and places kept clear for the missions.
NOT_DRAWN = {"ground", "reserved"}


def to_pixels(x0, z0, x1, z1):
    """Pixel columns and rows covered by a rectangle (row 0 is the north edge)."""
    c0 = int((x0 + HALF) * PIXELS_PER_METRE)
    c1 = int((x1 + HALF) * PIXELS_PER_METRE + 0.999)
    r0 = int((HALF - z1) * PIXELS_PER_METRE)
    r1 = int((HALF - z0) * PIXELS_PER_METRE + 0.999)
    return max(c0, 0), max(r0, 0), min(max(c1, c0 + 1), SIZE), min(max(r1, r0 + 1), SIZE)


def draw(scene):
    rows = [bytearray(bytes(GROUND) * SIZE) for _ in range(SIZE)]

    def fill(rect, colour):
        c0, r0, c1, r1 = to_pixels(rect.x0, rect.z0, rect.x1, rect.z1)
        line = bytes(colour) * (c1 - c0)
        for r in range(r0, r1):
            rows[r][c0 * 3:c1 * 3] = line

    for kind in SURFACE_ORDER:
        for s in scene.surfaces:
            if s.kind == kind:
                fill(s, SURFACE_COLOURS[kind])
    for s in scene.solids:
        if s.kind not in NOT_DRAWN:
            fill(s, SOLID_COLOURS.get(s.kind, SOLID_COLOURS["prop"]))
    return png(rows)


def png(rows):
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xffffffff)

    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
