#!/usr/bin/env python3
"""Writes the scripted enemies of Grave Shift from one table of numbers.

For each kind it writes the template (content/templates/enemy_<kind>.json),
its animation controller (content/anim/controllers/enemy_<kind>.json) and
its clips (content/anim/clips/enemy_<kind>_<motion>.json); also the blasts
and the enemies' sounds (content/audio/sounds/enemies.json).

The humanoid kinds share the jointed mannequin of the zombies (the clips
are the mannequin's generators with the kind's numbers), differ in size,
colour, speed, hit points, reach and attacks:
  brute   - big and slow, 420 points, three fist attacks and a shout;
  spitter - keeps its distance and spits burning bile (EnemyFireAttack);
  runner  - thin and fast, a leaping attack;
  bomber  - runs at the player with a vest of charges, beeps, blows up.
The snowman hides sunk in the snow until seen, rises, and blows up when
touched; the parasite waits under a spear trap until the trap raises it.

  make_enemies.py          write every file
  make_enemies.py --check  exit 1 when a committed file differs
"""
import json
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
CONTENT = ROOT / "content"

HUMANOIDS = {
    "brute": {
        "name": "Brute", "scale": 1.3, "skin": [0.55, 0.42, 0.36], "cloth": [0.18, 0.2, 0.3], "bulk": 1.5,
        "health": 420, "headBonus": 40, "speeds": {"near": 1.0, "far": 2.2, "run": 3.0}, "minDistance": 3,
        "agent": {"radius": 0.5, "acceleration": 6, "angularSpeed": 160}, "detect": 22, "reach": [0.55, 1.1],
        "attacks": ["Attack1", "Attack2", "Attack3"], "fist": 28, "shout": True,
        "voice": {"clip": "zombies/scream_1", "pitch": 0.6}, "hurt": {"clip": "zombies/pain_1", "pitch": 0.7},
        "clips": {"walk": {"speed": 1.8, "armsRaise": 10, "lean": 12, "stride": 20},
                  "run": {"speed": 2.6, "armsRaise": 20, "lean": 18},
                  "idle": {"arms": 20, "breath": 5}},
    },
    "spitter": {
        "name": "Spitter", "scale": 0.95, "skin": [0.52, 0.62, 0.22], "cloth": [0.3, 0.27, 0.15], "bulk": 0.95,
        "health": 120, "headBonus": 60, "speeds": {"near": 0.6, "far": 3.2, "run": 2.6}, "minDistance": 9,
        "agent": {"radius": 0.35, "acceleration": 8, "angularSpeed": 240}, "detect": 26, "reach": [6.0, 6.5],
        "attacks": ["DistanceAttack"], "fist": 0, "spit": 1, "shout": False,
        "voice": {"clip": "zombies/groan_1", "pitch": 1.4}, "hurt": {"clip": "zombies/pain_2", "pitch": 1.3},
        "clips": {"walk": {"speed": 1.0, "armsRaise": 0, "lean": 25}, "run": {"speed": 3.0, "armsRaise": 0, "lean": 30},
                  "idle": {"arms": 5, "sway": 6}},
    },
    "runner": {
        "name": "Runner", "scale": 0.9, "skin": [0.7, 0.64, 0.6], "cloth": [0.45, 0.08, 0.06], "bulk": 0.8,
        "health": 90, "headBonus": 60, "speeds": {"near": 1.6, "far": 6.0, "run": 3.0}, "minDistance": 2.5,
        "agent": {"radius": 0.3, "acceleration": 14, "angularSpeed": 360}, "detect": 28, "reach": [0.8, 1.5],
        "attacks": ["Jump", "Jump", "Attack1"], "fist": 15, "shout": True,
        "voice": {"clip": "zombies/scream_2", "pitch": 1.35}, "hurt": {"clip": "zombies/pain_3", "pitch": 1.4},
        "clips": {"walk": {"speed": 1.2, "armsRaise": 40, "lean": 15}, "run": {"speed": 5.5, "armsRaise": 10, "lean": 28},
                  "idle": {"arms": 30, "sway": 10}},
    },
    "bomber": {
        "name": "Bomber", "scale": 1.0, "skin": [0.62, 0.55, 0.5], "cloth": [0.32, 0.3, 0.18], "bulk": 1.1,
        "health": 60, "headBonus": 60, "speeds": {"near": 4.5, "far": 4.5, "run": 3.0}, "minDistance": 1,
        "agent": {"radius": 0.35, "acceleration": 10, "angularSpeed": 300}, "detect": 35, "reach": [0.6, 1.0],
        "attacks": ["Run"], "fist": 0, "shout": False, "bomber": True,
        "voice": {"clip": "zombies/groan_2", "pitch": 1.1}, "hurt": {"clip": "zombies/pain_1", "pitch": 1.1},
        "clips": {"walk": {"speed": 1.2, "armsRaise": 0, "lean": 8}, "run": {"speed": 4.5, "armsRaise": 0, "lean": 20},
                  "idle": {"arms": 10}},
    },
}

