#!/usr/bin/env python3
"""Writes the player's weapon hands: content/templates/hands_<weapon>.json
and their animation controllers content/weapons/controllers/hands_<weapon>.json,
all from the one table of per-weapon numbers below (WEAPONS). Every hands
object has the same shape — the arms, the weapon model with its muzzle,
the magazine, a shot and a reload sound — and the same behaviour table;
what makes each weapon its own is in its row: the shot cycle, the firing
point in it, damage, spread, reach, ammunition, the reload, the muzzle
flash and the sounds.

Run this after changing the table and commit the result with it. Nothing in
the build runs it.

Usage: tools/weapons/make_hands.py [--check]
  --check  exits 1 when a committed file differs from what the table makes.
"""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TEMPLATES = os.path.join(ROOT, "content", "templates")
CONTROLLERS = os.path.join(ROOT, "content", "weapons", "controllers")

LAYER = "Weapon"  # render layer 8, drawn by the weapon camera only
MATERIAL = {"shader": "Standard", "_Color": [1, 1, 1], "_Glossiness": 0.35}
SLEEVE = [0.16, 0.18, 0.14]
SKIN = [0.86, 0.68, 0.55]
STEEL = [0.22, 0.22, 0.24]
BLACK = [0.1, 0.1, 0.11]
WOOD = [0.42, 0.26, 0.14]


# ---------------------------------------------------------------- mesh parts

def box(position, color, size, rotation=None):
    p = {"shape": "box", "position": position, "color": color, "size": size}
    if rotation:
        p["rotation"] = rotation
    return p


def cylinder(position, color, radius, height, rotation=None):
    p = {"shape": "cylinder", "position": position, "color": color, "radius": radius, "height": height}
    if rotation:
        p["rotation"] = rotation
    return p


def sphere(position, color, radius):
    return {"shape": "sphere", "position": position, "color": color, "radius": radius}


def capsule(position, color, radius, height, rotation):
    return {"shape": "capsule", "position": position, "color": color, "radius": radius, "height": height,
            "rotation": rotation}


def renderer(parts):
    return {"type": "MeshRenderer", "mesh": {"parts": parts}, "material": dict(MATERIAL), "castShadows": False}


ALONG = [90, 0, 0]  # a cylinder or capsule lying along the barrel (+z)


# ---------------------------------------------------------------- the table
#
# Per weapon (units: seconds, metres, degrees; fractions are of one cycle):
#   name, file, note      the hands object's name (ChangingGun's animationName), its file, what it is
#   position              the hands object under the camera
#   ammo                  WeaponAmmo: Magazine (spare), maximalBullet (one reload adds),
#                         maximalBulletGun (capacity), bulletCount (loaded), OneBullet, Unlimited
#   cycle                 shot clip: length (s, the time between shots), recoil (m), kick (deg), loop
#                         (a looping shot state fires once per cycle while "fire" keeps it going)
#   fireAt, secondAt      percentStart / percentStartSecond of the shot cycle [0..1]
#   draw, reload, putAway clip lengths (s)
#   gun                   GunControlSystem: gunDamage, rangeshot (m), radius (m of spread at
#                         the fan's circle), timeFlash (s of muzzle light)
#   reloadSound           PlayerPlaySound: percentAnimation [0..1], timeWait (s)
#   chargingLimit         the reload stops at a full gun (one shell per reload)
#   muzzle                muzzle point (m along the weapon), flash startSize (m), burst count,
#                         light intensity
#   model, magazine       the weapon's parts and the magazine's size
#   shot, reloadClip      sound clips with shot volume and pitch

