#!/usr/bin/env python3
"""Writes content/scenes/Arena.json: the walled night-time compound of the
first playable slice. The scene is generated so its layout reads as a plan
(streets, buildings with doorways, crates, ramps, lamps, patrol routes);
run this after changing the plan and commit the result. Nothing in the build
runs it.

Usage: tools/arena/make_arena.py [--check]
  --check  exits 1 when the committed scene differs from what the plan makes.
"""
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "content", "scenes", "Arena.json")

HALF = 32.0          # the compound is 64 m x 64 m inside its walls
WALL_HEIGHT = 4.5
objects = []


def template_exists(name):
    return os.path.exists(os.path.join(ROOT, "content", "templates", name + ".json"))


def solid(oid, name, size, position, material, rotation=(0, 0, 0), mesh="box", collide=True, layer=None):
    """A box of level geometry: drawn and, unless told otherwise, solid."""
    comps = [{"type": "MeshRenderer", "mesh": {"shape": "box", "size": list(size)} if mesh == "box" else mesh,
              "material": material}]
    if collide:
        comps.append({"type": "BoxCollider", "size": list(size)})
    o = {"id": oid, "name": name, "position": list(position), "rotation": list(rotation), "components": comps}
    if layer:
        o["layer"] = layer
    objects.append(o)
    return o


def ground():
    solid("ground", "Ground", (HALF * 2 + 4, 0.4, HALF * 2 + 4), (0, -0.2, 0), "arena_dirt")
    # Two crossing streets and their kerbs (drawn only; the ground carries you).
    solid("street_ew", "Street East-West", (HALF * 2, 0.02, 8), (0, 0.01, 0), "arena_asphalt", collide=False)
    solid("street_ns", "Street North-South", (8, 0.02, HALF * 2), (0, 0.012, 0), "arena_asphalt", collide=False)
    for i, z in enumerate((-4.3, 4.3)):
        solid(f"kerb_ew{i}", "Kerb", (HALF * 2, 0.15, 0.4), (0, 0.075, z), "arena_concrete", collide=False)


def walls():
    t = 1.0
    for i, (pos, size) in enumerate((((0, WALL_HEIGHT / 2, HALF + t / 2), (HALF * 2 + 2 * t, WALL_HEIGHT, t)),
                                     ((0, WALL_HEIGHT / 2, -HALF - t / 2), (HALF * 2 + 2 * t, WALL_HEIGHT, t)),
                                     ((HALF + t / 2, WALL_HEIGHT / 2, 0), (t, WALL_HEIGHT, HALF * 2)),
                                     ((-HALF - t / 2, WALL_HEIGHT / 2, 0), (t, WALL_HEIGHT, HALF * 2)))):
        solid(f"wall{i}", "Compound Wall", size, pos, "arena_brick")
    # Buttresses break up the long walls' silhouette.
    for i in range(-3, 4):
        for side in (-1, 1):
            solid(f"pillar_n{i}_{side}", "Wall Pillar", (1.2, WALL_HEIGHT + 0.6, 1.2),
                  (i * 9.0, (WALL_HEIGHT + 0.6) / 2, side * (HALF + 0.5)), "arena_concrete")


# A failing lamp: mostly on, with a few quick drops, the same every loop.
FLICKER = {"keys": [[0, 1, 0, 0], [0.31, 1, 0, 0], [0.33, 0.15, 0, 0], [0.36, 0.9, 0, 0], [0.38, 0.2, 0, 0],
                    [0.41, 1, 0, 0], [0.72, 0.95, 0, 0], [0.74, 0.35, 0, 0], [0.77, 1, 0, 0], [1, 1, 0, 0]]}