BONES = [  # name, parent, local position, mesh box size, mesh offset, skin or cloth
    ("Hips", None, [0, 0.95, 0], [0.32, 0.16, 0.2], [0, 0, 0], "cloth"),
    ("Spine", "Hips", [0, 0.1, 0], [0.3, 0.14, 0.18], [0, 0.07, 0], "cloth"),
    ("Chest", "Spine", [0, 0.15, 0], [0.34, 0.16, 0.2], [0, 0.07, 0], "cloth"),
    ("UpperChest", "Chest", [0, 0.15, 0], [0.38, 0.16, 0.22], [0, 0.07, 0], "cloth"),
    ("Neck", "UpperChest", [0, 0.15, 0], [0.1, 0.1, 0.1], [0, 0.05, 0], "skin"),
    ("Head", "Neck", [0, 0.1, 0], [0.2, 0.24, 0.22], [0, 0.12, 0.02], "skin"),
    ("LeftShoulder", "UpperChest", [-0.08, 0.1, 0], [0.1, 0.08, 0.1], [-0.04, 0, 0], "cloth"),
    ("LeftUpperArm", "LeftShoulder", [-0.12, 0, 0], [0.09, 0.28, 0.09], [0, -0.14, 0], "cloth"),
    ("LeftLowerArm", "LeftUpperArm", [0, -0.28, 0], [0.08, 0.26, 0.08], [0, -0.13, 0], "skin"),
    ("LeftHand", "LeftLowerArm", [0, -0.26, 0], [0.08, 0.12, 0.04], [0, -0.06, 0], "skin"),
    ("RightShoulder", "UpperChest", [0.08, 0.1, 0], [0.1, 0.08, 0.1], [0.04, 0, 0], "cloth"),
    ("RightUpperArm", "RightShoulder", [0.12, 0, 0], [0.09, 0.28, 0.09], [0, -0.14, 0], "cloth"),
    ("RightLowerArm", "RightUpperArm", [0, -0.28, 0], [0.08, 0.26, 0.08], [0, -0.13, 0], "skin"),
    ("RightHand", "RightLowerArm", [0, -0.26, 0], [0.08, 0.12, 0.04], [0, -0.06, 0], "skin"),
    ("LeftUpperLeg", "Hips", [-0.1, -0.05, 0], [0.13, 0.42, 0.13], [0, -0.21, 0], "cloth"),
    ("LeftLowerLeg", "LeftUpperLeg", [0, -0.42, 0], [0.11, 0.42, 0.11], [0, -0.21, 0], "cloth"),
    ("LeftFoot", "LeftLowerLeg", [0, -0.42, 0], [0.1, 0.06, 0.24], [0, -0.03, 0.05], "skin"),
    ("RightUpperLeg", "Hips", [0.1, -0.05, 0], [0.13, 0.42, 0.13], [0, -0.21, 0], "cloth"),
    ("RightLowerLeg", "RightUpperLeg", [0, -0.42, 0], [0.11, 0.42, 0.11], [0, -0.21, 0], "cloth"),
    ("RightFoot", "RightLowerLeg", [0, -0.42, 0], [0.1, 0.06, 0.24], [0, -0.03, 0.05], "skin"),
]
HIT_BOXES = {"Hips": ([0.34, 0.3, 0.22], [0, 0, 0]), "Chest": ([0.4, 0.5, 0.26], [0, 0.2, 0]),
             "Head": ([0.22, 0.26, 0.24], [0, 0.12, 0.02]),
             "LeftUpperLeg": ([0.14, 0.85, 0.14], [0, -0.42, 0]), "RightUpperLeg": ([0.14, 0.85, 0.14], [0, -0.42, 0])}
WIDE = {"Spine", "Chest", "UpperChest", "Hips", "LeftUpperArm", "RightUpperArm", "LeftLowerArm", "RightLowerArm",
        "LeftUpperLeg", "RightUpperLeg"}

TRIGGERS = ["Idle", "IdleOther", "Walk", "Run", "Attack1", "Attack2", "Attack3", "GetHit", "Jump", "Shout",
            "DistanceAttack"]
TABLE = [("Idle", "Idle", "Idle"), ("Idle Other", "IdleOther", "IdleOther"), ("Walk", "Walk", "Walk"),
         ("Run", "Run", "Run"), ("Attack1", "Attack1", "Attack1"), ("Attack2", "Attack2", "Attack2"),
         ("Attack3", "Attack3", "Attack3"), ("Get Hit", "GetHit", "GetHit"), ("Jump", "Jump", "Jump"),
         ("Shout", "Shout", "Shout"), ("Spit", "DistanceAttack", "DistanceAttack"),
         ("Die forward", "Dead", ""), ("Die backwards", "Dead", "")]
ONE_SHOTS = ["Attack1", "Attack2", "Attack3", "Get Hit", "Jump", "Shout", "Spit"]


def r3(v):
    return [round(x, 4) for x in v]


def material(color, gloss=0.08, emission=None):
    m = {"shader": "Standard", "_Color": r3(color), "_Glossiness": gloss}
    if emission:
        m["_EmissionColor"] = r3(emission)
    return m


def box_mesh(size, at):
    return {"parts": [{"shape": "box", "size": r3(size), "position": r3(at)}]}


def kinematic():
    return {"type": "Rigidbody", "isKinematic": True, "useGravity": False}


# ---------------------------------------------------------------- clips

