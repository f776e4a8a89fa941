"""The town's buildings and walls, district by district.

Closed buildings are one object each: a named mesh (walls, roof, lit and
dark windows, door, porch) and box colliders for the body and the porch, so
they block exactly where they stand. The office by the hospital is open on
the ground floor: the computer room is inside it, through its door.
"""
import math

import meshes
import rooms
from carve import carve, sized, solid
from districts import HALF
from scene import vec

WALL_HEIGHT = 8.0   # metres; higher than anything the player can climb to near it and jump from
WALL_THICKNESS = 1.0

YAW = {"north": 0, "east": 90, "south": 180, "west": -90}


def local_to_world(cx, cz, yaw, lx, lz):
    a = math.radians(yaw)
    return cx + lx * math.cos(a) + lz * math.sin(a), cz - lx * math.sin(a) + lz * math.cos(a)


def collider(size, center):
    return {"type": "BoxCollider", "size": vec(size), "center": vec(center)}


def building(scene, name, mesh, materials, centre, yaw, size, extra_colliders=(), kind="building", room=None,
             use=None):
    """A building standing on the ground: `size` is its body (w, h, d). With a
    room, the room is carved out of its colliders as out of its mesh, and the
    interactive world furnishes it (`use` says how, see rooms.py)."""
    w, h, d = size
    comps = [{"type": "MeshRenderer", "mesh": mesh, "materials": list(materials)}]
    for piece in carve(solid((w, h, d), (0, h / 2, 0)), room.holes() if room else []):
        comps.append(collider(*sized(piece)))
    for s, c in extra_colliders:
        comps.append(collider(s, c))
    o = {"id": scene.new_id("building"), "name": name, "position": vec((centre[0], 0, centre[1]))}
    if yaw:
        o["rotation"] = [0, yaw, 0]
    o["components"] = comps
    scene.block(centre[0], centre[1], w, d, yaw, kind)
    if room:
        scene.rooms.append({"kind": kind, "use": use, "object": o, "room": room, "centre": centre, "yaw": yaw,
                            "size": size})
    return scene.add(o)


def outer_wall(scene):
    """The town wall: a closed ring with buttresses, and the steel gate the
    checkpoint guards (shut: the town is sealed)."""
    t = WALL_THICKNESS
    c = HALF + t / 2
    span = 2 * HALF + 2 * t
    for i, (pos, size) in enumerate((((0, c), (span, t)), ((0, -c), (span, t)), ((c, 0), (t, span)), ((-c, 0), (t, span)))):
        scene.box("Town Wall", (size[0], WALL_HEIGHT, size[1]), (pos[0], WALL_HEIGHT / 2, pos[1]), "town_wall",
                  kind="wall")
        scene.box("Wall Coping", (size[0] + 0.3, 0.3, size[1] + 0.3), (pos[0], WALL_HEIGHT + 0.15, pos[1]),
                  "town_concrete", solid=False)
    for k in range(-7, 8):
        a = k * 20.0
        for x, z in ((a, c + 0.4), (a, -c - 0.4), (c + 0.4, a), (-c - 0.4, a)):
            scene.box("Wall Buttress", (1.4, WALL_HEIGHT + 0.8, 1.4), (x, (WALL_HEIGHT + 0.8) / 2, z), "town_concrete",
                      solid=False)
    scene.box("Town Gate", (12, 7.0, 0.4), (100, 3.5, HALF - 0.2), "town_metal", kind="wall")
    for x in (93.5, 106.5):
        scene.box("Gate Pillar", (1.2, 9.0, 1.6), (x, 4.5, HALF - 0.2), "town_concrete", kind="wall")


# Residential rows: (street centre z, facing, first house x) and the houses
# along each, west to east: (mesh kind, body material).
HOUSE_KINDS = {"2a": (10, 9, 2), "2b": (12, 9, 2), "3": (10, 10, 3), "4": (11, 10, 4)}
HOUSE_MATERIALS = ["town_plaster_cream", "town_brick_red", "town_plaster_blue", "town_brick_brown", "town_plaster_green"]
RESIDENTIAL_ROWS = [
    # (front line z, facing)
    (-13.5, "north"), (-41.5, "south"), (-68.5, "north"), (-91.5, "south"), (-118.5, "north"),
]
HOUSE_XS = [-139, -124, -109, -94, -79, -65.5]
# The window pattern of each mesh variant of a kind (meshes.py draws them).
HOUSE_VARIANTS = {"2a": (1, 2), "2b": (3, 4), "3": (5, 6), "4": (7, 8)}


