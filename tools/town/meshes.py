"""Named meshes of the town (content/meshes/town_*.json), composed of
primitives. A mesh named in content is one shared object however many
renderers draw it; parts name submeshes so one mesh carries its body, glass,
lit windows and trim, each drawn with its own shared material.

Every mesh stands on its local origin (y = 0 is the ground) and, for
buildings and vehicles, faces +z (the front, the door, the bonnet).
"""
import math

from carve import carve, sized, solid
from rooms import FACTORY_BAY, HOSPITAL_LOBBY
from scene import vec


def part(p, color=None, submesh=0, **vectors):
    """A mesh part with its optional vectors (rotation, scale), colour and
    submesh, each written only when given."""
    for key, value in vectors.items():
        if value:
            p[key] = vec(value)
    if color:
        p["color"] = vec(color)
    if submesh:
        p["submesh"] = submesh
    return p


def box(size, position=(0, 0, 0), color=None, submesh=0, rotation=None):
    return part({"shape": "box", "size": vec(size), "position": vec(position)}, color, submesh, rotation=rotation)


def ramp(size, position, yaw=0, submesh=0, color=None):
    return part({"shape": "ramp", "size": vec(size), "position": vec(position)}, color, submesh,
                rotation=(0, yaw, 0) if yaw else None)


def cylinder(radius, height, position, rotation=None, color=None, submesh=0, segments=12):
    return part({"shape": "cylinder", "radius": radius, "height": height, "position": vec(position),
                 "segments": segments}, color, submesh, rotation=rotation)


def sphere(radius, position, color=None, submesh=0, segments=10, scale=None):
    return part({"shape": "sphere", "radius": radius, "position": vec(position), "segments": segments}, color,
                submesh, scale=scale)


def lit(variant, *keys):
    """Whether a window is lit: about one in three, the same every run."""
    h = variant * 7919
    for k in keys:
        h = (h * 31 + k * 104729 + 17) % 1000003
    return (h * 2654435761 % 4294967296) / 4294967296 < 0.34


# Houses and shops: submesh 0 body, 1 roof, 2 lit windows, 3 dark windows,
# 4 door and trim (shops: 4 shop front glass, 5 sign, 6 awning).
FLOOR = 3.0
LIT, DARK = 2, 3


def window_row(parts, variant, w, d, y, floor, skip_front=(), sides=True, size=(1.1, 1.4)):
    cols = max(2, int(w / 2.6))
    xs = [-w / 2 + w * (i + 0.5) / cols for i in range(cols)]
    for i, x in enumerate(xs):
        if i not in skip_front:
            parts.append(box((size[0], size[1], 0.08), (x, y, d / 2 + 0.02), submesh=LIT if lit(variant, 0, floor, i) else DARK))
        parts.append(box((size[0], size[1], 0.08), (x, y, -d / 2 - 0.02), submesh=LIT if lit(variant, 1, floor, i) else DARK))
    if sides:
        rows = max(1, int(d / 3.2))
        for i in range(rows):
            z = -d / 2 + d * (i + 0.5) / rows
            for s, side in ((2, 1), (3, -1)):
                parts.append(box((0.08, size[1], size[0]), (side * (w / 2 + 0.02), y, z),
                                 submesh=LIT if lit(variant, s, floor, i) else DARK))


def carved(size, centre, room, **kw):
    """The boxes of a body with a room carved out of it (the whole box without one)."""
    if room is None:
        return [box(size, centre, **kw)]
    return [box(*sized(piece), **kw) for piece in carve(solid(size, centre), room.holes())]