def humanoid_clips(kind, k):
    c = k["clips"]
    clips = {
        "idle": {"generator": "mannequin_idle", "params": c["idle"]},
        "idle_other": {"generator": "mannequin_idle", "params": {"length": 3.2, "arms": c["idle"].get("arms", 8) + 15,
                                                                 "sway": 12, "breath": 6}},
        "walk": {"generator": "mannequin_walk", "params": c["walk"]},
        "run": {"generator": "mannequin_run", "params": c["run"]},
        "hit": {"generator": "mannequin_hit", "params": {"force": 30, "length": 0.5}},
        "die_forward": {"generator": "mannequin_death", "params": {"forward": True}},
        "die_backwards": {"generator": "mannequin_death", "params": {"forward": False}},
        "attack_1": {"generator": "mannequin_attack", "params": {"strike": 0.45, "hand": "right", "damageCurve": "",
                                                                 "length": 1.1 * k["scale"]}},
        "attack_2": {"generator": "mannequin_attack", "params": {"strike": 0.5, "hand": "left", "damageCurve": "",
                                                                 "length": 1.2 * k["scale"]}},
        "attack_3": {"generator": "mannequin_attack", "params": {"strike": 0.6, "hand": "both", "damageCurve": "",
                                                                 "arms": 90, "length": 1.6}},
        "shout": {"generator": "mannequin_scream", "params": {"length": 1.8, "arch": 30, "curve": ""}},
    }
    if kind == "spitter":
        # Head back, then the neck snaps forward and the bile comes out.
        clips["spit"] = {"generator": "poses", "params": {"length": 1.3, "loop": False, "poses": [
            {"at": 0, "rotation": {"Chest": [0, 0, 0], "Head": [0, 0, 0], "Neck": [0, 0, 0]}},
            {"at": 0.3, "rotation": {"Chest": [-18, 0, 0], "Head": [-30, 0, 0], "Neck": [-10, 0, 0]}},
            {"at": 0.42, "rotation": {"Chest": [22, 0, 0], "Head": [15, 0, 0], "Neck": [15, 0, 0]}},
            {"at": 0.7, "rotation": {"Chest": [18, 0, 0], "Head": [10, 0, 0], "Neck": [10, 0, 0]}},
            {"at": 1, "rotation": {"Chest": [0, 0, 0], "Head": [0, 0, 0], "Neck": [0, 0, 0]}}]}}
    if kind == "runner":
        # Crouch, leap with both arms out, land.
        clips["jump"] = {"generator": "poses", "params": {"length": 1.0, "loop": False, "poses": [
            {"at": 0, "position": {"Hips": [0, 0.95, 0]}, "rotation": {"Spine": [0, 0, 0], "LeftUpperLeg": [0, 0, 0],
             "RightUpperLeg": [0, 0, 0], "LeftLowerLeg": [0, 0, 0], "RightLowerLeg": [0, 0, 0],
             "LeftUpperArm": [0, 0, 0], "RightUpperArm": [0, 0, 0]}},
            {"at": 0.25, "position": {"Hips": [0, 0.62, 0]}, "rotation": {"Spine": [30, 0, 0],
             "LeftUpperLeg": [-70, 0, 0], "RightUpperLeg": [-70, 0, 0], "LeftLowerLeg": [100, 0, 0],
             "RightLowerLeg": [100, 0, 0], "LeftUpperArm": [40, 0, -20], "RightUpperArm": [40, 0, 20]}},
            {"at": 0.5, "position": {"Hips": [0, 1.5, 0.6]}, "rotation": {"Spine": [15, 0, 0],
             "LeftUpperLeg": [-30, 0, 0], "RightUpperLeg": [-10, 0, 0], "LeftLowerLeg": [60, 0, 0],
             "RightLowerLeg": [30, 0, 0], "LeftUpperArm": [-150, 0, -15], "RightUpperArm": [-150, 0, 15]}},
            {"at": 0.75, "position": {"Hips": [0, 0.7, 1.0]}, "rotation": {"Spine": [35, 0, 0],
             "LeftUpperLeg": [-60, 0, 0], "RightUpperLeg": [-60, 0, 0], "LeftLowerLeg": [80, 0, 0],
             "RightLowerLeg": [80, 0, 0], "LeftUpperArm": [-90, 0, 0], "RightUpperArm": [-90, 0, 0]}},
            {"at": 1, "position": {"Hips": [0, 0.95, 0]}, "rotation": {"Spine": [0, 0, 0], "LeftUpperLeg": [0, 0, 0],
             "RightUpperLeg": [0, 0, 0], "LeftLowerLeg": [0, 0, 0], "RightLowerLeg": [0, 0, 0],
             "LeftUpperArm": [0, 0, 0], "RightUpperArm": [0, 0, 0]}}]}}
    if kind == "bomber":
        # Arms held up over the vest: the warning pose of the upper layer.
        clips["lean"] = {"generator": "poses", "params": {"length": 0.6, "loop": True, "poses": [
            {"at": 0, "rotation": {"LeftUpperArm": [-160, 0, -20], "RightUpperArm": [-160, 0, 20],
                                   "LeftLowerArm": [-20, 0, 0], "RightLowerArm": [-20, 0, 0], "Head": [-15, 0, 0]}},
            {"at": 0.5, "rotation": {"LeftUpperArm": [-150, 0, -30], "RightUpperArm": [-150, 0, 30],
                                     "LeftLowerArm": [-35, 0, 0], "RightLowerArm": [-35, 0, 0], "Head": [-20, 0, 0]}}]}}
    return clips


