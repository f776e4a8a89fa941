"""Templates of the interactive world (content/templates/world_*.json).

Doors stand in their doorway with their forward (+z) pointing out of the
room; each one's trigger reaches a little way either side. Interactive
doors (house, double, roller door, cupboard) open for any body walking up
and close again after a while; the trigger doors (locked, sliding) open
only once the mission has unlocked the doors, and the scene points them at
its locked and open texts. Spear traps spring when the player steps on
them. Lamps flicker and beacons blink on their light curves.
"""
KINEMATIC = {"type": "Rigidbody", "isKinematic": True, "useGravity": False}


def renderer(mesh, materials, shadows=True):
    r = {"type": "MeshRenderer", "mesh": mesh, "materials": list(materials)}
    if not shadows:
        r["castShadows"] = False
    return r


def trigger(size, center, cid="trigger"):
    return {"type": "BoxCollider", "id": cid, "isTrigger": True, "size": list(size), "center": list(center)}


def solid_box(size, center=(0, 0, 0)):
    return {"type": "BoxCollider", "size": list(size), "center": list(center)}


def template(name, note, components, children, tag=None, layer=None, oid="root"):
    o = {"id": oid, "name": name, "note": note}
    if layer:
        o["layer"] = layer
    if tag:
        o["tag"] = tag
    o["components"] = components
    o["children"] = children
    return {"object": o}


def interactive(doors, close_delay, **fields):
    d = {"type": "InteractiveDoor", "id": "door", "_autoOpen": True, "_autoClose": True,
         "_autoCloseDelay": list(close_delay), "_doors": doors}
    d.update(fields)
    return d


def leaf(oid, position, mesh, materials, size, rotation=None, center=(0, 0, 0)):
    o = {"id": oid, "name": "Leaf", "position": list(position)}
    if rotation:
        o["rotation"] = list(rotation)
    o["components"] = [renderer(mesh, materials), solid_box(size, center)]
    return o


def hinge(oid, position, children, components=(), rotation=None):
    o = {"id": oid, "name": "Hinge", "position": list(position)}
    if rotation:
        o["rotation"] = list(rotation)
    o["components"] = list(components) + [KINEMATIC]
    o["children"] = children
    return o


# A light curve that flickers: mostly on, with a few quick drops, the same every loop.
FLICKER = {"keys": [[0, 1, 0, 0], [0.31, 1, 0, 0], [0.33, 0.15, 0, 0], [0.36, 0.9, 0, 0], [0.38, 0.2, 0, 0],
                    [0.41, 1, 0, 0], [0.72, 0.95, 0, 0], [0.74, 0.35, 0, 0], [0.77, 1, 0, 0], [1, 1, 0, 0]]}
# On for half a second, off for half.
BLINK = {"keys": [[0, 0, 0, 0], [0.04, 1, 0, 0], [0.46, 1, 0, 0], [0.5, 0, 0, 0], [1, 0, 0, 0]]}
# A flame that never stands still.
FLAME = {"keys": [[0, 0.8, 0, 0], [0.15, 1, 0, 0], [0.3, 0.7, 0, 0], [0.45, 0.95, 0, 0], [0.6, 0.75, 0, 0],
                  [0.8, 1, 0, 0], [1, 0.8, 0, 0]]}


def point_light(oid, position, color, intensity, rng, curve=None, seconds=1.0, loop=True):
    comps = [{"type": "Light", "id": oid + "Light", "lightType": 2, "color": list(color), "intensity": intensity,
              "range": rng}]
    if curve:
        comps.append({"type": "LightCurves", "id": oid + "Curve", "LightCurve": curve, "GraphTimeMultiplier": seconds,
                      "GraphIntensityMultiplier": intensity, "IsLoop": loop})
    return {"id": oid, "name": "Light", "position": list(position), "components": comps}


def house_door():
    return template(
        "House Door", "A house's front door: it swings into the hall away from whoever walks up, from either "
        "side, and swings shut again a few seconds after.",
        [trigger((1.6, 2.4, 4.0), (0, 1.2, 0)),
         interactive([{"Transform": "hinge", "Rotation": [0, 95, 0]}], (6, 9), _colliderLengthOpenScale=1.25)],
        [hinge("hinge", (-0.6, 0, 0), [leaf("leaf", (0, 1.15, 0), "world_door_leaf", ["town_wood", "town_metal"],
                                            (1.14, 2.28, 0.05), center=(0.57, 0, 0))])],
        layer="Interactive")


