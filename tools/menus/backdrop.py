"""The 3-D part of the main menu: a street of the town at night seen from a
camera that drifts slowly down it, and the shop's stage in front of the
camera with the four weapon models (the view models of
tools/weapons/view_models.py without the hands), the grenade and an armour
vest, each turning slowly while it is shown.

Metres and degrees; x along the street, z across it, y up.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "weapons"))
import view_models  # noqa: E402
from shapes import add, box, placed, renderer  # noqa: E402

# ---------------------------------------------------------------- the street


def _solid(oid, name, size, position, material):
    return {"id": oid, "name": name, "position": list(position), "scale": list(size),
            "components": [{"type": "MeshRenderer", "mesh": "box", "material": material}]}


def _prop(template, oid, position, yaw=0, scale=None):
    o = {"template": template, "id": oid, "position": list(position)}
    if yaw:
        o["rotation"] = [0, yaw, 0]
    if scale:
        o["scale"] = [scale, scale, scale]
    return o


# Houses along both sides: (mesh, wall material, x, depth of the front from the street's middle).
NORTH_HOUSES = [("town_house_2a_1", "town_plaster_cream", -34), ("town_house_4_1", "town_brick_red", -21),
                ("town_house_2b_2", "town_brick_brown", -8), ("town_house_3_1", "town_plaster_blue", 5),
                ("town_house_4_2", "town_plaster_cream", 18), ("town_house_2a_2", "town_plaster_green", 31),
                ("town_house_3_2", "town_brick_brown", 44), ("town_house_2b_1", "town_plaster_cream", 58)]
SOUTH_HOUSES = [("town_house_3_2", "town_brick_red", -30), ("town_house_2b_1", "town_plaster_green", -16),
                ("town_house_4_2", "town_brick_brown", -2), ("town_house_2a_1", "town_plaster_blue", 12),
                ("town_house_3_1", "town_plaster_cream", 25), ("town_house_4_1", "town_brick_brown", 38),
                ("town_house_2a_2", "town_brick_red", 52)]
HOUSE_MATERIALS = ["town_roof", "town_window_lit", "town_window_dark", "town_wood"]


def street():
    objects = [
        {"id": "lighting", "name": "Night", "components": [
            {"type": "SceneLighting", "ambientSkyColor": [0.16, 0.18, 0.3], "ambientGroundColor": [0.05, 0.05, 0.06],
             "ambientIntensity": 1.0, "fog": True, "fogMode": 2, "fogColor": [0.04, 0.05, 0.08],
             "fogDensity": 0.03}]},
        {"id": "moonLight", "name": "Moonlight", "rotation": [35, -60, 0], "components": [
            {"type": "Light", "lightType": 1, "color": [0.55, 0.62, 0.85], "intensity": 0.45, "shadows": True}]},
        {"id": "moon", "name": "Moon", "position": [160, 46, 28], "scale": [6, 6, 6], "components": [
            {"type": "MeshRenderer", "mesh": "sphere", "material": "town_moon", "castShadows": False}]},
        _solid("ground", "Ground", (240, 1, 120), (15, -0.5, 0), "town_ground"),
        _solid("sidewalk", "Sidewalk", (240, 0.02, 15), (15, 0.01, 0), "town_sidewalk"),
        _solid("road", "Road", (240, 0.03, 10), (15, 0.015, 0), "town_asphalt"),
    ]
    for k in range(24):
        x = -60 + 9 * k
        objects.append(_solid(f"laneMark{k}", "Lane Marking", (4, 0.01, 0.15), (x, 0.035, 0), "town_road_line"))
    for k, (mesh, wall, x) in enumerate(NORTH_HOUSES):
        objects.append({"id": f"houseNorth{k}", "name": "House", "position": [x, 0, 13], "rotation": [0, 180, 0],
                        "components": [{"type": "MeshRenderer", "mesh": mesh, "materials": [wall] + HOUSE_MATERIALS}]})
    for k, (mesh, wall, x) in enumerate(SOUTH_HOUSES):
        objects.append({"id": f"houseSouth{k}", "name": "House", "position": [x, 0, -13],
                        "components": [{"type": "MeshRenderer", "mesh": mesh, "materials": [wall] + HOUSE_MATERIALS}]})
    # Lamps in turn on either side, each lighting its stretch of road.
    for k, x in enumerate(range(-24, 64, 16)):
        side = 1 if k % 2 == 0 else -1
        objects.append(_prop("town_street_lamp", f"lamp{k}", (x, 0, 5.9 * side), 90 if side > 0 else -90))
    objects += [
        _prop("town_car_burnt", "carBurnt", (14, 0, 2.2), 24),
        _prop("town_car_white", "carWhite", (21, 0, -3.85), 91),
        _prop("town_car_red", "carRed", (33, 0, 3.85), -88),
        _prop("town_car_grey", "carGrey", (48, 0, -3.85), 93),
        _prop("town_barricade", "barricade", (62, 0, 1.5), 90),
        _prop("town_jersey_barrier", "barrier", (58, 0, -3), 12),
        _prop("town_corpse", "corpse", (9, 0, -1.2), 70),
        _prop("town_blood_pool", "bloodPool", (9.3, 0.02, -1.0)),
        _prop("town_rubble", "rubble", (22, 0, -5.2), 40),
        _prop("town_planks", "planks", (21, 0, -4.4), 300),
        _prop("town_wheelie_bin", "bin", (2, 0, -7.3)),
        _prop("town_dumpster", "dumpster", (27, 0, 7.6), 180),
        _prop("town_tree_broad", "treeA", (-12, 0, 9.5), 30, 0.8),
        _prop("town_tree_conifer", "treeB", (38, 0, -9.6), 80, 0.9),
        _prop("town_bush", "bush", (24, 0, -9.4), 150),
    ]
    return objects


# The camera walks a little way down the street and back, watching its far end.
CAMERA_PATH = [[-16, 2.6, 0.6], [-10, 2.9, 1.6], [-3, 2.7, 0.2]]
CAMERA_LOOK_AT = [40, 2.4, 0.5]
CAMERA_SECONDS = 70


# ---------------------------------------------------------------- the stage

def _bone_offset(rig, name):
    """Where a moving part of the model sits in the weapon's frame (bones
    hang from the weapon or from each other by translation)."""
    if name == "Weapon":
        return [0, 0, 0]
    bone = rig["bones"][name]
    return add(_bone_offset(rig, bone["parent"]), bone["at"])


def weapon_parts(rig, with_magazine=True):
    parts = list(rig["weapon"])
    for name, bone in rig["bones"].items():
        parts += placed(bone["parts"], _bone_offset(rig, name))
    mag = rig["magazine"]
    if with_magazine and mag:
        parts += placed(mag["parts"], add(_bone_offset(rig, mag["parent"]), mag["at"]))
    return parts


def _extent(parts):
    """The box the parts' centres span, padded by their sizes: (low, high) corners."""
    lo, hi = [1e9] * 3, [-1e9] * 3
    for p in parts:
        half = [s / 2 for s in p["size"]] if "size" in p else [p.get("radius", 0.02)] * 3
        if "height" in p:
            half = [max(half[0], p["height"] / 2)] * 3
        for i in range(3):
            lo[i] = min(lo[i], p["position"][i] - half[i])
            hi[i] = max(hi[i], p["position"][i] + half[i])
    return lo, hi


