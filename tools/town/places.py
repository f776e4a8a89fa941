"""The named places the missions use, by district.

Each district is an object named after it, standing at its centre, with
its places as children: "Centre_<District>", the player starts
"Start_<District>" (more than one get "_<n>" after the first), the spawn
areas "Spawn_<District>_<n>" (scale x and z give the half size in metres)
and the patrol route "Patrol_<District>", an AIWaypointNetwork whose
waypoints are its children. The special places ("Helipad", "Tank",
"ComputerRoom", "SafeSpot", "BombSite_<n>", "MineField_<n>") belong to the
district they stand in. A place's position is the place and its yaw the way
it faces.

Starts stand 0.95 m above the ground, where the player's root (the centre of
its 1.8 m capsule) goes; every other place is on the ground.
"""
from districts import DISTRICTS
from scene import Rect, vec

START_HEIGHT = 0.95

# (x, z, yaw) of each start; (x, z, half x, half z) of each spawn area; (x, z) of the waypoints.
PLACES = {
    "Residential": {
        "starts": [(-140, -55, 90)],
        "spawns": [(-100, -105, 25, 2.5), (-100, -55, 25, 2.5), (-104, -141, 30, 4)],
        "patrol": [(-140, -55), (-100, -55), (-62, -55), (-62, -105), (-100, -105), (-140, -105)],
    },
    "Shops": {
        "starts": [(0, -136, 0)],
        "spawns": [(0, -60, 2.5, 25), (31, -75, 6, 30), (0, -141, 15, 4)],
        "patrol": [(0, -20), (0, -130), (-31, -120), (-31, -30), (31, -30), (31, -120)],
    },
    "Industrial": {
        "starts": [(140, -62, -90), (92, -75, 165)],
        "spawns": [(100, -62, 35, 3), (105, -84, 25, 7), (100, -31, 33, 5)],
        "patrol": [(70, -62), (140, -62), (105, -84), (80, -31), (135, -31), (100, -4)],
    },
    "Park": {
        "starts": [(-100, 12, 0), (-89, 100, -90)],
        "spawns": [(-125, 35, 15, 10), (-80, 92, 8, 10), (-130, 136, 12, 7)],
        "patrol": [(-100, 15), (-100, 140), (-140, 60), (-62, 60), (-126, 100), (-80, 122)],
    },
    "Hospital": {
        "starts": [(20, 12, 0)],
        "spawns": [(-25, 35, 15, 10), (36.5, 38, 3, 15), (-38, 128, 6, 10)],
        "patrol": [(20, 12), (20, 60), (-30, 66), (-40, 128), (0, 143), (40, 100)],
    },
    "Checkpoint": {
        "starts": [(100, 14, 0), (100, 86, 0)],
        "spawns": [(100, 45, 3, 20), (127, 133, 15, 8), (75, 95, 12, 5)],
        "patrol": [(100, 14), (100, 60), (100, 118), (127, 132), (72, 131), (75, 95)],
    },
}

# name: (district, x, z, yaw, half size or None)
SPECIAL = {
    "Helipad": ("Hospital", -10, 128, 0, None),
    "Tank": ("Checkpoint", 113, 118, 180, None),
    "ComputerRoom": ("Hospital", 30, 119.5, 0, None),
    "SafeSpot": ("Checkpoint", 71, 131, 90, None),
    "BombSite_0": ("Shops", 0, -141, 0, None),
    "BombSite_1": ("Industrial", 105, -92, 180, None),
    "BombSite_2": ("Hospital", -10, 70, 180, None),
    "MineField_0": ("Checkpoint", 75, 60, 0, (13, 22)),
    "MineField_1": ("Checkpoint", 127, 60, 0, (13, 22)),
}

HELIPAD_SIZE = 22.0


def reserve(scene):
    """Keeps scattered props off every place, spawn area and waypoint."""
    for district, table in PLACES.items():
        for x, z, _ in table["starts"]:
            scene.solids.append(Rect(x - 1.5, z - 1.5, x + 1.5, z + 1.5, "reserved"))
        for x, z, hx, hz in table["spawns"]:
            scene.solids.append(Rect(x - hx, z - hz, x + hx, z + hz, "reserved"))
        for x, z in table["patrol"]:
            scene.solids.append(Rect(x - 1.5, z - 1.5, x + 1.5, z + 1.5, "reserved"))
    for name, (_, x, z, _, half) in SPECIAL.items():
        hx, hz = half if half else ((HELIPAD_SIZE / 2 + 1) if name == "Helipad" else 2.0,) * 2
        scene.solids.append(Rect(x - hx, z - hz, x + hx, z + hz, "reserved"))