PISTOL = {
    "file": "hands_gun", "name": "HandsGun", "kind": "pistol",
    "note": "The pistol: one aimed shot per click, 12 rounds, 34 damage.",
    "position": [0.16, -0.2, 0.32],
    "ammo": {"Magazine": 4, "maximalBullet": 12, "maximalBulletGun": 12, "bulletCount": 12},
    "cycle": {"length": 0.28, "recoil": 0.05, "kick": 9, "loop": False},
    "fireAt": 0.1, "secondAt": 0.5,
    "draw": 0.5, "reload": 1.6, "putAway": 0.4,
    "gun": {"gunDamage": 34, "rangeshot": 60, "radius": 0.01, "timeFlash": 0.06},
    "reloadSound": {"percentAnimation": 0.75, "timeWait": 0.16},
    "chargingLimit": False,
    "muzzle": {"at": [0, 0.02, 0.2], "size": 0.12, "count": 6, "light": 2.5},
    "model": [box([0, 0.02, 0.08], STEEL, [0.035, 0.035, 0.2]),
              cylinder([0, 0.025, 0.19], BLACK, 0.008, 0.03, ALONG),
              box([0, -0.04, 0.0], BLACK, [0.03, 0.1, 0.045], [-12, 0, 0]),
              box([0, -0.005, 0.05], BLACK, [0.008, 0.025, 0.03])],
    "magazine": [0.025, 0.09, 0.04],
    "shot": {"clip": "weapons/pistol_shot_1", "volume": 0.9, "pitch": 1.0},
    "reloadClip": "reloads/pistol_reload",
}

SHOTGUN = {
    "file": "hands_shootgun", "name": "HandsShootgun", "kind": "pump shotgun",
    "note": "The pump shotgun: one heavy blast (80 damage, a wide spread, 20 m reach) and a 0.9 s pump "
            "between shots; six shells, each press of \"reload\" pushes one more in (0.55 s) until the gun is full.",
    "position": [0.15, -0.24, 0.28],
    "ammo": {"Magazine": 24, "maximalBullet": 1, "maximalBulletGun": 6, "bulletCount": 6, "OneBullet": True},
    "cycle": {"length": 0.9, "recoil": 0.09, "kick": 16, "loop": False},
    "fireAt": 0.05, "secondAt": 0.5,
    "draw": 0.7, "reload": 0.55, "putAway": 0.5,
    "gun": {"gunDamage": 80, "rangeshot": 20, "radius": 0.08, "timeFlash": 0.06},
    "reloadSound": {"percentAnimation": 0.75, "timeWait": 0.055},
    "chargingLimit": True,
    "shellEjector": "ParticleSystemShootGun",
    "muzzle": {"at": [0, 0.02, 0.62], "size": 0.3, "count": 14, "light": 5.0},
    "model": [cylinder([0, 0.03, 0.3], BLACK, 0.016, 0.62, ALONG),
              cylinder([0, 0.0, 0.28], BLACK, 0.013, 0.5, ALONG),
              box([0, -0.005, 0.22], WOOD, [0.05, 0.045, 0.16]),
              box([0, 0.01, -0.02], STEEL, [0.05, 0.06, 0.18]),
              box([0, -0.03, -0.22], WOOD, [0.045, 0.08, 0.26], [8, 0, 0])],
    "magazine": [0.02, 0.02, 0.06],
    "shot": {"clip": "weapons/shotgun_shot_1", "volume": 1.0, "pitch": 0.85},
    "reloadClip": "reloads/shotgun_reload",
}

SMG = {
    "file": "hands_tommygun", "name": "HandsTommyGun", "kind": "submachine gun",
    "note": "The submachine gun: a short 0.08 s shot cycle, so it fires as fast as \"fire\" is clicked "
            "(up to 12 shots a second), 30 rounds, 20 damage, a wide spread.",
    "position": [0.15, -0.22, 0.3],
    "ammo": {"Magazine": 4, "maximalBullet": 30, "maximalBulletGun": 30, "bulletCount": 30},
    "cycle": {"length": 0.08, "recoil": 0.025, "kick": 3, "loop": True},
    "fireAt": 0.2, "secondAt": 0.5,
    "draw": 0.7, "reload": 2.2, "putAway": 0.5,
    "gun": {"gunDamage": 20, "rangeshot": 45, "radius": 0.035, "timeFlash": 0.06},
    "reloadSound": {"percentAnimation": 0.75, "timeWait": 0.22},
    "chargingLimit": False,
    "muzzle": {"at": [0, 0.02, 0.42], "size": 0.16, "count": 8, "light": 3.0},
    "model": [box([0, 0.02, 0.12], STEEL, [0.05, 0.06, 0.3]),
              cylinder([0, 0.03, 0.36], BLACK, 0.012, 0.14, ALONG),
              box([0, -0.01, -0.14], WOOD, [0.04, 0.07, 0.22]),
              box([0, -0.05, 0.02], WOOD, [0.035, 0.09, 0.04], [-15, 0, 0]),
              box([0, -0.03, 0.24], WOOD, [0.04, 0.06, 0.05])],
    "magazine": [0.03, 0.16, 0.05],
    "shot": {"clip": "weapons/rifle_shot_1", "volume": 0.75, "pitch": 1.25},
    "reloadClip": "reloads/rifle_reload",
}