def humanoid_controller(kind, clips):
    def clip(motion):
        return f"enemy_{kind}_{motion}"
    states = [("Idle", "idle", True), ("Idle Other", "idle_other", True), ("Walk", "walk", True), ("Run", "run", True),
              ("Attack1", "attack_1", False), ("Attack2", "attack_2", False), ("Attack3", "attack_3", False),
              ("Get Hit", "hit", False), ("Shout", "shout", False), ("Die forward", "die_forward", False),
              ("Die backwards", "die_backwards", False)]
    if "spit" in clips:
        states.append(("Spit", "spit", False))
    if "jump" in clips:
        states.append(("Jump", "jump", False))
    base = {"name": "Base Layer", "defaultState": "Idle", "states": [], "anyStateTransitions": []}
    for name, motion, _ in states:
        s = {"name": name, "clip": clip(motion)}
        if name in ONE_SHOTS:
            s["transitions"] = [{"to": "Idle", "hasExitTime": True, "exitTime": 0.95, "duration": 0.1}]
        base["states"].append(s)
    by_state = {row[0]: row[2] for row in TABLE}
    for name, _, _ in states:
        trigger = by_state.get(name, "")
        if trigger:
            base["anyStateTransitions"].append({"to": name, "conditions": [{"parameter": trigger, "mode": "if"}],
                                                "duration": 0.12, "canTransitionToSelf": False})
    layers = [base]
    if "lean" in clips:
        layers.append({"name": "Warning", "weight": 0, "mask": ["Spine", "Chest", "UpperChest", "Neck", "Head",
                       "LeftShoulder", "LeftUpperArm", "LeftLowerArm", "LeftHand", "RightShoulder", "RightUpperArm",
                       "RightLowerArm", "RightHand"], "states": [{"name": "Warning", "clip": clip("lean")}]})
    return {"parameters": [{"name": t, "type": "trigger"} for t in TRIGGERS], "layers": layers}


# ---------------------------------------------------------------- templates

def bone_objects(kind, k):
    s = k["scale"]
    skin, cloth = material(k["skin"], 0.1), material(k["cloth"], 0.05)
    objects = {}
    roots = []
    for name, parent, at, size, offset, look in BONES:
        width = k["bulk"] if name in WIDE else 1.0
        o = {"id": "bone." + name, "name": name, "position": r3([x * s for x in at]),
             "components": [{"type": "MeshRenderer",
                             "mesh": box_mesh([size[0] * s * width, size[1] * s, size[2] * s * width],
                                              [x * s for x in offset]),
                             "material": skin if look == "skin" else cloth}],
             "children": []}
        if name in HIT_BOXES:
            hs, hc = HIT_BOXES[name]
            o["tag"] = "HitedEnemy"
            o["layer"] = "AI Body Part"
            o["components"] += [
                {"type": "BoxCollider", "id": "hit." + name, "size": r3([hs[0] * s * width, hs[1] * s, hs[2] * s * width]),
                 "center": r3([x * s for x in hc])},
                kinematic(),
                {"type": "EnemyDamage", "damage": k["headBonus"] if name == "Head" else 1, "Health": "health",
                 "enemyAI": "ai"}]
        if name in ("LeftHand", "RightHand") and k["fist"] > 0:
            o["children"].append({"name": name + " Blow", "layer": "AI Trigger", "components": [
                {"type": "SphereCollider", "isTrigger": True, "radius": round(0.18 * s, 3), "center": [0, round(-0.08 * s, 3), 0]},
                kinematic(), {"type": "EnemyAttack", "Damage": k["fist"], "Enemyhealth": "health"}]})
        objects[name] = o
        if parent is None:
            roots.append(o)
        else:
            objects[parent]["children"].append(o)
    if kind == "runner":
        # Its feet land the leap.
        for foot in ("LeftFoot", "RightFoot"):
            objects[foot]["children"].append({"name": foot + " Blow", "layer": "AI Trigger", "components": [
                {"type": "SphereCollider", "isTrigger": True, "radius": 0.2}, kinematic(),
                {"type": "EnemyAttack", "Damage": k["fist"], "Enemyhealth": "health"}]})
    if kind == "bomber":
        vest = material([0.55, 0.45, 0.25], 0.2)
        objects["Chest"]["children"].append({"name": "Vest", "components": [{"type": "MeshRenderer", "mesh": {"parts": [
            {"shape": "box", "size": [0.42, 0.34, 0.28], "position": [0, 0.14, 0]},
            {"shape": "cylinder", "radius": 0.05, "height": 0.3, "position": [-0.12, 0.14, 0.15]},
            {"shape": "cylinder", "radius": 0.05, "height": 0.3, "position": [0, 0.14, 0.15]},
            {"shape": "cylinder", "radius": 0.05, "height": 0.3, "position": [0.12, 0.14, 0.15]}]}, "material": vest}]})
        objects["Chest"]["children"].append({"name": "Beacon", "position": [0, 0.34, 0.16], "components": [
            {"type": "MeshRenderer", "mesh": {"parts": [{"shape": "sphere", "radius": 0.035, "position": [0, 0, 0]}]},
             "material": material([1, 0.1, 0.05], 0.5, [3, 0.2, 0.1])},
            {"type": "Light", "lightType": 2, "color": [1, 0.15, 0.1], "intensity": 1.5, "range": 3}]})
    # The health bar over the head, shown near the camera.
    bar_height = round(1.95 * s, 3)
    return roots, bar_height