def double_door():
    half = 1.3
    leaves = [hinge("left", (-half, 0, 0), [leaf("leftLeaf", (0, 1.35, 0), "world_glass_leaf",
                                                 ["town_metal", "town_glass"], (1.28, 2.68, 0.06), center=(0.64, 0, 0))]),
              hinge("right", (half, 0, 0), [leaf("rightLeaf", (0, 1.35, 0), "world_glass_leaf",
                                                  ["town_metal", "town_glass"], (1.28, 2.68, 0.06), center=(0.64, 0, 0))],
                    rotation=(0, 180, 0))]
    return template(
        "Double Door", "Glass double doors 2.6 m wide: both leaves swing away from whoever walks up, and shut "
        "again after a while, so people pass through either way.",
        [trigger((2 * half, 2.7, 4.0), (0, 1.35, 0)),
         interactive([{"Transform": "left", "Rotation": [0, 90, 0]}, {"Transform": "right", "Rotation": [0, -90, 0]}],
                     (5, 8), _colliderLengthOpenScale=1.5)],
        leaves, layer="Interactive")


def roller_door():
    return template(
        "Roller Door", "The loading bay's roller door: it rolls up into the wall when someone comes near, from "
        "inside or out, and comes down again after a while.",
        [trigger((5.5, 6.0, 7.0), (0, 3.0, 0)),
         interactive([{"Transform": "shutter", "Movement": [0, -5.4, 0]}], (8, 12), _colliderLengthOpenScale=1,
                     _offsetCollider=False)],
        [{"id": "shutter", "name": "Shutter", "position": [0, 3.0, 0], "components": [
            renderer("world_roller_door", ["town_metal"]), solid_box((5.5, 6.0, 0.14)), KINEMATIC]}],
        layer="Interactive")


def cupboard():
    return template(
        "Cupboard", "A shop cupboard with an ammunition box on its top shelf: its door swings open towards whoever "
        "steps up to it, and only then can the box be taken; it shuts again after a while.",
        [trigger((1.4, 2.0, 2.0), (0, 1.0, 1.1)),
         interactive([{"Transform": "hinge", "Rotation": [0, -100, 0]}], (4, 6), _isTwoWay=False,
                     _colliderLengthOpenScale=1, _offsetCollider=False, _contentsMount="contents")],
        [{"id": "body", "name": "Cupboard Body", "components": [
            renderer("world_cupboard", ["town_wood", "town_metal"]),
            solid_box((0.9, 1.9, 0.06), (0, 0.95, -0.22)), solid_box((0.06, 1.9, 0.5), (-0.42, 0.95, 0)),
            solid_box((0.06, 1.9, 0.5), (0.42, 0.95, 0)), solid_box((0.9, 0.85, 0.5), (0, 0.425, 0)),
            solid_box((0.9, 0.06, 0.5), (0, 1.87, 0))]},
         hinge("hinge", (-0.45, 0.85, 0.26), [leaf("leaf", (0, 0.5, 0), "world_door_leaf", ["town_wood", "town_metal"],
                                                   (0.9, 1.0, 0.04), center=(0.45, 0, 0))]),
         {"id": "contents", "name": "Contents", "position": [0, 0.86, 0], "children": [
             {"template": "ammo_box", "id": "ammo"}]}],
        layer="Interactive")


def locked_door():
    return template(
        "Locked Door", "A door that stays shut (showing 'THE DOOR IS LOCKED') until the mission unlocks the doors; then "
        "it swings open away from the player once and stays open. The scene names its texts.",
        [trigger((1.2, 2.4, 3.0), (0, 1.2, 0)),
         {"type": "SoundPlayer", "id": "clip", "clip": "world/door_creak", "spatialBlend": 1, "maxDistance": 25,
          "output": "GameMixer/World"},
         {"type": "DoorTrigger", "id": "doorTrigger", "Door": "hinge", "DoorClip": "clip"}],
        # The door's right points out of the doorway, so it swings away from the player's side.
        [hinge("hinge", (-0.6, 0, 0), [leaf("leaf", (0, 1.15, 0), "world_door_leaf", ["town_wood", "town_metal"],
                                            (1.14, 2.28, 0.05), rotation=(0, 90, 0), center=(0.57, 0, 0))],
               components=[{"type": "Door", "id": "door", "Speed": 1.2, "RotationAmount": 95}], rotation=(0, -90, 0))],
        layer="Interactive")