def house(w, d, floors, variant, hall=None):
    """A house; with a hall, its front door opens into it (the door itself is a
    separate object, so the mesh draws only its frame)."""
    h = floors * FLOOR + 0.4
    parts = carved((w, h, d), (0, h / 2, 0), hall) + \
        carved((w + 0.12, 0.5, d + 0.12), (0, 0.25, 0), hall, color=(0.7, 0.7, 0.7))
    for f in range(floors):
        y = f * FLOOR + 1.75
        cols = max(2, int(w / 2.6))
        xs = [-w / 2 + w * (i + 0.5) / cols for i in range(cols)]
        skip = [i for i, x in enumerate(xs) if abs(x) < 1.5] if f == 0 else []
        window_row(parts, variant, w, d, y, f, skip)
    # The front door, its frame and the porch: a step, two posts and a little roof.
    if hall is None:
        parts.append(box((1.2, 2.3, 0.1), (0, 1.45, d / 2 + 0.04), submesh=4))
    else:
        for x in (-0.66, 0.66):
            parts.append(box((0.12, 2.45, 0.24), (x, 1.52, d / 2 - 0.1), submesh=4))
        parts.append(box((1.44, 0.12, 0.24), (0, 2.68, d / 2 - 0.1), submesh=4))
    parts.append(box((3.2, 0.3, 2.0), (0, 0.15, d / 2 + 1.0), color=(0.75, 0.75, 0.75)))
    for x in (-1.45, 1.45):
        parts.append(box((0.16, 2.7, 0.16), (x, 1.65, d / 2 + 1.85), submesh=4))
    parts.append(box((3.4, 0.15, 2.2), (0, 3.05, d / 2 + 1.05), submesh=1))
    if floors <= 2:
        rise = d * 0.32
        half = d / 2 + 0.35
        parts.append(ramp((w + 0.5, rise, half), (0, h + rise / 2, -half / 2), 0, 1))
        parts.append(ramp((w + 0.5, rise, half), (0, h + rise / 2, half / 2), 180, 1))
        parts.append(box((0.7, 1.8, 0.7), (w * 0.28, h + rise * 0.55, -d * 0.18), color=(0.55, 0.5, 0.5)))
    else:
        parts.append(box((w + 0.3, 0.3, d + 0.3), (0, h + 0.15, 0), submesh=1))
        parts.append(box((w + 0.3, 0.6, 0.2), (0, h + 0.6, d / 2 + 0.05), color=(0.8, 0.8, 0.8)))
        parts.append(box((1.6, 1.2, 1.6), (-w * 0.25, h + 0.9, -d * 0.2), submesh=1))
    return {"parts": parts}


def shop(w, d, floors, variant, room=None):
    """A shop; with a shop floor, its window is split by the doorway of its double doors."""
    h = floors * FLOOR + 1.0
    parts = carved((w, h, d), (0, h / 2, 0), room)
    glass = (w - 1.6) / 2
    if room is None:
        parts.append(box((w - 1.6, 2.6, 0.12), (0, 1.55, d / 2 + 0.03), submesh=4))
        parts.append(box((0.3, 2.9, 0.2), (0, 1.45, d / 2 + 0.1), color=(0.3, 0.3, 0.3)))
    else:
        pane = glass - room.door / 2
        for s in (-1, 1):
            parts.append(box((pane, 2.6, 0.12), (s * (room.door / 2 + pane / 2), 1.55, d / 2 + 0.03), submesh=4))
            parts.append(box((0.2, room.door_height, 0.3), (s * (room.door / 2 + 0.1), room.door_height / 2, d / 2),
                             color=(0.3, 0.3, 0.3)))
    parts.append(box((w - 0.8, 0.9, 0.3), (0, 3.6, d / 2 + 0.12), submesh=5))
    stripes = 8
    for i in range(stripes):
        c = (0.75, 0.12, 0.1) if (i + variant) % 2 == 0 else (0.85, 0.82, 0.75)
        if variant % 2:
            c = (0.1, 0.4, 0.2) if i % 2 == 0 else (0.85, 0.82, 0.75)
        x = -(w - 1.2) / 2 + (w - 1.2) * (i + 0.5) / stripes
        parts.append(box(((w - 1.2) / stripes, 0.08, 1.9), (x, 2.95, d / 2 + 0.95), submesh=6, color=c,
                         rotation=(14, 0, 0)))
    for f in range(1, floors):
        window_row(parts, variant, w, d, f * FLOOR + 2.2, f, sides=False)
    parts.append(box((w + 0.2, 0.5, d + 0.2), (0, h + 0.25, 0), submesh=1))
    return {"parts": parts}