def spit_mouth(k):
    """The spitter's bile leaves at mouth height straight ahead (it faces the player as it spits)."""
    if "spit" not in k:
        return []
    return [{"name": "Mouth", "position": [0, round(1.55 * k["scale"], 3), 0.3], "components": [
        {"type": "ParticleSystem", "id": "spit", "duration": 0.3, "looping": False, "playOnAwake": False,
         "startLifetime": 1.2, "startSpeed": 16, "startSpeedRandom": 0.1, "startSize": 0.16, "startSizeRandom": 0.4,
         "startColor": [0.6, 0.85, 0.1, 1], "gravityModifier": 0.15, "maxParticles": 40, "emissionRate": 30,
         "simulationSpace": 1, "shape": 0, "shapeAngle": 2, "shapeRadius": 0.03,
         "colorOverLifetime": [[1, 1, 0.6, 1], [0.5, 0.7, 0.1, 0.6]], "sizeOverLifetime": 1.5,
         "collision": True, "collidesWith": ["Default", "Player"], "bounce": 0, "lifetimeLoss": 1,
         "sendCollisionMessages": True},
        {"type": "EnemyFireAttack", "Damage": k["spit"]}]}]


def humanoid_template(kind, k):
    bones, bar_height = bone_objects(kind, k)
    hit_ids = ["hit." + b for b in HIT_BOXES]
    sp = k["speeds"]
    sound_rows = [{"animationName": "Shout", "percentStart": 0.1, "audioForAnimation": "voice"},
                  {"animationName": "Get Hit", "percentStart": 0.0, "audioForAnimation": "hurt"},
                  {"animationName": "Attack1", "percentStart": 0.3, "audioForAnimation": "grunt"},
                  {"animationName": "Attack2", "percentStart": 0.3, "audioForAnimation": "grunt"},
                  {"animationName": "Attack3", "percentStart": 0.4, "audioForAnimation": "grunt"},
                  {"animationName": "Die forward", "percentStart": 0.05, "audioForAnimation": "hurt"},
                  {"animationName": "Die backwards", "percentStart": 0.05, "audioForAnimation": "hurt"}]
    if kind == "spitter":
        sound_rows.append({"animationName": "Spit", "percentStart": 0.38, "audioForAnimation": "grunt"})
    if kind == "runner":
        sound_rows.append({"animationName": "Jump", "percentStart": 0.15, "audioForAnimation": "voice"})
    block = [a for a in ["Attack1", "Attack2", "Attack3", "Shout", "Get Hit", "Spit", "Jump"]
             if a != "Jump" or kind == "runner"]
    if kind == "runner":
        block = [a for a in block if a != "Jump"]  # the leap carries it on
    comps = [
        kinematic(),
        {"type": "SphereCollider", "id": "detection", "isTrigger": True, "radius": k["detect"], "center": [0, 1, 0]},
        {"type": "NavMeshAgent", "id": "agent", "speed": sp["near"], "angularSpeed": k["agent"]["angularSpeed"],
         "acceleration": k["agent"]["acceleration"], "radius": k["agent"]["radius"], "height": round(1.8 * k["scale"], 3),
         "stoppingDistance": 0.6 if k["fist"] > 0 else 1.0},
        {"type": "Animator", "id": "animator", "controller": f"enemy_{kind}", "applyRootMotion": False},
        {"type": "SoundPlayer", "id": "voice", "clip": k["voice"]["clip"], "pitch": k["voice"]["pitch"], "spatialBlend": 1,
         "minDistance": 3, "maxDistance": 50, "output": "GameMixer/Zombies"},
        {"type": "SoundPlayer", "id": "hurt", "clip": k["hurt"]["clip"], "pitch": k["hurt"]["pitch"], "spatialBlend": 1,
         "minDistance": 2, "maxDistance": 35, "output": "GameMixer/Zombies"},
        {"type": "SoundPlayer", "id": "grunt", "clip": "zombies/attack_1", "pitch": k["voice"]["pitch"], "spatialBlend": 1,
         "minDistance": 2, "maxDistance": 30, "output": "GameMixer/Zombies"},
        {"type": "EnemyBehaviorControl", "id": "behaviour", "animator": "animator",
         "behList": [{"animationName": a, "Behavior": b, "triggerName": t} for a, b, t in TABLE]},
        {"type": "EnemyAI", "id": "ai", "navAgent": "agent", "enemyBehContrl": "behaviour", "attackDetection": "reach",
         "enmHealth": "health", "speedRun": sp["run"], "minDistance": k["minDistance"], "nearSpeed": sp["near"],
         "farSpeed": sp["far"], "maxSpeed": sp["near"], "AnimationIdle": "Idle", "AnimationIdleOther": "Idle Other",
         "attackList": k["attacks"], "AnimationBlock": block},
        {"type": "EnemyAnimationControl", "enemyBehContr": "behaviour"},
        {"type": "EnemyHealth", "id": "health", "health": k["health"], "colliderList": hit_ids + ["detection", "reachZone"],
         "bodyLifetime": 8},
        {"type": "EnemyPlaySound", "animator": "animator", "animList": sound_rows},
        {"type": "EnemyVisible", "HealthBar": "bar"},
        {"type": "EnemyDeath", "enabled": False, "anim": "animator"},
    ]
    if kind == "spitter":
        comps.append({"type": "EnemyPlayPartEffect", "animator": "animator", "EnmHealth": "health", "animList": [
            {"animationName": "Spit", "percentStart": 0.4, "percentStop": 0.62, "partSys": "spit"}]})
    if k.get("bomber"):
        comps.append({"type": "Suicide", "anim": "animator", "health": "health", "warning": "beeper",
                      "explosion": "enemy_blast"})
        comps.append({"type": "SoundPlayer", "id": "beeper", "clip": "enemies/beep", "loop": True, "spatialBlend": 1,
                      "minDistance": 3, "maxDistance": 40, "output": "GameMixer/Zombies"})
    reach_r, reach_z = k["reach"]
    children = bones + spit_mouth(k) + [
        {"id": "reachObject", "name": "Reach", "layer": "AI Trigger", "position": [0, 1, round(reach_z * 0.6, 3)],
         "components": [{"type": "SphereCollider", "id": "reachZone", "isTrigger": True, "radius": reach_r}, kinematic(),
                        {"type": "EnemyAttackDetection", "id": "reach"}]},
        {"id": "bar", "name": "Health Bar", "position": [0, bar_height, 0], "components": [
            {"type": "MeshRenderer", "castShadows": False,
             "mesh": {"parts": [{"shape": "box", "size": [0.6, 0.07, 0.07], "position": [0, 0, 0]}]},
             "material": material([0.8, 0.05, 0.05], 0.3, [1.2, 0.05, 0.05])}]},
    ]
    return {"object": {"id": "enemy", "name": k["name"], "layer": "AI Entity",
                       "note": f"The {k['name'].lower()}: written by tools/enemies/make_enemies.py.",
                       "components": comps, "children": children}}