def marker(oid, name, centre, position, yaw=0, scale=None, children=None, components=None):
    o = {"id": oid, "name": name, "position": vec((position[0] - centre[0], position[1], position[2] - centre[1]))}
    if yaw:
        o["rotation"] = [0, yaw, 0]
    if scale:
        o["scale"] = vec(scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def patrol_component_id(district):
    return f"patrol{district}"


def special_children(name):
    """What stands at a special place besides its name."""
    if name == "Helipad":
        lights = [{"id": f"helipadLight{i}", "name": "Landing Light",
                   "position": vec(((-1 if i % 2 else 1) * HELIPAD_SIZE / 2.2, 0.08, (-1 if i // 2 else 1) * HELIPAD_SIZE / 2.2)),
                   "scale": [0.4, 0.12, 0.4],
                   "components": [{"type": "MeshRenderer", "mesh": "box", "material": "town_lamp_glow"}]} for i in range(4)]
        return [{"id": "helipadPad", "name": "Landing Pad", "position": [0, -0.05, 0],
                 "scale": [HELIPAD_SIZE, 0.1, HELIPAD_SIZE],
                 "components": [{"type": "MeshRenderer", "mesh": "box", "material": "town_concrete"},
                                {"type": "BoxCollider", "size": [1, 1, 1]}]},
                {"template": "town_helipad_mark", "id": "helipadMark", "position": [0, 0.012, 0]}] + lights
    return None


def districts(scene):
    """One object per district, at its centre, holding its places."""
    for district, (_, centre) in DISTRICTS.items():
        table = PLACES[district]
        key = district.lower()
        children = [marker(f"centre{district}", f"Centre_{district}", centre, (centre[0], 0, centre[1]))]
        for i, (x, z, yaw) in enumerate(table["starts"]):
            name = f"Start_{district}" if i == 0 else f"Start_{district}_{i}"
            children.append(marker(f"start{district}{i or ''}", name, centre, (x, START_HEIGHT, z), yaw))
        for i, (x, z, hx, hz) in enumerate(table["spawns"]):
            children.append(marker(f"spawn{district}{i}", f"Spawn_{district}_{i}", centre, (x, 0, z), 0, (hx, 1, hz)))
        waypoints = [{"id": f"wp{district}{i}", "name": f"Waypoint {i}", "position": vec((x - centre[0], 0, z - centre[1]))}
                     for i, (x, z) in enumerate(table["patrol"])]
        children.append(marker(f"route{district}", f"Patrol_{district}", centre, (centre[0], 0, centre[1]),
                               children=waypoints, components=[
                                   {"type": "AIWaypointNetwork", "id": patrol_component_id(district),
                                    "Waypoints": [w["id"] for w in waypoints]}]))
        for name, (owner, x, z, yaw, half) in SPECIAL.items():
            if owner != district:
                continue
            if name == "Tank":
                o = {"template": "town_tank", "id": "tank", "name": "Tank",
                     "position": vec((x - centre[0], 0, z - centre[1])), "rotation": [0, yaw, 0]}
                scene.block(x, z, 4.4, 7.2, yaw, "car")
                children.append(o)
                continue
            scale = (half[0], 1, half[1]) if half else None
            y = 0.05 if name == "Helipad" else 0
            children.append(marker(f"place{name.replace('_', '')}", name, centre, (x, y, z), yaw, scale,
                                   special_children(name)))
            if name == "Helipad":
                scene.paint(x - HELIPAD_SIZE / 2, z - HELIPAD_SIZE / 2, x + HELIPAD_SIZE / 2, z + HELIPAD_SIZE / 2, "pad")
        scene.add({"id": key, "name": district, "position": vec((centre[0], 0, centre[1])), "children": children})


def start_of(district):
    x, z, yaw = PLACES[district]["starts"][0]
    return x, START_HEIGHT, z, yaw


def mine_fields():
    return [(x, z, half[0], half[1]) for name, (_, x, z, _, half) in SPECIAL.items() if name.startswith("MineField")]