def factory_hall(w, d, h, bay):
    """The factory hall; its middle door is the roller door of the loading bay inside."""
    parts = carved((w, h, d), (0, h / 2, 0), bay)
    teeth = 5
    for i in range(teeth):
        z = -d / 2 + d * (i + 0.5) / teeth
        parts.append(ramp((w, 2.6, d / teeth), (0, h + 1.3, z), 0, 1))
    for side in (-1, 1):
        for i in range(10):
            x = -w / 2 + w * (i + 0.5) / 10
            parts.append(box((3.6, 1.6, 0.1), (x, h - 2.2, side * (d / 2 + 0.03)), submesh=LIT if lit(3, side, i) else DARK))
    for x in (-w / 3, 0, w / 3):
        if x:
            parts.append(box((5.5, 6.0, 0.15), (x, 3.0, d / 2 + 0.06), submesh=4))
        parts.append(box((0.8, 0.3, 0.5), (x, 6.4, d / 2 + 0.3), submesh=2))
    parts.append(cylinder(1.2, 22, (w / 2 - 3, 11, -d / 2 + 3), color=(0.5, 0.35, 0.3), segments=16))
    parts.append(cylinder(1.35, 0.6, (w / 2 - 3, 21.5, -d / 2 + 3), color=(0.3, 0.3, 0.3), segments=16))
    return {"parts": parts}


def hospital(w, d, floors, lobby):
    """The hospital; its entrance is the sliding door of the lobby inside."""
    fh = 3.4
    h = floors * fh + 0.6
    parts = carved((w, h, d), (0, h / 2, 0), lobby) + \
        carved((w + 0.2, 0.8, d + 0.2), (0, 0.4, 0), lobby, color=(0.6, 0.6, 0.62))
    for f in range(floors):
        y = f * fh + 2.0
        cols = int(w / 3.0)
        for i in range(cols):
            x = -w / 2 + w * (i + 0.5) / cols
            if f == 0 and abs(x) < 5:
                continue
            for side in (-1, 1):
                parts.append(box((2.0, 1.5, 0.08), (x, y, side * (d / 2 + 0.02)),
                                 submesh=LIT if lit(5, f, i, side) else DARK))
    pane = 4.0 - lobby.door / 2
    for s in (-1, 1):
        parts.append(box((pane, 2.8, 0.1), (s * (lobby.door / 2 + pane / 2), 1.8, d / 2 + 0.03), submesh=LIT))
    parts.append(box((w + 0.4, 0.4, d + 0.4), (0, h + 0.2, 0), submesh=1))
    parts.append(box((10, 3.0, 7), (w * 0.25, h + 1.9, -d * 0.1), submesh=1))
    # The entrance canopy and the red crosses on the front and the roof.
    parts.append(box((12, 0.35, 5), (0, 3.6, d / 2 + 2.5), color=(0.85, 0.85, 0.85)))
    for x in (-5.6, 5.6):
        parts.append(box((0.3, 3.5, 0.3), (x, 1.75, d / 2 + 4.7), color=(0.5, 0.5, 0.5)))
    for y, z, s in ((h - 2.0, d / 2 + 0.1, 2.4), (h + 4.2, -d * 0.1 + 3.6, 2.0)):
        parts.append(box((s, s / 3, 0.15), (-w * 0.3 if y < h else w * 0.25, y, z), submesh=4))
        parts.append(box((s / 3, s, 0.15), (-w * 0.3 if y < h else w * 0.25, y, z), submesh=4))
    return {"parts": parts}


def office_upper(w, d, floors, base):
    """The floors above the office's open ground floor."""
    h = floors * FLOOR
    parts = [box((w, h, d), (0, base + h / 2, 0))]
    for f in range(floors):
        window_row(parts, 9, w, d, base + f * FLOOR + 1.6, f, size=(1.8, 1.3))
    parts.append(box((w + 0.3, 0.4, d + 0.3), (0, base + h + 0.2, 0), submesh=1))
    return {"parts": parts}


def car():
    wheels = [cylinder(0.34, 0.26, (sx * 0.82, 0.34, sz * 1.35), rotation=(0, 0, 90), submesh=2)
              for sx in (-1, 1) for sz in (-1, 1)]
    return {"parts": [
        box((1.8, 0.62, 4.3), (0, 0.62, 0)),
        box((1.6, 0.55, 2.1), (0, 1.2, -0.25), submesh=1),
        box((1.5, 0.06, 1.95), (0, 1.5, -0.25)),
        box((1.84, 0.18, 0.2), (0, 0.45, 2.18), submesh=2),
        box((1.84, 0.18, 0.2), (0, 0.45, -2.18), submesh=2),
        box((0.35, 0.12, 0.05), (-0.6, 0.75, 2.16), color=(0.9, 0.9, 0.7)),
        box((0.35, 0.12, 0.05), (0.6, 0.75, 2.16), color=(0.9, 0.9, 0.7)),
    ] + wheels}