def blast_template(name, title, damage, radius):
    return {"object": {"id": "blast", "name": title,
                       "note": "A blown-up enemy's blast: it hurts the player within its radius once, pushes loose bodies, "
                               "flashes and booms, and goes when its effects are over.",
                       "components": [
                           {"type": "EnemyBlast", "radius": radius, "damage": damage, "force": 500},
                           {"type": "Light", "lightType": 2, "color": [1, 0.7, 0.35], "intensity": 8, "range": 16},
                           {"type": "ExplosionFlash", "timeLife": 0.35},
                           {"type": "EffectLifetime", "maxLifetime": 8},
                           {"type": "SoundPlayer", "id": "boom", "clip": "impacts/explosion_1", "playOnAwake": True,
                            "spatialBlend": 1, "minDistance": 4, "maxDistance": 90, "priority": 220,
                            "output": "GameMixer/Weapons"}],
                       "children": [
                           {"name": "Fire", "components": [{"type": "ParticleSystem", "duration": 0.6, "looping": False,
                            "playOnAwake": True, "startLifetime": 0.6, "startLifetimeRandom": 0.4, "startSpeed": 8,
                            "startSpeedRandom": 0.5, "startSize": 1.0, "startSizeRandom": 0.4,
                            "startColor": [1, 0.6, 0.2, 1], "gravityModifier": -0.1, "drag": 2, "maxParticles": 90,
                            "bursts": [{"time": 0, "count": 70}], "simulationSpace": 1, "shape": 1, "shapeRadius": 0.4,
                            "colorOverLifetime": [[1, 0.85, 0.4, 1], [0.4, 0.1, 0.02, 0]], "sizeOverLifetime": 1.6}]},
                           {"name": "Debris", "components": [{"type": "ParticleSystem", "duration": 1.5, "looping": False,
                            "playOnAwake": True, "startLifetime": 2.5, "startLifetimeRandom": 0.4, "startSpeed": 2,
                            "startSpeedRandom": 0.6, "startSize": 1.5, "startSizeRandom": 0.5,
                            "startColor": [0.85, 0.88, 0.92, 0.8] if "Snow" in title else [0.2, 0.19, 0.18, 0.8],
                            "gravityModifier": -0.05, "drag": 1, "maxParticles": 60, "bursts": [{"time": 0.05, "count": 40}],
                            "simulationSpace": 1, "shape": 2, "shapeRadius": 0.6,
                            "colorOverLifetime": [[0.5, 0.5, 0.5, 0.8], [0.3, 0.3, 0.3, 0]], "sizeOverLifetime": 2.5}]}]}}


def snowman():
    snow = material([0.92, 0.94, 0.98], 0.3)
    coal = material([0.05, 0.05, 0.05], 0.1)
    carrot = material([0.95, 0.45, 0.1], 0.2)
    body = {"id": "body", "name": "Body", "tag": "HitedEnemy", "layer": "AI Body Part", "components": [
        {"type": "MeshRenderer", "mesh": {"parts": [
            {"shape": "sphere", "radius": 0.55, "position": [0, 0.5, 0]},
            {"shape": "sphere", "radius": 0.4, "position": [0, 1.25, 0]},
            {"shape": "sphere", "radius": 0.28, "position": [0, 1.82, 0]}]}, "material": snow},
        {"type": "BoxCollider", "id": "hitBox", "size": [1.0, 2.1, 1.0], "center": [0, 1.05, 0]},
        kinematic(),
        {"type": "EnemyDamage", "damage": 1, "Health": "health"}],
        "children": [
            {"name": "Face", "components": [{"type": "MeshRenderer", "mesh": {"parts": [
                {"shape": "sphere", "radius": 0.05, "position": [-0.1, 1.9, 0.24]},
                {"shape": "sphere", "radius": 0.05, "position": [0.1, 1.9, 0.24]},
                {"shape": "sphere", "radius": 0.045, "position": [0, 1.3, 0.38]},
                {"shape": "sphere", "radius": 0.045, "position": [0, 1.15, 0.39]}]}, "material": coal}]},
            {"name": "Nose", "components": [{"type": "MeshRenderer", "mesh": {"parts": [
                {"shape": "box", "size": [0.06, 0.06, 0.26], "position": [0, 1.8, 0.36]}]}, "material": carrot}]},
            {"name": "Eyes Glow", "position": [0, 1.9, 0.3], "components": [
                {"type": "Light", "lightType": 2, "color": [0.3, 0.6, 1], "intensity": 1.2, "range": 4}]}]}
    return {"object": {"id": "snowman", "name": "Snowman", "layer": "AI Entity",
                       "note": "The snowman: sunk in the ground until the player sees it within its distance, then "
                               "risen; touched by the player it blows up. Written by tools/enemies/make_enemies.py.",
                       "components": [
                           kinematic(),
                           {"type": "SphereCollider", "id": "touch", "isTrigger": True, "radius": 1.3, "center": [0, 1, 0]},
                           {"type": "Animator", "id": "animator", "controller": "enemy_snowman", "applyRootMotion": False},
                           {"type": "EnemyHealth", "id": "health", "health": 80, "colliderList": ["hitBox"],
                            "bodyLifetime": 0},
                           {"type": "snowman", "seeDistance": 40, "exploderObj": "enemy_snowman_blast",
                            "anim": "animator", "PlayerTag": "Player", "health": "health"},
                           {"type": "SoundPlayer", "id": "rise", "clip": "enemies/rumble", "spatialBlend": 1,
                            "minDistance": 3, "maxDistance": 40, "output": "GameMixer/Zombies"},
                           {"type": "EnemyPlaySound", "animator": "animator", "animList": [
                               {"animationName": "Rise", "percentStart": 0.0, "audioForAnimation": "rise"}]}],
                       "children": [body]}}