RIFLE = {
    "file": "hands_fnscar", "name": "HandsFNScar", "kind": "assault rifle",
    "note": "The assault rifle: a 0.12 s shot cycle (up to 8 shots a second), 30 damage, a tight spread "
            "and 80 m reach; 30 rounds, a slow 2.6 s reload.",
    "position": [0.15, -0.23, 0.28],
    "ammo": {"Magazine": 3, "maximalBullet": 30, "maximalBulletGun": 30, "bulletCount": 30},
    "cycle": {"length": 0.12, "recoil": 0.035, "kick": 4, "loop": True},
    "fireAt": 0.2, "secondAt": 0.5,
    "draw": 0.8, "reload": 2.6, "putAway": 0.5,
    "gun": {"gunDamage": 30, "rangeshot": 80, "radius": 0.015, "timeFlash": 0.06},
    "reloadSound": {"percentAnimation": 0.75, "timeWait": 0.26},
    "chargingLimit": False,
    "muzzle": {"at": [0, 0.02, 0.55], "size": 0.18, "count": 8, "light": 3.5},
    "model": [box([0, 0.03, 0.12], STEEL, [0.055, 0.07, 0.36]),
              box([0, 0.075, 0.1], BLACK, [0.02, 0.025, 0.2]),
              cylinder([0, 0.03, 0.42], BLACK, 0.011, 0.24, ALONG),
              box([0, -0.005, -0.17], BLACK, [0.045, 0.08, 0.2]),
              box([0, -0.05, 0.0], BLACK, [0.035, 0.09, 0.04], [-15, 0, 0])],
    "magazine": [0.035, 0.14, 0.07],
    "shot": {"clip": "weapons/rifle_shot_2", "volume": 0.95, "pitch": 0.95},
    "reloadClip": "reloads/rifle_reload",
}

HAND_GRENADE = {
    "file": "hands_grenade", "name": "HandsGrenade", "kind": "hand grenade",
    "note": "The hand grenade: a 0.9 s throw that releases the grenade halfway (about 6.5 m/s forward, "
            "landing some 5 m ahead); it bursts after its 4 s fuse. Three in hand; ammunition boxes put "
            "five more into the hand.",
    "position": [0.2, -0.22, 0.3],
    "ammo": {"Magazine": 0, "maximalBullet": 0, "maximalBulletGun": 0, "bulletCount": 3},
    "cycle": {"length": 0.9, "recoil": 0.0, "kick": 25, "loop": False},
    "fireAt": 0.3, "secondAt": 0.5,
    "draw": 0.5, "reload": 0.5, "putAway": 0.4,
    "thrower": {"type": "ParticleSystemGrenadeHand", "Grenade": "hands_grenade_thrown",
                "newPositionEndGun": "throwPoint", "deltaForce": 2.6},
    "inHand": {"percentHide": 0.5, "percentShow": 0.95},
    "chargingLimit": False,
    "throwPoint": {"position": [-0.1, 0.15, 0.6], "rotation": [-12, 0, 0]},
    "model": [sphere([0, 0, 0.05], [0.2, 0.26, 0.16], 0.035),
              cylinder([0, 0.04, 0.05], STEEL, 0.012, 0.025)],
    "magazine": [0.001, 0.001, 0.001],
    "shot": {"clip": "weapons/grenade_throw", "volume": 0.9, "pitch": 1.0},
    "reloadClip": "weapons/grenade_pin",
}