def building(bid, centre, size, door_side, height, material, flickering=False):
    """Four walls with a doorway, a roof and a lamp inside (on a failing wire when flickering)."""
    cx, cz = centre
    w, d = size
    t = 0.4
    door = 2.2
    sides = {
        "south": ((cx, cz - d / 2), (w, t), "x"),
        "north": ((cx, cz + d / 2), (w, t), "x"),
        "west": ((cx - w / 2, cz), (t, d), "z"),
        "east": ((cx + w / 2, cz), (t, d), "z"),
    }
    for side, ((x, z), (sx, sz), axis) in sides.items():
        if side != door_side:
            solid(f"{bid}_{side}", "Building Wall", (sx, height, sz), (x, height / 2, z), material)
            continue
        length = sx if axis == "x" else sz
        seg = (length - door) / 2
        for k, sign in enumerate((-1, 1)):
            off = sign * (door / 2 + seg / 2)
            pos = (x + off, height / 2, z) if axis == "x" else (x, height / 2, z + off)
            ssize = (seg, height, sz) if axis == "x" else (sx, height, seg)
            solid(f"{bid}_{side}{k}", "Building Wall", ssize, pos, material)
        lintel_h = height - 2.6
        lsize = (door, lintel_h, sz) if axis == "x" else (sx, lintel_h, door)
        solid(f"{bid}_{side}_lintel", "Lintel", lsize, (x, 2.6 + lintel_h / 2, z), material)
    solid(f"{bid}_roof", "Roof", (w + 0.6, 0.3, d + 0.6), (cx, height + 0.15, cz), "arena_roof")
    lamp = [{"type": "Light", "lightType": 2, "color": [1.0, 0.75, 0.45], "intensity": 1.6, "range": 9}]
    if flickering:
        lamp.append({"type": "LightCurves", "LightCurve": FLICKER, "GraphTimeMultiplier": 3.1,
                     "GraphIntensityMultiplier": 1.6, "IsLoop": True})
    objects.append({"id": f"{bid}_lamp", "name": "Ceiling Lamp", "position": [cx, height - 0.5, cz], "components": lamp})


def crates():
    spots = [(-6, 9), (-7.2, 9.2), (-6.5, 10.3), (7, -9), (9, 12), (-24, -6), (24, 6), (-12, -26),
             (12, 26), (2.5, -20), (-2.8, 21)]
    for i, (x, z) in enumerate(spots):
        s = 1.2 if i % 3 else 1.0
        solid(f"crate{i}", "Crate", (s, s, s), (x, s / 2, z), "arena_wood", rotation=(0, (i * 37) % 90, 0))
    solid("crate_top", "Crate", (1.0, 1.0, 1.0), (-6.6, 1.7, 9.6), "arena_wood", rotation=(0, 20, 0))


def dock_and_ramps():
    """A loading dock reached by two ramps, for fighting from higher ground."""
    solid("dock", "Loading Dock", (8, 1.2, 6), (-20, 0.6, -20), "arena_concrete")
    for i, (x, z, yaw) in enumerate(((-20, -14.25, 180), (-13.25, -20, 270))):
        length, rise = 5.5, 1.2
        slope = math.degrees(math.atan2(rise, length))
        hyp = math.hypot(length, rise)
        solid(f"ramp{i}", "Ramp", (3.0, 0.2, hyp), (x, rise / 2 - 0.05, z), "arena_metal",
              rotation=(-slope if yaw in (0, 90) else slope, yaw, 0))


def wrecks():
    for i, (x, z, yaw) in enumerate(((10, 2.2, 8), (-14, -2.0, 170), (2.0, 14, 95))):
        solid(f"car{i}", "Wrecked Car", (1.9, 1.0, 4.2), (x, 0.6, z), "arena_car", rotation=(0, yaw, 0))
        rad = math.radians(yaw)
        solid(f"car{i}_cab", "Wrecked Car", (1.7, 0.7, 2.0),
              (x - 0.3 * math.sin(rad), 1.45, z - 0.3 * math.cos(rad)), "arena_car_glass", rotation=(0, yaw, 0))


def lamps():
    # The last one lights the spawn from the front right, clear of the
    # player's first view down the street.
    spots = [(-5.5, -16), (5.5, 16), (-5.5, 16), (5.5, -16), (-20, 5.5), (20, -5.5), (2.4, -3.6)]
    for i, (x, z) in enumerate(spots):
        objects.append({
            "id": f"lamp{i}", "name": "Street Lamp", "position": [x, 0, z],
            "components": [
                {"type": "MeshRenderer", "material": "arena_metal",
                 "mesh": {"parts": [{"shape": "cylinder", "radius": 0.09, "height": 5.0, "position": [0, 2.5, 0]},
                                    {"shape": "box", "size": [0.9, 0.12, 0.12], "position": [0.4, 5.0, 0]}]}},
                {"type": "CapsuleCollider", "center": [0, 2.5, 0], "radius": 0.15, "height": 5.0}],
            "children": [{"id": f"lamp{i}_head", "name": "Lamp Head", "position": [0.8, 4.85, 0],
                          "components": [
                              {"type": "MeshRenderer", "mesh": {"shape": "box", "size": [0.45, 0.15, 0.3]},
                               "material": "arena_lamp_glow"},
                              {"type": "Light", "lightType": 2, "color": [1.0, 0.72, 0.38], "intensity": 2.4,
                               "range": 15}]}]})