def van():
    wheels = [cylinder(0.4, 0.3, (sx * 0.9, 0.4, sz), rotation=(0, 0, 90), submesh=2)
              for sx in (-1, 1) for sz in (-1.7, 1.6)]
    return {"parts": [
        box((2.1, 2.1, 5.4), (0, 1.45, 0)),
        box((1.9, 0.8, 0.08), (0, 1.95, 2.72), submesh=1),
        box((2.14, 0.35, 3.4), (0, 1.3, -0.7), submesh=3),
        box((0.5, 0.5, 0.08), (0, 2.2, -2.72), submesh=3),
        box((0.3, 0.2, 0.3), (-0.5, 2.6, 1.8), submesh=3),
    ] + wheels}


def truck():
    wheels = [cylinder(0.5, 0.35, (sx * 1.0, 0.5, sz), rotation=(0, 0, 90), submesh=2)
              for sx in (-1, 1) for sz in (-2.6, 0.2, 2.6)]
    return {"parts": [
        box((2.3, 1.0, 7.4), (0, 1.05, 0)),
        box((2.3, 1.5, 2.0), (0, 2.2, 2.6)),
        box((2.1, 0.6, 0.08), (0, 2.5, 3.62), submesh=1),
        box((2.4, 2.2, 4.8), (0, 2.65, -1.1), submesh=3),
    ] + wheels}


def tank():
    parts = [box((3.4, 1.1, 6.6), (0, 1.15, 0)),
             box((3.2, 0.5, 1.6), (0, 0.95, 3.5), rotation=(-25, 0, 0)),
             box((2.5, 0.85, 3.2), (0, 2.1, -0.3)),
             box((1.0, 0.3, 1.0), (0.5, 2.65, -0.8)),
             cylinder(0.13, 4.6, (0, 2.15, 3.4), rotation=(90, 0, 0), segments=10),
             cylinder(0.2, 0.8, (0, 2.15, 1.4), rotation=(90, 0, 0), segments=10)]
    for side in (-1, 1):
        parts.append(box((0.75, 1.05, 7.0), (side * 1.9, 0.55, 0), submesh=2))
        for i in range(6):
            parts.append(cylinder(0.38, 0.2, (side * 2.3, 0.45, -2.7 + i * 1.08), rotation=(0, 0, 90), submesh=2,
                                  segments=10))
    return {"parts": parts}


def container():
    parts = [box((2.44, 2.59, 6.06), (0, 1.295, 0))]
    for i in range(12):
        z = -2.75 + i * 0.5
        for side in (-1, 1):
            parts.append(box((0.06, 2.4, 0.14), (side * 1.24, 1.295, z), color=(0.75, 0.75, 0.75)))
    parts.append(box((2.3, 2.45, 0.06), (0, 1.295, 3.04), color=(0.6, 0.6, 0.6)))
    for x in (-0.4, 0.4):
        parts.append(box((0.05, 2.3, 0.05), (x, 1.295, 3.08), color=(0.3, 0.3, 0.3)))
    return {"parts": parts}


def street_lamp():
    return {"parts": [cylinder(0.16, 0.5, (0, 0.25, 0), segments=10),
                      cylinder(0.08, 6.0, (0, 3.0, 0), segments=8),
                      box((1.3, 0.1, 0.1), (0.55, 5.95, 0)),
                      box((0.55, 0.18, 0.32), (1.1, 5.85, 0)),
                      box((0.45, 0.04, 0.24), (1.1, 5.75, 0), submesh=1)]}


def floodlight():
    return {"parts": [cylinder(0.12, 8.0, (0, 4.0, 0), segments=8),
                      box((1.6, 0.12, 0.12), (0, 7.9, 0)),
                      box((0.6, 0.5, 0.3), (-0.55, 8.1, 0.1), rotation=(20, 0, 0)),
                      box((0.6, 0.5, 0.3), (0.55, 8.1, 0.1), rotation=(20, 0, 0)),
                      box((0.5, 0.4, 0.05), (-0.55, 8.08, 0.27), submesh=1, rotation=(20, 0, 0)),
                      box((0.5, 0.4, 0.05), (0.55, 8.08, 0.27), submesh=1, rotation=(20, 0, 0))]}