WEAPONS = [PISTOL, SHOTGUN, SMG, RIFLE, HAND_GRENADE]


# ---------------------------------------------------------------- hands template

STATES = ["Idle", "Walk", "Run", "Shot", "Recharge", "Aiming", "AimingShot", "AimingWalk", "Hide", "IdleOther"]
BEHAVIOUR = {"Idle": 1, "Walk": 2, "Run": 3, "Shot": 4, "Recharge": 5, "Aiming": 6, "AimingShot": 7,
             "AimingWalk": 8, "Get": 9, "Hide": 10, "IdleOther": 11}


def behaviour_table(w):
    """The eleven rows of PlayerBehaviorControl.Triggers; the draw (Get) counts
    as idle, so the listener holds the draw for its whole waiting time."""
    rows = []
    for state in STATES:
        row = {"TriggerName": state, "AnimationName": "BaseLayer." + state, "Behavior": BEHAVIOUR[state]}
        if state in ("Shot", "AimingShot"):
            row["enableAmmo"] = True
        if state == "Recharge":
            row["chargingLimit"] = w["chargingLimit"]
        rows.append(row)
    rows.append({"TriggerName": "Idle", "AnimationName": "BaseLayer.Get", "Behavior": BEHAVIOUR["Idle"]})
    return rows


def fire_entries(w, audio="shotPlayer"):
    return [{"animationName": "BaseLayer." + s, "percentStart": w["fireAt"], "percentStartSecond": w["secondAt"],
             "audioForAnimation": audio} for s in ("Shot", "AimingShot")]


def muzzle_children(w):
    m = w["muzzle"]
    flash = {"type": "ParticleSystem", "id": "muzzle", "duration": 0.1, "looping": False, "playOnAwake": False,
             "startLifetime": 0.06, "startLifetimeRandom": 0.3, "startSpeed": 2, "startSpeedRandom": 0.5,
             "startSize": m["size"], "startSizeRandom": 0.3, "startColor": [1, 0.78, 0.35, 1],
             "gravityModifier": 0, "maxParticles": 24, "bursts": [{"time": 0, "count": m["count"]}],
             "simulationSpace": 0, "shape": 0, "shapeAngle": 18, "shapeRadius": 0.01,
             "colorOverLifetime": [[1, 0.9, 0.6, 1], [1, 0.4, 0.1, 0]], "sizeOverLifetime": 0.4}
    light = {"type": "Light", "id": "muzzleLight", "enabled": False, "lightType": 2, "color": [1, 0.8, 0.45],
             "intensity": m["light"], "range": 6}
    return [{"id": "muzzlePoint", "name": "Muzzle", "layer": LAYER, "position": m["at"], "components": [flash, light]},
            {"id": "ejector", "name": "Ejector", "layer": LAYER, "position": [0.02, 0.04, 0.05]},
            {"id": "ejectTo", "name": "Eject To", "layer": LAYER, "position": [0.3, 0.25, 0.0]}]


def gun_components(w):
    g = w["gun"]
    ejector = {"type": w.get("shellEjector", "ParticleSystemGun"), "id": "muzzleControl",
               "EnableParticleSystem": True, "PartSystem": "muzzle", "newPositionBuh": "ejector",
               "movePositionBuh": "ejectTo", "deltaForce": 0.01}
    aim = {"type": "GunControlSystem", "id": "aim", "gunDamage": g["gunDamage"], "range": 2,
           "rangeshot": g["rangeshot"], "_weaponRayLayerMask": ["Default", "AI Body Part"], "minRadius": 0.005,
           "radius": g["radius"], "random": True, "timeBettwen": 1, "ligth": "muzzleLight",
           "timeFlash": g["timeFlash"]}
    reload = {"type": "PlayerPlaySound", "id": "reloadRefill",
              "BhSound": [{"SoundFromBehavior": "reloadPlayer",
                           "Behavior": {"Behavior": BEHAVIOUR["Recharge"], "AnimationName": "BaseLayer.Recharge"}}],
              "PartSysContr": True, "percentAnimation": w["reloadSound"]["percentAnimation"],
              "timeWait": w["reloadSound"]["timeWait"]}
    return [ejector, aim, reload, {"type": "PlayAnimationIdleOther", "timerBettwen": 8}]