def lighting():
    objects.append({"id": "lighting", "name": "Night", "components": [
        {"type": "SceneLighting", "ambientSkyColor": [0.10, 0.12, 0.22], "ambientGroundColor": [0.03, 0.03, 0.04],
         "ambientIntensity": 1.0, "fog": True, "fogMode": 2, "fogColor": [0.035, 0.045, 0.07],
         "fogDensity": 0.03}]})
    objects.append({"id": "moon", "name": "Moon", "rotation": [48, -35, 0], "components": [
        {"type": "Light", "lightType": 1, "color": [0.55, 0.62, 0.85], "intensity": 0.45, "shadows": True}]})


WAYPOINTS = {
    "north": [(-10, 10), (-10, 26), (10, 26), (26, 10), (26, 26), (10, 10)],
    "south": [(-26, -8), (-10, -10), (0, -26), (26, -10), (10, -26), (-8, -28)],
}


def waypoint_networks():
    for net, points in WAYPOINTS.items():
        children = [{"id": f"wp_{net}{i}", "name": f"Waypoint {i}", "position": [x, 0, z]}
                    for i, (x, z) in enumerate(points)]
        objects.append({"id": f"net_{net}", "name": f"Patrol Route {net.title()}", "children": children,
                        "components": [{"type": "AIWaypointNetwork", "id": f"net_{net}_c",
                                        "Waypoints": [f"wp_{net}{i}" for i in range(len(points))]}]})


ZOMBIES = [
    ("zombie_walker", (-12, 14), "north"), ("zombie_walker", (8, 24), "north"), ("zombie_walker", (24, 14), "north"),
    ("zombie_walker", (-20, -10), "south"), ("zombie_walker", (4, -24), "south"), ("zombie_walker", (22, -12), "south"),
    ("zombie_walker", (-4, 12), "north"),
    ("zombie_limper", (14, 8), "north"), ("zombie_limper", (-8, -14), "south"), ("zombie_limper", (16, -24), "south"),
    ("zombie_crawler", (-18, 22), "north"), ("zombie_crawler", (12, -14), "south"),
    ("zombie_fast", (20, 24), "north"), ("zombie_fast", (-26, -24), "south"), ("zombie_fast", (26, -2), "south"),
]


def zombies():
    for i, (tmpl, (x, z), net) in enumerate(ZOMBIES):
        if not template_exists(tmpl):
            continue
        objects.append({"template": tmpl, "id": f"z{i}", "name": f"Zombie {i + 1}", "position": [x, 0, z],
                        "rotation": [0, (i * 73) % 360, 0],
                        "overrides": {"zombie/sm": {"_waypointNetwork": f"net_{net}_c", "_randomPatrol": i % 2 == 0}}})


def food():
    for i, (x, z) in enumerate(((-16, 12), (18, -20), (-2, -12))):
        objects.append({"id": f"food{i}", "name": "Corpse", "tag": "AI Food", "position": [x, 0.15, z],
                        "rotation": [0, i * 50, 0],
                        "components": [{"type": "MeshRenderer", "mesh": {"parts": [
                            {"shape": "box", "size": [0.5, 0.25, 1.6], "color": [0.35, 0.1, 0.08]},
                            {"shape": "sphere", "radius": 0.17, "position": [0, 0.05, 0.95], "color": [0.45, 0.3, 0.25]}]},
                            "material": "arena_corpse"},
                            {"type": "BoxCollider", "size": [0.6, 0.3, 1.9]}]})


def managers():
    objects.append({"id": "scene_manager", "name": "Game Scene Manager", "components": [
        {"type": "GameSceneManager", "_bloodParticles": "blood_fx"}],
        "children": [{"id": "blood", "name": "Blood Particles", "components": [
            {"type": "ParticleSystem", "id": "blood_fx", "looping": False, "playOnAwake": False,
             "startLifetime": 0.7, "startSpeed": 3.5, "startSpeedRandom": 0.6, "startSize": 0.07,
             "startSizeRandom": 0.5, "startColor": [0.45, 0.02, 0.02, 1], "gravityModifier": 1.2,
             "maxParticles": 600, "simulationSpace": 1, "shape": 1, "shapeRadius": 0.1,
             "colorOverLifetime": [[1, 1, 1, 1], [0.6, 0.6, 0.6, 0]], "material": "arena_blood"}]}]})
    if template_exists("audio_manager"):
        objects.append({"template": "audio_manager", "id": "audio"})
    else:
        objects.append({"id": "audio", "name": "Audio Manager", "components": [
            {"type": "AudioManager", "_mixer": "GameMixer", "_maxSounds": 16}]})
    # The fight never runs dry: bodies are replaced by newcomers far from the
    # player, the horde grows by one every five kills up to thirty, and every
    # eighth body leaves an ammunition box, which goes after a minute (blinking
    # for its last five seconds) when nobody takes it.
    objects.append({"id": "start", "name": "Arena Start", "components": [
        {"type": "ArenaStart"},
        {"type": "ArenaHorde", "id": "horde", "maxSize": 30, "growEvery": 5, "corpseSeconds": 5, "spawnClearance": 15,
         "drop": "ammo_box", "dropEvery": 8, "dropSeconds": 60, "dropBlinkSeconds": 5}]})
    # Every scene the game can start in carries the progress holder.
    objects.append({"id": "game_controller", "name": "GameController", "tag": "GameController",
                    "components": [{"type": "GameController",
                                    "weaponp": [{"Power": 0, "damage": 0} for _ in range(4)]}]})