def houses(scene):
    """Five rows of two- to four-storey houses along Main, Elm and Oak Street,
    each with a porch, a front garden, a low fence with a gate and a path.
    Returns each house as (x, z, width, depth, facing, front line z, sidewalk
    edge z) for the gardens' props."""
    placed = []
    kinds = list(HOUSE_KINDS)
    for r, (front, facing) in enumerate(RESIDENTIAL_ROWS):
        sign = 1 if facing == "north" else -1
        for i, x in enumerate(HOUSE_XS):
            kind = kinds[(r * 3 + i * 5 + i // 2) % len(kinds)]
            w, d, floors = HOUSE_KINDS[kind]
            variant = 1 + (r + i) % 2
            h = floors * 3.0 + 0.4
            cz = front - sign * d / 2
            yaw = YAW[facing]
            porch = [((3.2, 0.3, 2.0), (0, 0.15, d / 2 + 1.0)),
                     ((0.2, 2.7, 0.2), (-1.45, 1.65, d / 2 + 1.85)), ((0.2, 2.7, 0.2), (1.45, 1.65, d / 2 + 1.85))]
            material = HOUSE_MATERIALS[(r * 2 + i * 3) % len(HOUSE_MATERIALS)]
            use = rooms.OPEN_HOUSES.get((r, i))
            hall = rooms.house_hall(d) if use else None
            mesh = f"town_house_{kind}_{variant}"
            if hall:
                mesh += "_hall"
                scene.meshes[mesh] = meshes.house(w, d, floors, HOUSE_VARIANTS[kind][variant - 1], hall)
            building(scene, "House", mesh, [material, "town_roof", "town_window_lit", "town_window_dark", "town_wood"],
                     (x, cz), yaw, (w, h, d), porch, kind="house", room=hall, use=use)
            scene.block(x, front + sign * 1.0, 3.2, 2.0, 0, "porch")
            # The front garden between the porch and the sidewalk, its fence and path.
            walk = front + sign * 6.0
            garden_mid = (front + walk) / 2
            lot = w + 3.0
            scene.box("Front Garden", (lot, 0.015, 5.8), (x, 0.0075, garden_mid), "town_grass", solid=False)
            scene.paint(x - lot / 2, min(front, walk), x + lot / 2, max(front, walk), "lawn")
            scene.box("Garden Path", (1.4, 0.02, 4.0), (x, 0.012, walk - sign * 2.0), "town_sidewalk", solid=False)
            fence_z = walk - sign * 0.3
            seg = (lot - 1.8) / 2
            for s in (-1, 1):
                scene.box("Garden Fence", (seg, 0.9, 0.08), (x + s * (0.9 + seg / 2), 0.45, fence_z), "town_wood",
                          kind="fence")
            placed.append((x, cz, w, d, facing, front, walk))
    return placed


# Shops along Market Street: west side faces east, east side faces west.
SHOP_ZS = [-129, -113.5, -98, -82.5, -67, -51.5, -36, -20.5]
SIGNS = ["town_sign_red", "town_sign_green", "town_sign_blue", "town_sign_yellow"]
SHOP_MATERIALS = ["town_brick_red", "town_plaster_cream", "town_brick_brown", "town_plaster_blue"]
SHOP_VARIANTS = {"2": (1, 2), "3": (3, 4)}


def shops(scene):
    front_x = 8.0
    for side, facing in ((-1, "east"), (1, "west")):
        for i, z in enumerate(SHOP_ZS):
            kind = "2" if (i + (side > 0)) % 3 else "3"
            w, floors = (14, 2) if kind == "2" else (12, 3)
            d = 12
            h = floors * 3.0 + 1.0
            variant = 1 + (i + (side > 0)) % 2
            lit = (i * 3 + (side > 0)) % 5 != 1
            use = rooms.OPEN_SHOPS.get((side, i))
            floor = rooms.shop_floor(d) if use else None
            mesh = f"town_shop_{kind}_{variant}"
            if floor:
                mesh += "_open"
                scene.meshes[mesh] = meshes.shop(w, d, floors, SHOP_VARIANTS[kind][variant - 1], floor)
            building(scene, "Shop", mesh,
                     [SHOP_MATERIALS[(i + 2 * (side > 0)) % 4], "town_roof", "town_window_lit", "town_window_dark",
                      "town_shopfront" if lit else "town_shopfront_dark", SIGNS[(i * 3 + (side > 0)) % 4],
                      "town_awning"],
                     (side * (front_x + d / 2), z), YAW[facing], (w, h, d), kind="shop", room=floor, use=use)
    # The square at the south end of the street and the car park behind the west row.
    scene.box("Market Square", (40, 0.025, 14), (0, 0.0125, -141), "town_sidewalk", solid=False)
    scene.paint(-20, -148, 20, -134, "sidewalk")
    scene.box("Car Park", (21, 0.03, 110), (-31.5, 0.015, -75), "town_asphalt", solid=False)
    scene.paint(-42, -130, -21, -20, "asphalt")
    for i in range(11):
        z = -125 + i * 10
        scene.box("Parking Line", (6, 0.01, 0.12), (-36, 0.034, z), "town_road_line", solid=False)
    scene.box("Service Yard", (21, 0.03, 110), (31.5, 0.015, -75), "town_concrete", solid=False)
    scene.paint(21, -130, 42, -20, "sidewalk")


def factory(scene):
    """The factory hall with its chimney, facing Factory Road across its yard,
    and the yard's wall along East Avenue and Main Street."""
    building(scene, "Factory Hall", "town_factory_hall",
             ["town_factory", "town_roof", "town_window_lit", "town_window_dark", "town_metal"],
             (105, -115), 0, (50, 11, 35), [((2.6, 22, 2.6), (22, 11, -14.5))], kind="factory",
             room=rooms.FACTORY_BAY, use="bay")
    # A lamp over each of the hall's three doors.
    for x in (-50 / 3, 0, 50 / 3):
        scene.add({"id": scene.new_id("doorLight"), "name": "Door Lamp", "position": vec((105 + x, 6.0, -96.6)),
                   "components": [{"type": "Light", "lightType": 2, "color": [1.0, 0.8, 0.55], "intensity": 2.2,
                                   "range": 14}]})
    scene.box("Factory Yard", (60, 0.025, 26), (105, 0.0125, -84), "town_concrete", solid=False)
    scene.paint(75, -97, 135, -71, "sidewalk")
    # The yard wall, with gates on Factory Road and from Main Street.
    for z0, z1 in ((-148, -72), (-52, -12)):
        scene.box("Yard Wall", (0.4, 2.6, z1 - z0), (58.8, 1.3, (z0 + z1) / 2), "town_concrete", kind="fence")
    for x0, x1 in ((59, 93), (107, 149)):
        scene.box("Yard Wall", (x1 - x0, 2.6, 0.4), ((x0 + x1) / 2, 1.3, -9.8), "town_concrete", kind="fence")


def hospital(scene):
    """The hospital block facing its forecourt, the landing zone behind it and
    the office with the computer room on its ground floor."""
    w, d = 50, 22
    h = 5 * 3.4 + 0.6
    building(scene, "Hospital", "town_hospital",
             ["town_hospital", "town_roof", "town_window_lit", "town_window_dark", "town_cross"],
             (-10, 95), 180, (w, h, d),
             [((0.4, 3.5, 0.4), (-5.6, 1.75, d / 2 + 4.7)), ((0.4, 3.5, 0.4), (5.6, 1.75, d / 2 + 4.7))],
             kind="hospital", room=rooms.HOSPITAL_LOBBY, use="lobby")
    for x in (-15.6, -4.4):
        scene.block(x, 79.3, 0.4, 0.4, 0, "post")
    scene.box("Forecourt", (60, 0.025, 22), (-3, 0.0125, 72), "town_sidewalk", solid=False)
    scene.paint(-33, 61, 27, 83, "sidewalk")


OFFICE = {"centre": (30, 118), "size": (24, 18), "height": 4.0, "door": rooms.SHOP_DOOR, "door_height": 2.7}


def office(scene):
    """Walls of the office's ground floor (door on the south side), its floors
    above and the computer room's furniture and lights inside."""
    cx, cz = OFFICE["centre"]
    w, d = OFFICE["size"]
    h, door, t = OFFICE["height"], OFFICE["door"], 0.3
    for x, z, sx, sz in ((cx, cz + d / 2 - t / 2, w, t), (cx - w / 2 + t / 2, cz, t, d), (cx + w / 2 - t / 2, cz, t, d)):
        scene.box("Office Wall", (sx, h, sz), (x, h / 2, z), "town_concrete", kind="office")
    seg = (w - door) / 2
    for s in (-1, 1):
        scene.box("Office Wall", (seg, h, t), (cx + s * (door / 2 + seg / 2), h / 2, cz - d / 2 + t / 2),
                  "town_concrete", kind="office")
    # Above the double doors (world.py hangs them in the doorway).
    scene.box("Office Lintel", (door, h - OFFICE["door_height"], t),
              (cx, (h + OFFICE["door_height"]) / 2, cz - d / 2 + t / 2), "town_concrete", kind="office")
    scene.box("Office Floor", (w - 2 * t, 0.03, d - 2 * t), (cx, 0.015, cz), "town_sidewalk", solid=False)
    upper = {"id": scene.new_id("building"), "name": "Office Block", "position": vec((cx, 0, cz)), "components": [
        {"type": "MeshRenderer", "mesh": "town_office_upper",
         "materials": ["town_plaster_blue", "town_roof", "town_window_lit", "town_window_dark"]},
        collider((w, 9.0, d), (0, h + 4.5, 0))]}
    scene.add(upper)
    for i, (x, z) in enumerate(((-7, 4), (-3, 4), (3, 4), (7, 4), (-7, -1), (-3, -1), (3, -1), (7, -1))):
        scene.prop("town_desk", (cx + x, 0, cz + z), 180 if i < 4 else 0, footprint=(1.6, 0.8))
    for x in (-6, -4.8, -3.6):
        scene.prop("town_server_rack", (cx + x, 0, cz + d / 2 - 1.0), 180, footprint=(0.8, 0.9))
    for x in (-6, 6):
        scene.add({"id": scene.new_id("officeLight"), "name": "Office Light", "position": vec((cx + x, h - 0.4, cz + 1)),
                   "components": [{"type": "Light", "lightType": 2, "color": [0.75, 0.9, 1.0], "intensity": 1.8,
                                   "range": 11}]})


def checkpoint(scene):
    """The sandbag line across the north of the checkpoint district, the
    raised boom gate and guard booth on Checkpoint Road, and the army camp."""
    line_z = 110
    for x0, x1 in ((58, 93), (107, 149)):
        n = int((x1 - x0) // 3)
        for i in range(n):
            x = x0 + 1.5 + i * 3.0
            if 66 <= x <= 70:
                continue  # a gap for the camp's side path
            scene.prop("town_sandbags", (x, 0, line_z), 0, footprint=(3.0, 0.7))
    scene.prop("town_boom_gate", (93.6, 0, line_z), 0, footprint=(0.6, 0.6))
    scene.prop("town_guard_booth", (89.5, 0, line_z + 4), 90, footprint=(2.6, 2.6))
    # Sandbag nests either side of the gate.
    for cx in (88, 112):
        for a in range(0, 180, 45):
            x = cx + 3.2 * math.cos(math.radians(a + 180))
            z = line_z - 2.5 - 3.2 * math.sin(math.radians(a))
            scene.prop("town_sandbags", (x, 0, z), -a + 90, footprint=(3.0, 0.7))
    for i, (x, z, yaw) in enumerate(((64, 126, 0), (64, 138, 0), (78, 138, 90), (78, 124, 90))):
        scene.prop("town_army_tent", (x, 0, z), yaw, footprint=(4.2, 6.0))
    scene.box("Camp Ground", (28, 0.02, 30), (74, 0.01, 132), "town_gravel", solid=False)
    scene.paint(60, 117, 88, 147, "gravel")


def park(scene):
    """The pond with its fountain, the bandstand, and the hedges along the
    avenue and Main Street (with gaps where the paths come out)."""
    cx, cz, r = -110, 100, 11.0
    segs = 16
    seg_len = 2 * r * math.sin(math.pi / segs) + 0.3
    for i in range(segs):
        a = 2 * math.pi * (i + 0.5) / segs
        x, z = cx + r * math.cos(a), cz + r * math.sin(a)
        scene.box("Pond Rim", (seg_len, 0.55, 0.6), (x, 0.275, z), "town_stone", yaw=-math.degrees(a) + 90,
                  kind="pond")
    water = {"id": scene.new_id("water"), "name": "Pond", "position": vec((cx, 0.02, cz)), "scale": vec((2 * r, 0.01, 2 * r)),
             "components": [{"type": "MeshRenderer", "mesh": "cylinder", "material": "town_water", "castShadows": False}]}
    scene.add(water)
    scene.block(cx, cz, 2 * r, 2 * r, 0, "pond")
    scene.paint(cx - r, cz - r, cx + r, cz + r, "water")
    scene.prop("town_fountain", (cx, 0, cz), 0)
    # The bandstand: a low round stage under a roof on posts.
    bx, bz = -72, 122
    scene.box("Bandstand", (7, 0.3, 7), (bx, 0.15, bz), "town_wood", kind="stage")
    for dx, dz in ((-3.2, -3.2), (3.2, -3.2), (-3.2, 3.2), (3.2, 3.2)):
        scene.box("Bandstand Post", (0.2, 3.2, 0.2), (bx + dx, 1.9, bz + dz), "town_metal", kind="post")
    scene.box("Bandstand Roof", (8, 0.3, 8), (bx, 3.6, bz), "town_roof", solid=False)
    # Hedges: along West Avenue (x = -58.5) and Main Street (z = 8.5).
    for z0, z1 in ((9.5, 56), (64, 146)):
        scene.box("Hedge", (1.0, 1.3, z1 - z0), (-58.5, 0.65, (z0 + z1) / 2), "town_leaves", kind="hedge")
    for x0, x1 in ((-146, -104), (-96, -59)):
        scene.box("Hedge", (x1 - x0, 1.3, 1.0), ((x0 + x1) / 2, 0.65, 8.5), "town_leaves", kind="hedge")