def snowman_clips():
    return {
        "hidden": {"generator": "poses", "params": {"length": 1, "loop": True, "poses": [
            {"at": 0, "position": {"Body": [0, -1.95, 0]}}]}},
        "rise": {"generator": "poses", "params": {"length": 1.2, "loop": False, "poses": [
            {"at": 0, "position": {"Body": [0, -1.95, 0]}, "rotation": {"Body": [0, 0, 0]}},
            {"at": 0.7, "position": {"Body": [0, 0.1, 0]}, "rotation": {"Body": [0, 0, 6]}},
            {"at": 1, "position": {"Body": [0, 0, 0]}, "rotation": {"Body": [0, 0, 0]}}]}},
        "idle": {"generator": "poses", "params": {"length": 2.0, "loop": True, "poses": [
            {"at": 0, "position": {"Body": [0, 0, 0]}, "rotation": {"Body": [0, 0, -3]}},
            {"at": 0.5, "position": {"Body": [0, 0.03, 0]}, "rotation": {"Body": [0, 0, 3]}}]}},
    }


def snowman_controller():
    return {"parameters": [{"name": "hidden", "type": "bool", "default": True}], "layers": [
        {"name": "Base Layer", "defaultState": "Hidden", "states": [
            {"name": "Hidden", "clip": "enemy_snowman_hidden", "transitions": [
                {"to": "Rise", "conditions": [{"parameter": "hidden", "mode": "ifNot"}], "duration": 0}]},
            {"name": "Rise", "clip": "enemy_snowman_rise", "transitions": [
                {"to": "Idle", "hasExitTime": True, "exitTime": 1.0, "duration": 0.1},
                {"to": "Hidden", "conditions": [{"parameter": "hidden", "mode": "if"}], "duration": 0.6}]},
            {"name": "Idle", "clip": "enemy_snowman_idle", "transitions": [
                {"to": "Hidden", "conditions": [{"parameter": "hidden", "mode": "if"}], "duration": 0.8}]}]}]}