def player():
    # The player's root is the centre of its 1.8 m capsule, so the spawn
    # point stands 0.9 m above the ground.
    objects.append({"id": "spawn", "name": "Player Spawn", "position": [0, 0.95, -6]})
    if template_exists("player"):
        objects.append({"template": "player", "id": "player", "position": [0, 0.95, -6],
                        "overrides": {"fps": {"PlayerPossition": ["spawn"]}}})
    else:
        objects.append({"id": "camera", "name": "Main Camera", "tag": "MainCamera", "position": [0, 1.7, -14],
                        "rotation": [8, 0, 0], "components": [
                            {"type": "Camera", "fieldOfView": 65, "nearClipPlane": 0.1, "farClipPlane": 120,
                             "backgroundColor": [0.02, 0.025, 0.04]},
                            {"type": "AudioListener"}]})


def rect(anchor_min, anchor_max, position=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "anchoredPosition": list(position), "sizeDelta": list(size)}


def label(oid, name, text, y, font_size, color, bold=False, width=900, height=None):
    return {"id": oid + "Object", "name": name, "layer": "UI", "components": [
        rect((0.5, 0.5), (0.5, 0.5), (0, y), (width, height or font_size * 1.6)),
        {"type": "Text", "id": oid, "text": text, "fontSize": font_size, "color": color,
         "alignment": 4, "bold": bold, "outline": True}]}


def end_screen():
    # Shown once the player has died and the game has stopped; a press of
    # fire or jump, or the button, plays the Arena again.
    button = {"id": "playAgainButton", "name": "Play Again", "layer": "UI", "components": [
        rect((0.5, 0.5), (0.5, 0.5), (0, -150), (300, 64)),
        {"type": "Image", "color": [0.55, 0.06, 0.04, 0.9]},
        {"type": "Button", "onClick": [{"target": "endScreen", "op": "PlayAgain"}]}],
        "children": [label("playAgainText", "Label", "PLAY AGAIN", 0, 28, [1, 0.95, 0.9], True, 300, 64)]}
    panel = {"id": "endPanel", "name": "Game Over Panel", "layer": "UI", "components": [
        rect((0, 0), (1, 1)), {"type": "Image", "color": [0.05, 0, 0, 0.72]}],
        "children": [
            label("endTitle", "Title", "YOU DIED", 90, 84, [0.85, 0.08, 0.05], True),
            label("endSummary", "Summary", "", 0, 34, [0.95, 0.92, 0.85]),
            label("endHint", "Hint", "", -70, 24, [0.8, 0.78, 0.7]),
            button]}
    objects.append({"id": "endScreenCanvas", "name": "Arena End Screen", "layer": "UI", "components": [
        {"type": "Canvas", "sortingOrder": 20, "referenceResolution": [1280, 720]},
        {"type": "ArenaGameOver", "id": "endScreen", "panel": "endPanel", "summary": "endSummary",
         "hint": "endHint", "horde": "horde", "restartDelay": 2}],
        "children": [panel]})


def pickups():
    for name, pos in (("ammo_box", (3, 0, -6)), ("first_aid_kit", (-3, 0, -6))):
        if template_exists(name):
            objects.append({"template": name, "id": name, "position": list(pos)})


def build():
    lighting()
    ground()
    walls()
    building("b1", (-18, 18), (12, 10), "south", 4.0, "arena_plaster")
    building("b2", (19, 18), (10, 12), "west", 5.0, "arena_brick_dark", flickering=True)
    building("b3", (17, -18), (13, 9), "north", 4.0, "arena_plaster")
    crates()
    dock_and_ramps()
    wrecks()
    lamps()
    waypoint_networks()
    food()
    managers()
    zombies()
    pickups()
    player()
    end_screen()
    return {"note": "Generated by tools/arena/make_arena.py; edit the plan there, not this file.",
            "objects": objects}


def main():
    text = json.dumps(build(), indent=1) + "\n"
    if "--check" in sys.argv:
        with open(OUT) as f:
            sys.exit(0 if f.read() == text else 1)
    with open(OUT, "w") as f:
        f.write(text)
    print(f"wrote {OUT}: {len(objects)} objects")


if __name__ == "__main__":
    main()