def tree_broad():
    return {"parts": [cylinder(0.25, 4.0, (0, 2.0, 0), submesh=0, segments=8),
                      sphere(2.3, (0, 5.0, 0), submesh=1, color=(1, 1, 1)),
                      sphere(1.7, (1.2, 4.4, 0.5), submesh=1, color=(0.85, 0.95, 0.8)),
                      sphere(1.6, (-1.0, 4.6, -0.7), submesh=1, color=(0.9, 1.0, 0.85))]}


def tree_conifer():
    parts = [cylinder(0.2, 3.0, (0, 1.5, 0), segments=8)]
    for i, (r, y) in enumerate(((2.0, 3.0), (1.6, 4.4), (1.15, 5.7), (0.7, 6.8))):
        parts.append(sphere(r, (0, y, 0), submesh=1, scale=(1, 0.7, 1), color=(0.8, 0.9, 0.85)))
    return {"parts": parts}


def bush():
    return {"parts": [sphere(0.8, (0, 0.6, 0), scale=(1, 0.8, 1)), sphere(0.6, (0.6, 0.5, 0.2)),
                      sphere(0.55, (-0.5, 0.45, -0.3), color=(0.85, 0.95, 0.85))]}


def bench():
    return {"parts": [box((1.8, 0.06, 0.45), (0, 0.45, 0)),
                      box((1.8, 0.4, 0.05), (0, 0.75, -0.22), rotation=(-10, 0, 0)),
                      box((0.06, 0.45, 0.45), (-0.8, 0.22, 0), submesh=1),
                      box((0.06, 0.45, 0.45), (0.8, 0.22, 0), submesh=1),
                      box((0.06, 0.6, 0.06), (-0.8, 0.7, -0.24), submesh=1),
                      box((0.06, 0.6, 0.06), (0.8, 0.7, -0.24), submesh=1)]}


def wheelie_bin():
    return {"parts": [box((0.6, 0.95, 0.7), (0, 0.5, 0), color=(0.15, 0.3, 0.18)),
                      box((0.64, 0.06, 0.76), (0, 1.0, 0.01), color=(0.12, 0.24, 0.14)),
                      cylinder(0.1, 0.64, (0, 0.1, -0.32), rotation=(0, 0, 90), color=(0.05, 0.05, 0.05))]}


def dumpster():
    return {"parts": [box((1.9, 1.2, 1.2), (0, 0.7, 0), color=(0.18, 0.26, 0.3)),
                      box((1.95, 0.08, 1.25), (0, 1.33, 0), color=(0.12, 0.14, 0.15), rotation=(-6, 0, 0)),
                      box((0.1, 0.1, 1.2), (-0.9, 0.12, 0), color=(0.05, 0.05, 0.05)),
                      box((0.1, 0.1, 1.2), (0.9, 0.12, 0), color=(0.05, 0.05, 0.05))]}


def barrel():
    return {"parts": [cylinder(0.3, 0.9, (0, 0.45, 0), color=(0.55, 0.2, 0.1), segments=12),
                      cylinder(0.31, 0.05, (0, 0.3, 0), color=(0.3, 0.3, 0.3), segments=12),
                      cylinder(0.31, 0.05, (0, 0.62, 0), color=(0.3, 0.3, 0.3), segments=12)]}


def sandbags():
    parts = []
    for row in range(3):
        n = 5 if row % 2 == 0 else 4
        for i in range(n):
            x = -1.5 + 3.0 * (i + 0.5) / n
            shade = 0.85 + 0.15 * ((i + row) % 3) / 2
            parts.append(box((3.0 / n - 0.04, 0.34, 0.68 - row * 0.08), (x, 0.18 + row * 0.35, 0),
                             color=(shade, shade, shade), rotation=(0, (i * 7 + row * 3) % 9 - 4, 0)))
    return {"parts": parts}


def jersey_barrier():
    return {"parts": [box((3.0, 0.3, 0.62), (0, 0.15, 0)), box((3.0, 0.55, 0.3), (0, 0.57, 0)),
                      box((3.0, 0.1, 0.45), (0, 0.33, 0))]}


