"""Meshes of the interactive world (content/meshes/world_*.json): door
leaves, the roller door, the cupboard, the spear trap, lamps, the warning
beacon, the ceiling fan and the road flare. Like the town's, composed of
primitives; a leaf hangs from its hinge at its local x = 0 and reaches
along +x, so its object turns about its hinge.
"""
from meshes import box, cylinder, sphere


def door_leaf(width=1.14, height=2.28):
    """A panelled wooden front door: submesh 0 wood, 1 the metal handle."""
    parts = [box((width, height, 0.05), (width / 2, 0, 0))]
    for y in (-0.55, 0.45):
        for z in (-0.03, 0.03):
            parts.append(box((width - 0.36, 0.8, 0.01), (width / 2, y, z), color=(0.8, 0.8, 0.8)))
    for z in (-0.06, 0.06):
        parts.append(box((0.14, 0.03, 0.03), (width - 0.14, -0.1, z), submesh=1))
    return {"parts": parts}


def glass_leaf(width=1.28, height=2.68):
    """A shop's glass door: a metal frame (submesh 0) round a dark pane (1), a push bar."""
    t = 0.08
    parts = [box((width, t, 0.06), (width / 2, height / 2 - t / 2, 0)),
             box((width, t * 2, 0.06), (width / 2, -height / 2 + t, 0)),
             box((t, height, 0.06), (t / 2, 0, 0)), box((t, height, 0.06), (width - t / 2, 0, 0)),
             box((width - 2 * t, height - 3 * t, 0.02), (width / 2, t / 2, 0), submesh=1)]
    for z in (-0.06, 0.06):
        parts.append(box((width * 0.6, 0.05, 0.04), (width / 2, -0.05, z)))
    return {"parts": parts}


def glass_panel(width=3.0, height=3.0):
    """The hospital's sliding glass door: frame (0) and pane (1), centred."""
    t = 0.08
    return {"parts": [box((width, t, 0.08), (0, height / 2 - t / 2, 0)), box((width, t, 0.08), (0, -height / 2 + t / 2, 0)),
                      box((t, height, 0.08), (-width / 2 + t / 2, 0, 0)), box((t, height, 0.08), (width / 2 - t / 2, 0, 0)),
                      box((width - 2 * t, height - 2 * t, 0.03), (0, 0, 0), submesh=1)]}


def roller_door(width=5.5, height=6.0):
    """The factory's roller door: corrugated slats, centred, and a handle bar at the foot."""
    slats = 24
    parts = [box((width, height / slats * 0.9, 0.1 if i % 2 else 0.14), (0, -height / 2 + height * (i + 0.5) / slats, 0),
                 color=(0.85, 0.85, 0.85) if i % 2 else (1, 1, 1)) for i in range(slats)]
    parts.append(box((width * 0.9, 0.08, 0.1), (0, -height / 2 + 0.35, 0.1), color=(0.5, 0.5, 0.5)))
    return {"parts": parts}


def cupboard():
    """A tall shop cupboard open at the front of its upper shelf: drawers
    below (submesh 0 wood), metal knobs (1)."""
    parts = [box((0.9, 1.9, 0.04), (0, 0.95, -0.23)),
             box((0.04, 1.9, 0.5), (-0.43, 0.95, 0)), box((0.04, 1.9, 0.5), (0.43, 0.95, 0)),
             box((0.9, 0.04, 0.5), (0, 1.88, 0)), box((0.9, 0.85, 0.5), (0, 0.425, 0)),
             box((0.82, 0.02, 0.46), (0, 1.36, 0))]
    for y in (0.2, 0.62):
        parts.append(box((0.86, 0.36, 0.01), (0, y, 0.255), color=(0.8, 0.8, 0.8)))
        parts.append(box((0.12, 0.03, 0.03), (0, y, 0.27), submesh=1))
    return {"parts": parts}


def spears():
    """A bed of spear shafts (0) with metal points (1), standing from y = 0 to 1.8."""
    parts = [box((2.0, 0.08, 2.0), (0, 0.04, 0), color=(0.4, 0.4, 0.4))]
    for i in range(5):
        for k in range(5):
            x, z = -0.8 + i * 0.4 + 0.05 * ((i * 3 + k) % 3 - 1), -0.8 + k * 0.4
            top = 1.45 + 0.05 * ((i + k * 2) % 3)
            parts.append(cylinder(0.03, top, (x, top / 2, z), segments=6, color=(0.9, 0.85, 0.75)))
            parts.append(box((0.07, 0.24, 0.015), (x, top + 0.12, z), rotation=(0, 45, 0), submesh=1))
            parts.append(box((0.035, 0.1, 0.01), (x, top + 0.27, z), rotation=(0, 45, 0), submesh=1))
    return {"parts": parts}