def parasite():
    flesh = material([0.5, 0.12, 0.18], 0.5)
    return {"object": {"id": "parasite", "name": "Parasite",
                       "note": "The parasite of a spear trap: it waits below the ground until the trap sets show on "
                               "its ShowParazite, then rises to Top; it bites a player that touches it. Written by "
                               "tools/enemies/make_enemies.py.",
                       "components": [{"type": "ShowParazite", "id": "rise", "objParazite": "bodyObject",
                                       "stepY": 2.5, "EndPosition": "topObject"},
                                      {"type": "EnemyHealth", "id": "health", "health": 50, "colliderList": ["hitBox", "bite"],
                                       "bodyLifetime": 3}],
                       "children": [
                           {"id": "topObject", "name": "Top", "position": [0, 0, 0], "components": []},
                           {"id": "bodyObject", "name": "Parasite Body", "tag": "HitedEnemy", "layer": "AI Body Part",
                            "position": [0, -2.2, 0], "components": [
                                {"type": "MeshRenderer", "mesh": {"parts": [
                                    {"shape": "capsule", "radius": 0.22, "height": 1.6, "position": [0, 0.8, 0]},
                                    {"shape": "sphere", "radius": 0.3, "position": [0, 1.65, 0.05]},
                                    {"shape": "box", "size": [0.5, 0.05, 0.05], "position": [0, 1.55, 0.3]}]},
                                 "material": flesh},
                                {"type": "BoxCollider", "id": "hitBox", "size": [0.6, 2.0, 0.6], "center": [0, 1, 0]},
                                {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                                {"type": "EnemyDamage", "damage": 1, "Health": "health"},
                                {"type": "SphereCollider", "id": "bite", "isTrigger": True, "radius": 0.7,
                                 "center": [0, 1.5, 0.2]},
                                {"type": "EnemyAttack", "Damage": 15, "Enemyhealth": "health"}]}]}}


SOUNDS = {
    "comment": "The scripted enemies' own sounds: the bomber's warning beep and the snowman's rumble as it rises.",
    "sounds": {
        "beep": {"length": 0.5, "loop": True, "seed": 901, "peak": 0.6, "layers": [
            {"source": {"type": "tone", "pitch": [[0, 1900], [0.08, 1900]]},
             "envelope": {"points": [[0, 0], [0.005, 1], [0.08, 1], [0.09, 0], [0.5, 0]]}}]},
        "rumble": {"length": 1.4, "seed": 902, "peak": 0.8, "layers": [
            {"source": {"type": "noise", "color": "brown"}, "envelope": {"points": [[0, 0], [0.2, 1], [1.0, 0.8], [1.4, 0]]},
             "filters": [{"type": "lowpass", "cutoff": 300}]}]},
    },
}


LINEUP = ["brute", "spitter", "runner", "bomber", "snowman", "parasite"]
LINEUP_GAP = 50  # metres between two kinds, beyond one another's reach


def lineup():
    """A yard at night with every kind in a row, each with a place to look at it from (View_<kind>):
    the screenshots of the enemies are taken there (docs/enemy-<kind>.png)."""
    width = LINEUP_GAP * len(LINEUP)
    objects = [
        {"id": "lighting", "name": "Night", "components": [{"type": "SceneLighting", "ambientSkyColor": [0.16, 0.18, 0.3],
         "ambientGroundColor": [0.05, 0.05, 0.06], "ambientIntensity": 1.0, "fog": True, "fogMode": 2,
         "fogColor": [0.04, 0.05, 0.08], "fogDensity": 0.02}]},
        {"id": "moon", "name": "Moonlight", "rotation": [40, -35, 0], "components": [
            {"type": "Light", "lightType": 1, "color": [0.55, 0.62, 0.85], "intensity": 0.5, "shadows": True}]},
        {"id": "ground", "name": "Yard", "position": [0, -0.2, 0], "components": [
            {"type": "MeshRenderer", "mesh": {"shape": "box", "size": [width, 0.4, 40]}, "material": "arena_asphalt"},
            {"type": "BoxCollider", "size": [width, 0.4, 40]}]},
        {"id": "backWall", "name": "Yard Wall", "position": [0, 2, 12], "components": [
            {"type": "MeshRenderer", "mesh": {"shape": "box", "size": [width, 4, 0.6]}, "material": "arena_brick"},
            {"type": "BoxCollider", "size": [width, 4, 0.6]}]},
        {"id": "navigation", "name": "Navigation", "components": [{"type": "NavMeshSurface", "agentRadius": 0.5,
         "agentHeight": 2.0, "agentMaxClimb": 0.4, "agentMaxSlope": 45, "cellSize": 0.3, "cellHeight": 0.1,
         "tileSize": 128, "minRegionArea": 4}]},
        {"id": "sceneManager", "name": "Game Scene Manager", "components": [{"type": "GameSceneManager"}]},
        {"id": "audio", "name": "Audio Manager", "components": [{"type": "AudioManager", "_mixer": "GameMixer",
                                                                  "_maxSounds": 16}]},
    ]
    for i, kind in enumerate(LINEUP):
        x = (i - (len(LINEUP) - 1) / 2) * LINEUP_GAP
        enemy = {"template": f"enemy_{kind}", "id": kind, "position": [x, 0, 0], "rotation": [0, 180, 0]}
        if kind == "parasite":
            enemy["overrides"] = {"rise": {"show": True}}
        objects.append(enemy)
        objects.append({"id": "view_" + kind, "name": "View_" + kind.capitalize(), "position": [x + 1.2, 0, -5]})
        objects.append({"template": "town_street_lamp", "id": "lamp_" + kind, "position": [x - 3, 0, 2],
                        "rotation": [0, 90, 0]})
    objects.append({"template": "player", "id": "player", "position": [-LINEUP_GAP * 2.5 + 1.2, 0.95, -5],
                    "overrides": {"fps": {"PlayerPossition": ["view_" + LINEUP[0]]}}})
    return {"note": "Every kind of scripted enemy in a row, for their pictures: written by tools/enemies/make_enemies.py.",
            "objects": objects}


def outputs():
    files = {}
    for kind, k in HUMANOIDS.items():
        clips = humanoid_clips(kind, k)
        for motion, c in clips.items():
            files[f"anim/clips/enemy_{kind}_{motion}.json"] = c
        files[f"anim/controllers/enemy_{kind}.json"] = humanoid_controller(kind, clips)
        files[f"templates/enemy_{kind}.json"] = humanoid_template(kind, k)
    for motion, c in snowman_clips().items():
        files[f"anim/clips/enemy_snowman_{motion}.json"] = c
    files["anim/controllers/enemy_snowman.json"] = snowman_controller()
    files["templates/enemy_snowman.json"] = snowman()
    files["templates/enemy_parasite.json"] = parasite()
    files["templates/enemy_blast.json"] = blast_template("enemy_blast", "Bomber Blast", 100, 6)
    files["templates/enemy_snowman_blast.json"] = blast_template("enemy_snowman_blast", "Snowman Blast", 45, 5)
    files["audio/sounds/enemies.json"] = SOUNDS
    files["scenes/enemy_lineup.json"] = lineup()
    return {path: json.dumps(data, indent=1) + "\n" for path, data in files.items()}


def main(argv):
    check = "--check" in argv[1:]
    stale = []
    for path, text in outputs().items():
        target = CONTENT / path
        if check:
            if not target.exists() or target.read_text() != text:
                stale.append(path)
        else:
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_text(text)
    if stale:
        print("make_enemies.py: differs from what the table makes (run tools/enemies/make_enemies.py): "
              + ", ".join(sorted(stale)), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