def barricade():
    return {"parts": [box((0.12, 1.1, 0.6), (-1.3, 0.55, 0), color=(0.6, 0.6, 0.6)),
                      box((0.12, 1.1, 0.6), (1.3, 0.55, 0), color=(0.6, 0.6, 0.6)),
                      box((3.0, 0.25, 0.06), (0, 0.95, 0.1), submesh=1),
                      box((3.0, 0.25, 0.06), (0, 0.55, 0.1)),
                      box((3.2, 0.22, 0.05), (0, 0.75, 0.16), rotation=(0, 0, 18)),
                      box((3.2, 0.22, 0.05), (0, 0.75, 0.2), rotation=(0, 0, -18))]}


def boom_gate():
    parts = [box((0.5, 1.1, 0.5), (0, 0.55, 0), color=(0.3, 0.3, 0.3))]
    # The arm stands raised: the checkpoint lets people through.
    for i in range(6):
        c = (0.8, 0.1, 0.08) if i % 2 == 0 else (0.9, 0.9, 0.88)
        parts.append(box((0.12, 0.95, 0.12), (0.3, 1.6 + i * 0.95, 0), color=c))
    return {"parts": parts}


def guard_booth():
    return {"parts": [box((2.6, 2.6, 2.6), (0, 1.3, 0)),
                      box((2.64, 0.9, 2.64), (0, 1.7, 0), submesh=2),
                      box((3.0, 0.2, 3.0), (0, 2.7, 0), submesh=1),
                      box((0.9, 2.0, 0.06), (0.6, 1.0, 1.32), submesh=1)]}


def army_tent():
    return {"parts": [ramp((4.2, 2.3, 3.0), (0, 1.15, -1.5)), ramp((4.2, 2.3, 3.0), (0, 1.15, 1.5), 180),
                      box((0.1, 2.5, 0.1), (-2.0, 1.25, 0), color=(0.4, 0.35, 0.25)),
                      box((0.1, 2.5, 0.1), (2.0, 1.25, 0), color=(0.4, 0.35, 0.25))]}


def rubble():
    pieces = [((1.0, 0.35, 0.8), (0, 0.17, 0), 15), ((0.6, 0.3, 0.5), (0.6, 0.15, 0.4), 40),
              ((0.5, 0.25, 0.7), (-0.55, 0.12, -0.3), 70), ((0.4, 0.45, 0.4), (0.1, 0.4, -0.1), 25),
              ((0.9, 0.12, 0.3), (-0.2, 0.4, 0.35), 60)]
    return {"parts": [box(s, p, rotation=(8, y, 5), color=(0.8 + 0.05 * i, 0.8, 0.78))
                      for i, (s, p, y) in enumerate(pieces)]}


def planks():
    return {"parts": [box((2.2, 0.04, 0.22), (0, 0.03, 0), rotation=(0, 20, 0)),
                      box((1.6, 0.04, 0.2), (0.3, 0.07, 0.3), rotation=(0, -35, 0)),
                      box((1.1, 0.04, 0.2), (-0.4, 0.03, -0.45), rotation=(0, 75, 0)),
                      box((0.4, 0.3, 0.3), (0.9, 0.15, -0.3), color=(0.5, 0.5, 0.5), rotation=(0, 12, 0))]}


def blood_pool():
    return {"parts": [cylinder(0.8, 0.01, (0, 0.028, 0), segments=14),
                      cylinder(0.35, 0.01, (0.85, 0.029, 0.3), segments=10),
                      cylinder(0.22, 0.01, (-0.7, 0.029, -0.55), segments=10),
                      box((0.25, 0.01, 1.6), (0.2, 0.027, -1.2), rotation=(0, 25, 0))]}


def corpse():
    return {"parts": [box((0.5, 0.25, 1.6), (0, 0.13, 0), color=(0.3, 0.12, 0.1)),
                      sphere(0.17, (0, 0.18, 0.95), color=(0.45, 0.3, 0.25)),
                      box((0.14, 0.12, 0.7), (0.38, 0.08, 0.2), rotation=(0, 25, 0), color=(0.28, 0.12, 0.1)),
                      cylinder(0.45, 0.01, (0.1, 0.02, 0.1), color=(0.3, 0.02, 0.02), segments=12)]}


def desk():
    return {"parts": [box((1.6, 0.05, 0.8), (0, 0.75, 0)),
                      box((0.05, 0.75, 0.75), (-0.77, 0.37, 0), submesh=1),
                      box((0.05, 0.75, 0.75), (0.77, 0.37, 0), submesh=1),
                      box((0.6, 0.4, 0.05), (0, 1.05, -0.2), submesh=1),
                      box((0.54, 0.33, 0.02), (0, 1.06, -0.17), submesh=2),
                      box((0.1, 0.25, 0.1), (0, 0.85, -0.22), submesh=1),
                      box((0.45, 0.02, 0.15), (0, 0.785, 0.1), submesh=1)]}