def trap_grate():
    """The iron grate over the pit the spears come out of."""
    parts = [box((2.2, 0.03, 0.1), (0, 0.015, z)) for z in (-1.05, 1.05)]
    parts += [box((0.1, 0.03, 2.2), (x, 0.015, 0)) for x in (-1.05, 1.05)]
    parts += [box((0.04, 0.02, 2.0), (-0.8 + i * 0.4 - 0.2, 0.01, 0), color=(0.7, 0.7, 0.7)) for i in range(5)]
    parts.append(box((2.0, 0.005, 2.0), (0, 0.004, 0), color=(0.05, 0.05, 0.05)))
    return {"parts": parts}


def ceiling_lamp():
    """A bare ceiling lamp: its cord and shade (0) round a glowing bulb (1); hangs from y = 0."""
    return {"parts": [cylinder(0.01, 0.4, (0, -0.2, 0), segments=4),
                      cylinder(0.18, 0.1, (0, -0.44, 0), segments=10),
                      sphere(0.07, (0, -0.52, 0), submesh=1, segments=8)]}


def beacon_base():
    return {"parts": [cylinder(0.12, 0.08, (0, 0.04, 0), segments=10), box((0.06, 0.2, 0.06), (0, -0.1, 0.0))]}


def beacon_head():
    """The turning amber dome (1) and the mirror inside it (0)."""
    return {"parts": [cylinder(0.1, 0.2, (0, 0.1, 0), submesh=1, segments=10),
                      box((0.12, 0.14, 0.02), (0, 0.1, -0.04))]}


def fan_blades():
    """Four blades (0) round the hub (1), turning about y."""
    return {"parts": [cylinder(0.09, 0.12, (0, -0.06, 0), segments=8, submesh=1)] + [
        box((0.62, 0.015, 0.14), (0.38 * c, -0.09, 0.38 * s), rotation=(0, -a, 0))
        for a, c, s in ((0, 1, 0), (90, 0, 1), (180, -1, 0), (270, 0, -1))]}


def fan_mount():
    return {"parts": [cylinder(0.02, 0.35, (0, -0.175, 0), segments=6)]}


def road_flare():
    """A burning road flare lying on the ground: the red stick (0) and its glowing end (1)."""
    return {"parts": [cylinder(0.025, 0.28, (0, 0.025, 0), rotation=(90, 0, 0), segments=8),
                      sphere(0.04, (0, 0.03, 0.16), submesh=1, segments=6)]}


def shop_shelf():
    """A shop's shelving: uprights and four shelves, 2 m long."""
    parts = [box((0.04, 1.8, 0.45), (x, 0.9, 0)) for x in (-0.98, 0.98)]
    parts += [box((2.0, 0.03, 0.45), (0, 0.1 + i * 0.5, 0)) for i in range(4)]
    parts += [box((0.25, 0.28, 0.2), (-0.7 + (i % 5) * 0.35, 0.26 + (i // 5) * 0.5, 0.05), submesh=1,
                  color=(0.6 + 0.08 * (i % 4), 0.6, 0.6)) for i in range(15) if i % 3 != 1]
    return {"parts": parts}


def counter():
    return {"parts": [box((2.4, 1.0, 0.7), (0, 0.5, 0)), box((2.5, 0.05, 0.8), (0, 1.02, 0), submesh=1),
                      box((0.5, 0.3, 0.4), (-0.6, 1.2, 0), submesh=1, color=(0.3, 0.3, 0.3))]}


WORLD_MESHES = {
    "world_door_leaf": door_leaf(), "world_glass_leaf": glass_leaf(), "world_glass_panel": glass_panel(),
    "world_roller_door": roller_door(), "world_cupboard": cupboard(), "world_spears": spears(),
    "world_trap_grate": trap_grate(), "world_ceiling_lamp": ceiling_lamp(), "world_beacon_base": beacon_base(),
    "world_beacon_head": beacon_head(), "world_fan_blades": fan_blades(), "world_fan_mount": fan_mount(),
    "world_road_flare": road_flare(), "world_shop_shelf": shop_shelf(), "world_counter": counter(),
}