def showcase(oid, name, parts, length, active, yaw=90):
    """A model on a turntable: scaled so its longest side is `length`, its
    middle on the turntable's axis, turned side-on (the barrel to the right)."""
    lo, hi = _extent(parts)
    size = max(hi[i] - lo[i] for i in range(3))
    k = length / size
    middle = [(lo[i] + hi[i]) / 2 for i in range(3)]
    # Side-on: the model's z (its barrel) along the stage's x.
    a = math.radians(yaw)
    offset = [-(middle[0] * math.cos(a) + middle[2] * math.sin(a)) * k, -middle[1] * k,
              -(-middle[0] * math.sin(a) + middle[2] * math.cos(a)) * k]
    model = {"id": oid + "Model", "name": "Model", "position": [round(c, 4) for c in offset],
             "rotation": [0, yaw, 0], "scale": [round(k, 4)] * 3, "components": [renderer(parts)]}
    o = {"id": oid, "name": name, "components": [{"type": "Turntable", "swingDegrees": 28, "secondsPerSwing": 9}],
         "children": [model]}
    if not active:
        o["active"] = False
    return o


def armour_vest():
    """A plate carrier: front plate, shoulder straps, pouches along the bottom."""
    olive, dark, strap = [0.33, 0.37, 0.24], [0.2, 0.23, 0.15], [0.15, 0.16, 0.12]
    parts = [box([0, 0, 0], [0.34, 0.42, 0.06], olive, "cloth"),
             box([0, 0.05, 0.035], [0.28, 0.26, 0.02], dark, "cloth"),
             box([-0.11, 0.26, 0.0], [0.07, 0.14, 0.05], olive, "cloth"),
             box([0.11, 0.26, 0.0], [0.07, 0.14, 0.05], olive, "cloth"),
             box([0, -0.12, 0.05], [0.3, 0.03, 0.02], strap, "cloth")]
    for x in (-0.1, 0.0, 0.1):
        parts.append(box([x, -0.16, 0.06], [0.085, 0.11, 0.05], dark, "cloth"))
        parts.append(box([x, -0.105, 0.088], [0.085, 0.02, 0.012], strap, "cloth"))
    return parts


SHOP_MODELS = [view_models.pistol, view_models.shotgun, view_models.tommy_gun, view_models.fn_scar]
# Shown lengths (m at 0.9 m from the eye): long guns fill the stage, the pistol stays a pistol.
SHOP_LENGTHS = [0.3, 0.62, 0.55, 0.62]


def stage(gun_ids):
    """Gun_modal: hangs in front of the camera, shown while the shop is open."""
    children = []
    for n, (make, oid) in enumerate(zip(SHOP_MODELS, gun_ids)):
        rig = make()
        # The shotgun's "magazine" is the loose shell its loading hand holds.
        parts = weapon_parts(rig, with_magazine=make is not view_models.shotgun)
        children.append(showcase(oid, f"Gun {n}", parts, SHOP_LENGTHS[n], n == 0))
    children.append(showcase("grenadeModel", "Grenade Model", view_models.hand_grenade()["held"], 0.2, False, yaw=20))
    children.append(showcase("armorModel", "Armor Model", armour_vest(), 0.42, False, yaw=0))
    children += [
        {"id": "stageKeyLight", "name": "Key Light", "position": [0.35, 0.35, -0.25],
         "components": [{"type": "Light", "lightType": 2, "color": [1.0, 0.92, 0.82], "intensity": 1.1, "range": 1.6}]},
        {"id": "stageRimLight", "name": "Rim Light", "position": [-0.5, 0.15, 0.5],
         "components": [{"type": "Light", "lightType": 2, "color": [0.45, 0.6, 1.0], "intensity": 1.2, "range": 1.5}]},
    ]
    return {"id": "gunStage", "name": "Gun_modal", "position": [-0.03, 0.05, 0.9], "active": False,
            "children": children}
