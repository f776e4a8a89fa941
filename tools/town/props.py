"""Street furniture, vehicles, trees and the mess of a town overrun at night.

Props are instances of the town_* templates. Scattered ones are placed by a
seeded generator (only random() is used, so the same seed gives the same
town on any Python 3) where nothing solid, no road and no named place is.
"""
import math
import random

from districts import STREETS, near_crossing, in_road

rng = random.Random(20240611)

# Painted ground nothing is scattered on: paths, pavements, roads, the pad, the pond.
PAVED = ("gravel", "sidewalk", "asphalt", "pad", "water")


def uniform(a, b):
    return a + (b - a) * rng.random()


def pick(seq):
    return seq[int(rng.random() * len(seq)) % len(seq)]


def scatter(scene, template, count, area, radius, footprint=None, scale=None, tries=60):
    """Up to `count` props in the rectangle `area`, each `radius` clear of
    anything solid or reserved, of roads and of paved ground; `scale` is the
    range of their sizes."""
    x0, z0, x1, z1 = area
    placed = 0
    for _ in range(count * tries):
        if placed >= count:
            break
        x, z = uniform(x0, x1), uniform(z0, z1)
        if not scene.is_clear(x, z, radius) or in_road(x, z, radius) or scene.on_surface(x, z, PAVED, radius):
            continue
        s = None
        if scale:
            k = uniform(*scale)
            s = (k, k, k)
        scene.prop(template, (x, 0, z), uniform(0, 360), footprint=footprint, scale=s)
        placed += 1
    return placed