def server_rack():
    parts = [box((0.8, 2.0, 0.9), (0, 1.0, 0))]
    for i in range(6):
        parts.append(box((0.6, 0.05, 0.02), (0, 0.4 + i * 0.26, 0.46), submesh=1))
    return {"parts": parts}


def helipad_mark():
    return {"parts": [box((0.8, 0.02, 6.0), (-1.8, 0.0, 0)), box((0.8, 0.02, 6.0), (1.8, 0.0, 0)),
                      box((2.8, 0.02, 0.8), (0, 0.0, 0))] +
                     [box((1.6, 0.02, 0.5), (7.2 * math.cos(a), 0.0, 7.2 * math.sin(a)), rotation=(0, -math.degrees(a) + 90, 0))
                      for a in [i * math.pi / 8 for i in range(16)]]}


def crate():
    return {"parts": [box((0.8, 0.8, 0.8), (0, 0, 0)),
                      box((0.84, 0.1, 0.84), (0, 0.3, 0), color=(0.7, 0.7, 0.7)),
                      box((0.84, 0.1, 0.84), (0, -0.3, 0), color=(0.7, 0.7, 0.7))]}


def fountain():
    return {"parts": [cylinder(1.6, 0.7, (0, 0.35, 0), segments=16), cylinder(0.3, 2.2, (0, 1.8, 0), segments=10),
                      cylinder(1.1, 0.25, (0, 2.6, 0), segments=16), sphere(0.35, (0, 3.0, 0)),
                      cylinder(1.4, 0.02, (0, 0.72, 0), submesh=1, segments=16)]}


def warning_sign():
    return {"parts": [box((0.08, 1.2, 0.08), (0, 0.6, 0), submesh=1),
                      box((0.7, 0.5, 0.04), (0, 1.3, 0.05), rotation=(0, 0, 45)),
                      box((0.1, 0.3, 0.05), (0, 1.32, 0.08), color=(0.05, 0.05, 0.05))]}


MESHES = {
    "town_house_2a_1": house(10, 9, 2, 1), "town_house_2a_2": house(10, 9, 2, 2),
    "town_house_2b_1": house(12, 9, 2, 3), "town_house_2b_2": house(12, 9, 2, 4),
    "town_house_3_1": house(10, 10, 3, 5), "town_house_3_2": house(10, 10, 3, 6),
    "town_house_4_1": house(11, 10, 4, 7), "town_house_4_2": house(11, 10, 4, 8),
    "town_shop_2_1": shop(14, 12, 2, 1), "town_shop_2_2": shop(14, 12, 2, 2),
    "town_shop_3_1": shop(12, 12, 3, 3), "town_shop_3_2": shop(12, 12, 3, 4),
    "town_factory_hall": factory_hall(50, 35, 11, FACTORY_BAY),
    "town_hospital": hospital(50, 22, 5, HOSPITAL_LOBBY),
    "town_office_upper": office_upper(24, 18, 3, 4.0),
    "town_car": car(), "town_van": van(), "town_army_truck": truck(), "town_tank": tank(),
    "town_container": container(),
    "town_street_lamp": street_lamp(), "town_floodlight": floodlight(),
    "town_tree_broad": tree_broad(), "town_tree_conifer": tree_conifer(), "town_bush": bush(),
    "town_bench": bench(), "town_wheelie_bin": wheelie_bin(), "town_dumpster": dumpster(), "town_barrel": barrel(),
    "town_sandbags": sandbags(), "town_jersey_barrier": jersey_barrier(), "town_barricade": barricade(),
    "town_boom_gate": boom_gate(), "town_guard_booth": guard_booth(), "town_army_tent": army_tent(),
    "town_rubble": rubble(), "town_planks": planks(), "town_blood_pool": blood_pool(), "town_corpse": corpse(),
    "town_desk": desk(), "town_server_rack": server_rack(), "town_helipad_mark": helipad_mark(),
    "town_warning_sign": warning_sign(), "town_fountain": fountain(), "town_crate": crate(),
}
