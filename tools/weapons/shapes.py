"""Mesh parts for the first-person view models (tools/weapons/make_hands.py):
boxes, rods, limbs and balls in the engine's composed-mesh format
(engine/render/mesh.h), each tagged with the material it is drawn in, and
the little rotation arithmetic that places a group of parts (a hand) in
the weapon's frame.

Conventions of the engine: metres; y up, z forward along the barrel, x to
the right; Euler degrees applied as yaw(y) * pitch(x) * roll(z); a positive
pitch turns +z down; capsules and cylinders stand along y.
"""
import math

# Materials of the view models, by the name parts are tagged with; a
# renderer gets one submesh per material its parts use. Glossiness [0, 1]
# sets how tight and strong the highlight of the muzzle flash and the
# flashlight is: blued steel shines, wood and cloth hardly.
MATERIALS = {
    "metal": {"shader": "Standard", "_Color": [1, 1, 1], "_Glossiness": 0.72},
    "polymer": {"shader": "Standard", "_Color": [1, 1, 1], "_Glossiness": 0.3},
    "wood": {"shader": "Standard", "_Color": [1, 1, 1], "_Glossiness": 0.22},
    "brass": {"shader": "Standard", "_Color": [1, 1, 1], "_Glossiness": 0.8},
    "glass": {"shader": "Standard", "_Color": [1, 1, 1], "_Glossiness": 0.95},
    "skin": {"shader": "Standard", "_Color": [1, 1, 1], "_Glossiness": 0.18},
    "cloth": {"shader": "Standard", "_Color": [1, 1, 1], "_Glossiness": 0.04},
}


# ---------------------------------------------------------------- rotations

def _rx(a):
    c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
    return [[1, 0, 0], [0, c, -s], [0, s, c]]


def _ry(a):
    c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
    return [[c, 0, s], [0, 1, 0], [-s, 0, c]]


def _rz(a):
    c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
    return [[c, -s, 0], [s, c, 0], [0, 0, 1]]


def _mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def matrix(euler):
    """The rotation of Euler degrees [x, y, z] in the engine's order."""
    return _mul(_ry(euler[1]), _mul(_rx(euler[0]), _rz(euler[2])))


def euler_of(m):
    """Euler degrees [x, y, z] of a rotation matrix (the inverse of matrix())."""
    x = math.degrees(math.asin(max(-1.0, min(1.0, -m[1][2]))))
    y = math.degrees(math.atan2(m[0][2], m[2][2]))
    z = math.degrees(math.atan2(m[1][0], m[1][1]))
    return [x, y, z]


def rotate(euler, v):
    m = matrix(euler)
    return [sum(m[i][k] * v[k] for k in range(3)) for i in range(3)]


def add(a, b):
    return [a[i] + b[i] for i in range(3)]


def sub(a, b):
    return [a[i] - b[i] for i in range(3)]


def scale(a, f):
    return [c * f for c in a]


def unit(v):
    n = math.sqrt(sum(c * c for c in v))
    return [c / n for c in v]


def _round(v):
    return [round(c, 4) + 0.0 for c in v]


# ---------------------------------------------------------------- parts

def box(position, size, color, material, rotation=None):
    p = {"shape": "box", "position": _round(position), "size": _round(size), "color": color, "m": material}
    if rotation and any(rotation):
        p["rotation"] = _round(rotation)
    return p


def ball(position, radius, color, material, stretch=None, segments=12):
    p = {"shape": "sphere", "position": _round(position), "radius": round(radius, 4), "segments": segments,
         "color": color, "m": material}
    if stretch:
        p["scale"] = _round(stretch)
    return p


def _along(a, b):
    """Euler degrees that stand a y-axis shape along the line from a to b."""
    d = unit(sub(b, a))
    return [math.degrees(math.acos(max(-1.0, min(1.0, d[1])))), math.degrees(math.atan2(d[0], d[2])), 0]


def rod(a, b, radius, color, material, segments=14):
    """A cylinder from point a to point b (flat ends)."""
    length = math.sqrt(sum(c * c for c in sub(b, a)))
    return {"shape": "cylinder", "position": _round(scale(add(a, b), 0.5)), "radius": round(radius, 4),
            "height": round(length, 4), "segments": segments, "rotation": _round(_along(a, b)), "color": color,
            "m": material}


def limb(a, b, radius, color, material, segments=12):
    """A capsule whose end caps are centred on a and b (a finger, a forearm)."""
    length = math.sqrt(sum(c * c for c in sub(b, a)))
    return {"shape": "capsule", "position": _round(scale(add(a, b), 0.5)), "radius": round(radius, 4),
            "height": round(length + 2 * radius, 4), "segments": segments, "rotation": _round(_along(a, b)),
            "color": color, "m": material}


def placed(parts, at, euler=(0, 0, 0), mirror=False):
    """Parts drawn in a frame of their own (a hand about its grip), moved into
    the parent frame: mirrored across x first (a left hand from a right one),
    then rotated by `euler` and moved to `at`."""
    out = []
    for p in parts:
        q = dict(p)
        pos = list(p["position"])
        rot = list(p.get("rotation", [0, 0, 0]))
        if mirror:
            pos[0] = -pos[0]
            rot = [rot[0], -rot[1], -rot[2]]
        q["position"] = _round(add(at, rotate(euler, pos)))
        r = euler_of(_mul(matrix(euler), matrix(rot)))
        if any(abs(c) > 1e-6 for c in r):
            q["rotation"] = _round(r)
        else:
            q.pop("rotation", None)
        out.append(q)
    return out


def renderer(parts):
    """A MeshRenderer of the parts, one submesh (and material) per material
    used, in the order of first use."""
    used = []
    for p in parts:
        if p["m"] not in used:
            used.append(p["m"])
    mesh_parts = []
    for p in parts:
        q = {k: v for k, v in p.items() if k != "m"}
        if len(used) > 1:
            q["submesh"] = used.index(p["m"])
        mesh_parts.append(q)
    return {"type": "MeshRenderer", "mesh": {"parts": mesh_parts}, "materials": [dict(MATERIALS[m]) for m in used],
            "castShadows": False}