def street_lamps(scene):
    """A lamp every 24 m along each street, sides alternating, arm over the road."""
    for s in STREETS:
        n = int(s.length() // 24)
        for i in range(n):
            along = s.start + 12 + i * 24
            side = 1 if i % 2 == 0 else -1
            if near_crossing(s, along, 3.0):
                continue
            across = side * (s.road + 0.9)
            x, z = s.point(along, across)
            if not scene.is_clear(x, z, 0.6):
                continue
            if s.axis == "x":
                yaw = 90 if side > 0 else -90
            else:
                yaw = 180 if side > 0 else 0
            scene.prop("town_street_lamp", (x, 0, z), yaw, footprint=(0.4, 0.4), kind="lamp")


CAR_COLOURS = ["town_car_red", "town_car_blue", "town_car_grey", "town_car_white", "town_car_grey"]


def parked_cars(scene):
    """Cars left at the kerbs, facing the way their side of the road drives."""
    for s in STREETS:
        if s.name in ("Checkpoint Road", "Hospital Drive"):
            continue
        slots = int(s.length() // 7)
        for i in range(slots):
            if rng.random() > 0.28:
                continue
            along = s.start + 3.5 + i * 7
            side = 1 if rng.random() < 0.5 else -1
            if near_crossing(s, along, 6.0):
                continue
            x, z = s.point(along, side * (s.road - 1.15))
            if not scene.is_clear(x, z, 2.4):
                continue
            if s.axis == "x":
                yaw = -90 if side > 0 else 90
            else:
                yaw = 180 if side > 0 else 0
            scene.prop(pick(CAR_COLOURS), (x, 0, z), yaw + uniform(-4, 4), footprint=(1.9, 4.4), kind="car")


# Wrecks across the roads: (x, z, yaw, roll) of each burnt car, and what lies about it.
WRECKS = [(-120, 2, 30, 0), (-60, -30, 150, 6), (-20, -1, 75, 0), (30, 3, 110, 5), (75, -2, 200, 0), (130, 1, 250, 7),
          (-51, 95, 20, 0), (49, -100, 160, 0), (2, -95, 15, 0), (-70, -56, 60, 8), (-130, -104, 120, 0),
          (96, 70, 20, 0), (103, 22, 160, 6), (110, -73.5, 80, 0), (20, 30, 5, 0), (-50, -130, 100, 0)]


def wrecks(scene):
    for x, z, yaw, roll in WRECKS:
        scene.prop("town_car_burnt", (x, 0.08 if roll else 0, z), yaw, footprint=(1.9, 4.4), kind="car",
                   tilt=(0, roll))
        for template, r in (("town_rubble", 3.5), ("town_planks", 3.0), ("town_blood_pool", 2.5)):
            a = uniform(0, 2 * math.pi)
            px, pz = x + r * math.cos(a), z + r * math.sin(a)
            if scene.is_clear(px, pz, 1.0):
                fp = (1.6, 1.3) if template == "town_rubble" else None
                scene.prop(template, (px, 0, pz), uniform(0, 360), footprint=fp)


# Roadblocks: (template, x, z, yaw) — each leaves a way through.
ROADBLOCKS = [
    ("town_barricade", -48, 30, 90), ("town_barricade", -52.5, 26, 90), ("town_jersey_barrier", -46, 22, 0),
    ("town_jersey_barrier", 57, 1.5, 90), ("town_jersey_barrier", 57, -3, 90), ("town_barricade", 44, -2, 80),
    ("town_barricade", -2, -12, 0), ("town_barricade", 3, -15, 10),
    ("town_jersey_barrier", 98, 98, 0), ("town_jersey_barrier", 102, 104, 0),
    ("town_barricade", -70, -102, 0), ("town_barricade", -66, -108, 15),
    ("town_jersey_barrier", 61, -58, 90), ("town_jersey_barrier", 61, -66, 90),
    ("town_barricade", 47, 120, 90), ("town_barricade", 53, 116, 90),
]


def roadblocks(scene):
    for template, x, z, yaw in ROADBLOCKS:
        scene.prop(template, (x, 0, z), yaw, footprint=(3.0, 0.7), kind="barrier")


def street_mess(scene):
    """Rubble, loose planks and blood along every street, bins on the sidewalks."""
    for s in STREETS:
        for _ in range(int(s.length() // 30)):
            along = uniform(s.start + 4, s.end - 4)
            x, z = s.point(along, uniform(-s.road, s.road))
            template = pick(["town_rubble", "town_planks", "town_blood_pool", "town_blood_pool"])
            if scene.is_clear(x, z, 1.2):
                scene.prop(template, (x, 0, z), uniform(0, 360), footprint=(1.6, 1.3) if template == "town_rubble" else None)
        for _ in range(int(s.length() // 45)):
            along = uniform(s.start + 4, s.end - 4)
            side = 1 if rng.random() < 0.5 else -1
            x, z = s.point(along, side * (s.road + s.sidewalk - 0.6))
            if scene.is_clear(x, z, 0.8) and not near_crossing(s, along, 2.0):
                scene.prop("town_wheelie_bin", (x, 0, z), uniform(0, 360), footprint=(0.7, 0.8))


def residential(scene, houses):
    """Bins by the gates, bushes and trees in front and back gardens."""
    for i, (x, cz, w, d, facing, front, walk) in enumerate(houses):
        sign = 1 if facing == "north" else -1
        scene.prop("town_wheelie_bin", (x + w / 2 + 0.2, 0, walk - sign * 1.2), 0, footprint=(0.7, 0.8))
        scene.prop("town_bush", (x - w / 2 + 0.8, 0, (front + walk) / 2), uniform(0, 360), footprint=(1.6, 1.4))
        if i % 3 == 0:
            scene.prop("town_tree_broad", (x + w / 2 - 1.0, 0, (front + walk) / 2 - sign * 0.6), uniform(0, 360),
                       footprint=(0.8, 0.8), scale=(0.8, 0.8, 0.8))
    scatter(scene, "town_tree_broad", 10, (-148, -148, -60, -132), 2.0, footprint=(0.8, 0.8), scale=(0.8, 1.2))
    scatter(scene, "town_tree_conifer", 6, (-148, -33, -60, -25), 1.6, footprint=(1.2, 1.2), scale=(0.7, 1.0))
    scatter(scene, "town_bush", 8, (-148, -148, -60, -130), 1.2, footprint=(1.6, 1.4))


def shops_yard(scene):
    for i in range(10):
        z = -124 + i * 10.5
        scene.prop("town_dumpster" if i % 2 else "town_wheelie_bin", (40.5, 0, z), -90,
                   footprint=(1.25, 1.95) if i % 2 else (0.8, 0.7))
    for i in range(11):
        z = -120 + i * 10
        for x in (-39, -33):
            if rng.random() < 0.45:
                scene.prop(pick(CAR_COLOURS), (x, 0, z - 5), 90 + uniform(-5, 5), footprint=(4.4, 1.9), kind="car")
    for x in (-14, -6, 6, 14):
        scene.prop("town_bench", (x, 0, -146), 0, footprint=(1.8, 0.6))


def industrial(scene):
    """Rows of containers either side of an aisle, some stacked two high (the
    stacks stand well clear of the town wall), drums and lorries in the yard."""
    colours = ["town_container_red", "town_container_blue", "town_container_green"]
    for row, z in enumerate((-16, -19, -43, -46)):
        for i in range(11):
            x = 66 + i * 7.0
            if (row, i) in ((1, 5), (2, 5), (0, 9), (3, 2)):
                continue  # gaps between the rows
            c = colours[(i * 2 + row) % 3]
            scene.prop(c, (x, 0, z), 90, footprint=(6.06, 2.44), kind="container")
            if (i + row) % 4 == 1 and x < 135:
                scene.prop(colours[(i + row + 1) % 3], (x, 2.59, z), 90)
    for x, z in ((76, -78), (77.5, -80), (76.5, -81.5), (133, -86), (134.5, -85), (134, -92)):
        scene.prop("town_barrel", (x, 0, z), 0, footprint=(0.6, 0.6))
    scene.prop("town_army_truck", (140, 0, -84), 100, footprint=(2.5, 7.5), kind="car")
    # Loose crates by the hall's doors: the player knocks them about.
    for x, z, yaw in ((95.5, -95.5, 0), (96.8, -95.5, 8), (96.1, -94.2, 20), (114, -95.5, 12), (115.4, -95.2, 0)):
        scene.prop("town_loose_crate", (x, 0.4, z), yaw)
    scene.prop("town_loose_crate", (95.5, 1.21, -95.5), 25)
    # Floodlights over the factory yard and the container rows.
    for x, z, yaw in ((78, -71.5, 180), (132, -71.5, 180), (62, -31, -90), (144, -31, 90)):
        scene.prop("town_floodlight", (x, 0, z), yaw, footprint=(0.4, 0.4), kind="lamp")
    scene.prop("town_car_grey", (72, 0, -88), 20, footprint=(1.9, 4.4), kind="car")


def hospital_grounds(scene):
    for x, yaw in ((-26, 180), (-22, 180), (6, 185)):
        scene.prop("town_ambulance", (x, 0, 70), yaw, footprint=(2.2, 5.5), kind="car")
    for i in range(8):
        for x in (31, 42):
            if rng.random() < 0.6:
                scene.prop(pick(CAR_COLOURS), (x, 0, 22 + i * 4.2), 90 if x < 36 else -90, footprint=(4.4, 1.9),
                           kind="car")
    scene.box("Hospital Car Park", (20, 0.03, 36), (36.5, 0.015, 38), "town_asphalt", solid=False)
    scene.paint(26.5, 20, 46.5, 56, "asphalt")
    scene.paint(-48, 9, 17, 60, "lawn")
    scene.box("Hospital Lawn", (65, 0.015, 51), (-15.5, 0.0075, 34.5), "town_grass", solid=False)
    scatter(scene, "town_tree_broad", 14, (-46, 10, 14, 58), 2.5, footprint=(0.8, 0.8), scale=(0.8, 1.2))
    for x in (-40, -28, -16, -4, 8):
        scene.prop("town_bench", (x, 0, 59), 180, footprint=(1.8, 0.6))
    scatter(scene, "town_tree_conifer", 8, (-46, 100, 15, 146), 2.5, footprint=(1.2, 1.2), scale=(0.8, 1.1))
    # The landing zone is floodlit from its south-west corner.
    scene.prop("town_floodlight", (-23, 0, 114), 45, footprint=(0.4, 0.4), kind="lamp")


PARK_PATHS = [((-100, 8.5), (-100, 146), 2.0), ((-146, 60), (-58, 60), 2.0), ((-132, 100), (-88, 100), 1.5),
              ((-110, 72), (-110, 128), 1.5), ((-100, 122), (-75, 122), 1.5)]


def park(scene):
    scene.box("Park Lawn", (96, 0.015, 138), (-100, 0.0075, 78.5), "town_grass", solid=False)
    scene.paint(-148, 9, -52, 148, "lawn")
    for (ax, az), (bx, bz), half in PARK_PATHS:
        if ax == bx:
            scene.box("Park Path", (2 * half, 0.02, bz - az), (ax, 0.01, (az + bz) / 2), "town_gravel", solid=False)
            scene.paint(ax - half, az, ax + half, bz, "gravel")
        else:
            scene.box("Park Path", (bx - ax, 0.02, 2 * half), ((ax + bx) / 2, 0.01, az), "town_gravel", solid=False)
            scene.paint(ax, az - half, bx, az + half, "gravel")
    # Lamps along the paths, a step off their edge.
    for (ax, az), (bx, bz), half in PARK_PATHS:
        length = max(bx - ax, bz - az)
        for i in range(int(length // 22)):
            t = 11 + i * 22
            side = 1 if i % 2 == 0 else -1
            if ax == bx:
                x, z, yaw = ax + side * (half + 0.8), az + t, 180 if side > 0 else 0
            else:
                x, z, yaw = ax + t, az + side * (half + 0.8), 90 if side > 0 else -90
            if scene.is_clear(x, z, 0.6) and not scene.on_surface(x, z, ("water",), 1.0):
                scene.prop("town_street_lamp", (x, 0, z), yaw, footprint=(0.4, 0.4), kind="lamp")
    # Benches face the paths; the pond's water is inside its rim, nothing stands in it.
    for x, z, yaw in ((-103, 30, 90), (-97, 40, -90), (-103, 80, 90), (-97, 130, -90), (-130, 63, 180),
                      (-80, 57, 0), (-120, 57, 0), (-70, 63, 180), (-124, 114, 135), (-96, 86, -45),
                      (-124, 86, 45), (-96, 114, -135)):
        scene.prop("town_bench", (x, 0, z), yaw, footprint=(1.8, 0.6))
    scatter(scene, "town_tree_broad", 30, (-147, 11, -61, 147), 2.8, footprint=(0.8, 0.8), scale=(0.8, 1.3))
    scatter(scene, "town_tree_conifer", 18, (-147, 11, -61, 147), 2.8, footprint=(1.2, 1.2), scale=(0.8, 1.2))
    scatter(scene, "town_bush", 16, (-147, 11, -61, 147), 1.5, footprint=(1.6, 1.4))


def checkpoint(scene):
    for x, z in ((92, 118), (108, 104), (62, 112), (140, 112)):
        scene.prop("town_floodlight", (x, 0, z), 180, footprint=(0.4, 0.4), kind="lamp")
    scene.prop("town_army_truck", (90.5, 0, 132), 0, footprint=(2.5, 7.5), kind="car")
    scene.prop("town_army_truck", (140, 0, 95), 90, footprint=(2.5, 7.5), kind="car")
    scene.prop("town_jersey_barrier", (94, 0, 140), 90, footprint=(0.7, 3.0), kind="barrier")
    scatter(scene, "town_rubble", 8, (58, 10, 148, 100), 1.6, footprint=(1.6, 1.3))


def mine_field_signs(scene, fields):
    """Warning signs along the edges of each mined field, facing out."""
    for x, z, hx, hz in fields:
        scene.paint(x - hx, z - hz, x + hx, z + hz, "mines")
        for k in range(-2, 3):
            for sx, sz, yaw in ((x + k * hx / 2.5, z - hz - 0.8, 180), (x + k * hx / 2.5, z + hz + 0.8, 0)):
                scene.prop("town_warning_sign", (sx, 0, sz), yaw)
            for sx, sz, yaw in ((x - hx - 0.8, z + k * hz / 2.5, -90), (x + hx + 0.8, z + k * hz / 2.5, 90)):
                scene.prop("town_warning_sign", (sx, 0, sz), yaw)


def corpses(scene, spots):
    for x, z in spots:
        scene.prop("town_corpse", (x, 0, z), uniform(0, 360), footprint=(0.6, 1.9))
        scene.prop("town_blood_pool", (x + 0.6, 0, z - 0.8), uniform(0, 360))
