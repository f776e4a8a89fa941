"""The town's object list and what it knows about the ground plan.

Every piece of level geometry goes through a Scene: it keeps the scene
objects in the order they are made, hands out ids, and records the
footprint of everything solid (for the minimap, for scattering props where
nothing stands, and for keeping named places clear). Numbers are rounded to
millimetres so the written files stay small and the same from run to run.
"""
import math


def r3(v):
    """A number rounded to millimetres, as an int when it is whole."""
    x = round(float(v), 3)
    if x == 0:
        return 0
    return int(x) if x == int(x) else x


def vec(values):
    return [r3(v) for v in values]


# Crown radius of each kind of tree, metres: the minimap shows trees by their crowns.
CANOPIES = {"town_tree_broad": 2.4, "town_tree_conifer": 1.9}


class Rect:
    """An axis-aligned footprint on the ground plan, in metres."""

    def __init__(self, x0, z0, x1, z1, kind):
        self.x0, self.z0, self.x1, self.z1 = min(x0, x1), min(z0, z1), max(x0, x1), max(z0, z1)
        self.kind = kind

    def overlaps(self, x0, z0, x1, z1, margin=0.0):
        return not (x1 + margin <= self.x0 or x0 - margin >= self.x1 or
                    z1 + margin <= self.z0 or z0 - margin >= self.z1)

    def contains(self, x, z, margin=0.0):
        return self.x0 - margin <= x <= self.x1 + margin and self.z0 - margin <= z <= self.z1 + margin


def footprint_of(cx, cz, sx, sz, yaw):
    """The axis-aligned box around a rectangle of size sx by sz turned by yaw degrees."""
    a = math.radians(yaw)
    hx = abs(math.cos(a)) * sx / 2 + abs(math.sin(a)) * sz / 2
    hz = abs(math.sin(a)) * sx / 2 + abs(math.cos(a)) * sz / 2
    return cx - hx, cz - hz, cx + hx, cz + hz


class Scene:
    def __init__(self):
        self.objects = []
        self.solids = []      # Rects of everything that blocks walking
        self.surfaces = []    # Rects of painted ground (streets, lawns, water), drawn on the minimap
        self.rooms = []       # buildings with a room carved out, for the interactive world to furnish
        self.meshes = {}      # meshes made for this plan alone (buildings with rooms), by name
        self.counters = {}

    def new_id(self, kind):
        n = self.counters.get(kind, 0)
        self.counters[kind] = n + 1
        return f"{kind}{n}"

    def add(self, obj):
        self.objects.append(obj)
        return obj

    def block(self, cx, cz, sx, sz, yaw=0.0, kind="prop"):
        self.solids.append(Rect(*footprint_of(cx, cz, sx, sz, yaw), kind))

    def paint(self, x0, z0, x1, z1, kind):
        self.surfaces.append(Rect(x0, z0, x1, z1, kind))

    def is_clear(self, x, z, radius):
        """Whether nothing solid (the ground aside) or reserved lies within `radius` of a point."""
        return not any(s.kind != "ground" and s.overlaps(x - radius, z - radius, x + radius, z + radius)
                       for s in self.solids)

    def on_surface(self, x, z, kinds, margin=0.0):
        return any(s.kind in kinds and s.contains(x, z, margin) for s in self.surfaces)

    def box(self, name, size, position, material, yaw=0.0, solid=True, kind="wall"):
        """A box of level geometry: the shared unit cube scaled to size, so every
        box of the town is one mesh; solid ones carry a collider of the same box."""
        comps = [{"type": "MeshRenderer", "mesh": "box", "material": material}]
        if solid:
            comps.append({"type": "BoxCollider", "size": [1, 1, 1]})
            self.block(position[0], position[2], size[0], size[2], yaw, kind)
        o = {"id": self.new_id("box"), "name": name, "position": vec(position)}
        if yaw:
            o["rotation"] = vec((0, yaw, 0))
        o["scale"] = vec(size)
        o["components"] = comps
        return self.add(o)

    def prop(self, template, position, yaw=0.0, name=None, footprint=None, scale=None, kind="prop", tilt=(0.0, 0.0)):
        """An instance of a town prop template; `footprint` (sx, sz) blocks the plan."""
        o = {"template": template, "id": self.new_id(template.replace("town_", "")), "position": vec(position)}
        if name:
            o["name"] = name
        if yaw or tilt[0] or tilt[1]:
            o["rotation"] = vec((tilt[0], yaw, tilt[1]))
        if scale is not None:
            o["scale"] = vec(scale)
        if footprint:
            k = scale[0] if scale else 1.0
            self.block(position[0], position[2], footprint[0] * k, footprint[1] * k, yaw, kind)
        if template in CANOPIES:
            r = CANOPIES[template] * (scale[0] if scale else 1.0)
            self.paint(position[0] - r, position[2] - r, position[0] + r, position[2] + r, "canopy")
        return self.add(o)