def thrower_components(w):
    t = w["thrower"]
    launch = {"type": t["type"], "id": "muzzleControl", "EnableParticleSystem": False, "Grenade": t["Grenade"],
              "newPositionEndGun": t["newPositionEndGun"], "deltaForce": t["deltaForce"]}
    in_hand = {"type": "PlayerHideGranade", "objectForHide": ["grenadeInHand"],
               "percentHide": w["inHand"]["percentHide"], "percentShow": w["inHand"]["percentShow"],
               "BhAnimator": [{"AnimationName": "BaseLayer.Shot"}, {"AnimationName": "BaseLayer.AimingShot"}]}
    return [{"type": "PlayAnimationIdleOther", "timerBettwen": 8}, launch, in_hand]


def arms():
    right = {"name": "RightArm", "layer": LAYER, "position": [0.02, -0.08, -0.3],
             "components": [renderer([capsule([0, 0, 0.16], SLEEVE, 0.045, 0.36, ALONG),
                                      sphere([0, 0, 0.36], SKIN, 0.05)])]}
    lower = {"name": "LeftLowerArm", "layer": LAYER, "position": [0, 0, 0.24],
             "components": [renderer([capsule([0, 0, 0.1], SLEEVE, 0.04, 0.22, ALONG),
                                      sphere([0, 0, 0.22], SKIN, 0.05)])]}
    upper = {"name": "LeftUpperArm", "layer": LAYER, "position": [-0.2, -0.12, -0.25], "rotation": [0, 25, 0],
             "components": [renderer([capsule([0, 0, 0.12], SLEEVE, 0.045, 0.28, ALONG)])], "children": [lower]}
    return [right, upper]


def weapon_model(w):
    if "thrower" in w:
        held = {"id": "grenadeInHand", "name": "Grenade In Hand", "layer": LAYER, "components": [renderer(w["model"])]}
        throw = {"id": "throwPoint", "name": "Throw Point", "layer": LAYER, **w["throwPoint"]}
        return {"name": "Weapon", "layer": LAYER, "position": [0, 0.06, 0.04], "components": [],
                "children": [held, throw]}
    return {"name": "Weapon", "layer": LAYER, "position": [0, 0.06, 0.04], "components": [renderer(w["model"])],
            "children": muzzle_children(w)}


def sound_objects(w):
    shot = {"type": "SoundPlayer", "id": "shotPlayer", "clip": w["shot"]["clip"], "volume": w["shot"]["volume"],
            "pitch": w["shot"]["pitch"], "priority": 200, "output": "GameMixer/Weapons"}
    reload = {"type": "SoundPlayer", "id": "reloadPlayer", "clip": w["reloadClip"], "volume": 0.8, "priority": 150,
              "output": "GameMixer/Weapons"}
    return [{"id": "shotSound", "name": "Shot Sound", "layer": LAYER, "components": [shot]},
            {"id": "reloadSound", "name": "Reload Sound", "layer": LAYER, "components": [reload]}]


def hands_template(w):
    throws = "thrower" in w
    blocked = ["BaseLayer.Shot", "BaseLayer.AimingShot"] + ([] if throws else ["BaseLayer.Recharge"])
    gun = {"type": "GunControlBehavior", "id": "gun", "animList": fire_entries(w), "partSysContr": "muzzleControl"}
    if not throws:
        gun["gunContrlSys"] = "aim"
    gun["GunConrlSysEnable"] = not throws
    components = [
        {"type": "Animator", "id": "animator", "controller": "weapons/controllers/%s.json" % w["file"]},
        dict({"type": "WeaponAmmo", "id": "ammo"}, **w["ammo"]),
        {"type": "PlayerBehaviorControl", "id": "control", "Triggers": behaviour_table(w), "BlockedAnimation": blocked},
        gun,
    ] + (thrower_components(w) if throws else gun_components(w))
    magazine = {"name": "Magazine", "layer": LAYER, "position": [0, -0.09, 0.06],
                "components": [renderer([box([0, 0, 0], [0.12, 0.12, 0.13], w["magazine"])])]}
    hands = {"name": "Hands", "layer": LAYER, "children": arms() + [weapon_model(w), magazine]}
    return {"object": {"id": "hands", "name": w["name"], "layer": LAYER, "active": False, "position": w["position"],
                       "note": w["note"], "components": components, "children": [hands] + sound_objects(w)}}