def sliding_door():
    return template(
        "Sliding Door", "The hospital's glass entrance: shut until the mission unlocks the doors, then it slides "
        "aside for the player and stays open. The scene names its texts and the way it slides.",
        [trigger((3.2, 3.0, 5.0), (0, 1.5, 0)),
         {"type": "SoundPlayer", "id": "clip", "clip": "world/door_slide", "spatialBlend": 1, "maxDistance": 30,
          "output": "GameMixer/World"},
         {"type": "DoorTrigger", "id": "doorTrigger", "Door": "panel", "DoorClip": "clip"}],
        [{"id": "panel", "name": "Glass Panel", "position": [0, 1.5, 0], "components": [
            renderer("world_glass_panel", ["town_metal", "town_glass"]), solid_box((3.0, 3.0, 0.08)), KINEMATIC,
            {"type": "Door", "id": "door", "IsRotatingDoor": False, "Speed": 0.8, "SlideAmount": 3.0,
             "SlideDirection": [1, 0, 0]}]}],
        layer="Interactive")


def spear_trap():
    return template(
        "Spear Trap", "A grate in the ground: when the player steps on it, spears shoot up out of the pit below, "
        "hurting whoever stands over it while they rise, and stay up.",
        [trigger((3.6, 1.5, 3.6), (0, 0.75, 0)),
         {"type": "RaiseSpears", "id": "trap", "positionY": 0, "step": 5, "objSpears": "spears"}],
        [{"id": "grate", "name": "Grate", "components": [renderer("world_trap_grate", ["town_metal"], shadows=False)]},
         {"id": "spears", "name": "Spears", "position": [0, -1.95, 0], "components": [
             renderer("world_spears", ["town_wood", "town_metal"]), KINEMATIC,
             trigger((2.0, 0.6, 2.0), (0, 1.6, 0), cid="tips"),
             {"type": "SpearDamage", "id": "damage", "trap": "trap", "damage": 90}]}])


def flickering_lamp():
    return template(
        "Flickering Lamp", "A bare ceiling lamp on a failing wire: it flickers, the same few drops every three seconds.",
        [renderer("world_ceiling_lamp", ["town_metal", "town_lamp_glow"], shadows=False)],
        [point_light("bulb", (0, -0.6, 0), (1.0, 0.78, 0.5), 1.6, 8, FLICKER, 3.1)])


def warning_beacon():
    return template(
        "Warning Beacon", "An amber warning beacon: its mirror turns and its lamp blinks once a second.",
        [renderer("world_beacon_base", ["town_metal"], shadows=False)],
        [{"id": "head", "name": "Beacon Head", "position": [0, 0.08, 0], "components": [
            renderer("world_beacon_head", ["town_metal", "town_beacon_glow"], shadows=False),
            {"type": "RotateGameobject", "id": "turn", "speed": 240}],
          "children": [{"id": "beam", "name": "Beam", "position": [0, 0.1, 0], "rotation": [12, 0, 0], "components": [
              {"type": "Light", "id": "beamLight", "lightType": 0, "color": [1.0, 0.55, 0.1], "intensity": 2.5,
               "range": 16, "spotAngle": 40}]}]},
         point_light("blink", (0, 0.2, 0.15), (1.0, 0.55, 0.1), 1.8, 6, BLINK, 1.0)])


def ceiling_fan():
    return template(
        "Ceiling Fan", "A ceiling fan still turning in the empty shop.",
        [renderer("world_fan_mount", ["town_metal"], shadows=False)],
        [{"id": "blades", "name": "Blades", "position": [0, -0.35, 0], "components": [
            renderer("world_fan_blades", ["town_wood", "town_metal"]), {"type": "RotateGameobject", "id": "turn",
                                                                        "speed": 200}]}])


def road_flare():
    return template(
        "Road Flare", "A road flare left burning by a wreck: it flickers red and burns out after four minutes.",
        [renderer("world_road_flare", ["town_paint", "town_cross"], shadows=False),
         {"type": "TimedDestruct", "id": "burnOut", "_time": 240}],
        [point_light("flame", (0, 0.25, 0.2), (1.0, 0.25, 0.12), 2.2, 9, FLAME, 0.7)])


WORLD_TEMPLATES = {
    "world_house_door": house_door(), "world_double_door": double_door(), "world_roller_door": roller_door(),
    "world_cupboard": cupboard(), "world_locked_door": locked_door(), "world_sliding_door": sliding_door(),
    "world_spear_trap": spear_trap(), "world_flickering_lamp": flickering_lamp(),
    "world_warning_beacon": warning_beacon(), "world_ceiling_fan": ceiling_fan(), "world_road_flare": road_flare(),
}