# ---------------------------------------------------------------- controller

TRIGGER_BLEND = {"Idle": 0.03, "Shot": 0.02, "AimingShot": 0.02, "Hide": 0.0}  # seconds; others 0.1
RETURNS_TO = {"Get": "Idle", "Shot": "Idle", "AimingShot": "Aiming", "Recharge": "Idle", "IdleOther": "Idle"}


def controller(w):
    c = w["cycle"]
    clips = {
        "get": {"generator": "hands_draw", "params": {"length": w["draw"]}},
        "idle": {"generator": "hands_idle"},
        "walk": {"generator": "hands_idle", "params": {"length": 0.8, "sway": 0.015}},
        "run": {"generator": "hands_idle", "params": {"length": 0.5, "sway": 0.03}},
        "shot": {"generator": "hands_fire", "params": {"length": c["length"], "recoil": c["recoil"], "kick": c["kick"]}},
        "aimShot": {"generator": "hands_fire",
                    "params": {"length": c["length"], "recoil": c["recoil"] / 2, "kick": c["kick"] / 2}},
        "recharge": {"generator": "hands_reload", "params": {"length": w["reload"]}},
        "aim": {"generator": "hands_aim"},
        "aimWalk": {"generator": "hands_aim", "params": {"length": 0.8}},
        "hide": {"generator": "hands_putaway", "params": {"length": w["putAway"]}},
        "idleOther": {"generator": "hands_idle", "params": {"length": 2.0, "sway": 0.02}},
    }
    clip_of = {"Get": "get", "Idle": "idle", "Walk": "walk", "Run": "run", "Shot": "shot", "AimingShot": "aimShot",
               "Recharge": "recharge", "Aiming": "aim", "AimingWalk": "aimWalk", "Hide": "hide",
               "IdleOther": "idleOther"}
    looping = {"Idle", "Walk", "Run", "Aiming", "AimingWalk"}
    if c["loop"]:
        looping |= {"Shot", "AimingShot"}
    states = []
    for name in ["Get", "Idle", "Walk", "Run", "Shot", "AimingShot", "Recharge", "Aiming", "AimingWalk", "Hide",
                 "IdleOther"]:
        s = {"name": name, "clip": clip_of[name], "loop": name in looping}
        if name in RETURNS_TO and name not in looping:
            s["transitions"] = [{"to": RETURNS_TO[name], "hasExitTime": True, "exitTime": 1.0, "duration": 0.05}]
        states.append(s)
    triggers = ["Idle", "Walk", "Run", "Shot", "AimingShot", "Recharge", "Aiming", "AimingWalk", "Hide", "IdleOther"]
    any_state = [{"to": t, "conditions": [{"parameter": t, "mode": "if"}], "duration": TRIGGER_BLEND.get(t, 0.1),
                  "canTransitionToSelf": False} for t in triggers]
    return {"parameters": [{"name": t, "type": "trigger"} for t in triggers], "clips": clips,
            "layers": [{"name": "BaseLayer", "defaultState": "Get", "states": states, "anyStateTransitions": any_state}]}


# ---------------------------------------------------------------- output

def outputs():
    for w in WEAPONS:
        yield os.path.join(TEMPLATES, w["file"] + ".json"), hands_template(w)
        yield os.path.join(CONTROLLERS, w["file"] + ".json"), controller(w)


def main(argv):
    check = "--check" in argv[1:]
    stale = []
    for path, data in outputs():
        text = json.dumps(data, indent=1) + "\n"
        old = open(path).read() if os.path.exists(path) else None
        if old == text:
            continue
        if check:
            stale.append(os.path.relpath(path, ROOT))
        else:
            with open(path, "w") as f:
                f.write(text)
    if stale:
        print("out of date (run tools/weapons/make_hands.py): " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
