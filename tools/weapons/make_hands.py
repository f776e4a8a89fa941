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
#   shell                 the casing template thrown out at secondAt (hands_shell_*)
# and by kind (the default is a gun firing the shot ray):
#   thrower               the hand grenade: the grenade template thrown at secondAt
#   launcher              the grenade launcher: the round launched at secondAt; no shot ray
#   knife                 the knife: the blade's reach and live part of the stab, no ammunition
#   scope                 the sniper scope overlay shown while aiming: zoom range (degrees)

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
    "shell": "hands_shell_pistol",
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
    "shell": "hands_shell_shotgun",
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
    "shell": "hands_shell_pistol",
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
    "shell": "hands_shell_rifle",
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

SNIPER = {
    "file": "hands_sniper_rifle", "name": "HandsSniperRifle", "kind": "sniper rifle",
    "note": "The sniper rifle: one 100-damage shot with almost no spread and 150 m reach, then a 1.3 s "
            "bolt cycle that throws out the case; five rounds, a 3 s reload. Aiming (\"zoom\") shows the "
            "scope: its own camera, whose field of view follows the zoom slider (45 to 8 degrees).",
    "position": [0.15, -0.22, 0.26],
    "ammo": {"Magazine": 3, "maximalBullet": 5, "maximalBulletGun": 5, "bulletCount": 5},
    "cycle": {"length": 1.3, "recoil": 0.12, "kick": 18, "loop": False},
    "fireAt": 0.03, "secondAt": 0.55,
    "draw": 0.9, "reload": 3.0, "putAway": 0.6,
    "gun": {"gunDamage": 100, "rangeshot": 150, "radius": 0.002, "timeFlash": 0.08},
    "reloadSound": {"percentAnimation": 0.75, "timeWait": 0.3},
    "chargingLimit": False,
    "muzzle": {"at": [0, 0.03, 0.8], "size": 0.34, "count": 12, "light": 6.0},
    "model": [box([0, 0.02, 0.1], STEEL, [0.05, 0.06, 0.34]),
              cylinder([0, 0.03, 0.52], BLACK, 0.012, 0.56, ALONG),
              cylinder([0, 0.105, 0.1], BLACK, 0.024, 0.3, ALONG),
              cylinder([0.04, 0.05, 0.0], STEEL, 0.008, 0.05, [0, 0, 90]),
              box([0, -0.02, -0.22], WOOD, [0.05, 0.09, 0.3], [6, 0, 0]),
              box([0, -0.05, 0.02], WOOD, [0.035, 0.08, 0.04], [-15, 0, 0])],
    "magazine": [0.03, 0.05, 0.07],
    "shot": {"clip": "weapons/sniper_shot", "volume": 1.0, "pitch": 1.0},
    "reloadClip": "reloads/sniper_reload",
    "shell": "hands_shell_rifle",
    "scope": {"widest": 45, "narrowest": 8},
}

GRENADE_LAUNCHER = {
    "file": "hands_grenade_gun", "name": "HandsGrenadeGun", "kind": "grenade launcher",
    "note": "The grenade launcher: a single-shot break-action; the shot launches a round at about 22 m/s "
            "that bursts where it first strikes (100 damage to every body part within 6 m, the hand "
            "grenade's blast), then each round is loaded by hand (1.8 s). Four spare rounds; ammunition "
            "boxes add three.",
    "position": [0.16, -0.24, 0.28],
    "ammo": {"Magazine": 4, "maximalBullet": 1, "maximalBulletGun": 1, "bulletCount": 1},
    "cycle": {"length": 1.0, "recoil": 0.1, "kick": 14, "loop": False},
    "fireAt": 0.04, "secondAt": 0.05,
    "draw": 0.8, "reload": 1.8, "putAway": 0.5,
    "gun": {"gunDamage": 0, "rangeshot": 0, "radius": 0.01, "timeFlash": 0.1},
    "reloadSound": {"percentAnimation": 0.75, "timeWait": 0.2},
    "chargingLimit": False,
    "launcher": {"Grenade": "hands_grenade_launched", "deltaForce": 5.5},
    "muzzle": {"at": [0, 0.02, 0.46], "size": 0.4, "count": 16, "light": 4.0},
    "model": [cylinder([0, 0.03, 0.22], [0.2, 0.24, 0.16], 0.035, 0.46, ALONG),
              box([0, 0.0, -0.02], STEEL, [0.06, 0.07, 0.14]),
              box([0, 0.075, 0.0], BLACK, [0.015, 0.03, 0.06]),
              box([0, -0.02, -0.2], [0.2, 0.24, 0.16], [0.05, 0.08, 0.24], [8, 0, 0]),
              box([0, -0.06, 0.04], BLACK, [0.035, 0.08, 0.04], [-15, 0, 0])],
    "magazine": [0.05, 0.05, 0.08],
    "shot": {"clip": "weapons/launcher_shot", "volume": 1.0, "pitch": 1.0},
    "reloadClip": "reloads/launcher_reload",
}

KNIFE = {
    "file": "hands_knife", "name": "HandsKnife", "kind": "knife",
    "note": "The knife: a 0.5 s stab, live during its first half; each zombie body part the blade enters "
            "then takes a hit of 10. Needs no ammunition and never runs out.",
    "position": [0.2, -0.22, 0.3],
    "ammo": {"Magazine": 0, "maximalBullet": 0, "maximalBulletGun": 0, "bulletCount": 0, "Unlimited": True},
    "cycle": {"length": 0.5, "recoil": 0.0, "kick": 0, "loop": False},
    "fireAt": 0.05, "secondAt": 0.5,
    "draw": 0.4, "reload": 0.5, "putAway": 0.3,
    "chargingLimit": False,
    "knife": {"percent": 0.5, "reach": 0.62, "blade": [0.03, 0.06, 0.26]},
    "model": [box([0, 0.0, 0.12], [0.7, 0.72, 0.75], [0.006, 0.03, 0.22]),
              box([0, -0.005, -0.02], BLACK, [0.025, 0.035, 0.11]),
              box([0, 0.0, 0.035], STEEL, [0.05, 0.012, 0.012])],
    "magazine": [0.001, 0.001, 0.001],
    "shot": {"clip": "weapons/knife_swing_1", "volume": 0.9, "pitch": 1.0},
    "reloadClip": "weapons/knife_swing_2",
}

WEAPONS = [PISTOL, SHOTGUN, SMG, RIFLE, HAND_GRENADE, SNIPER, GRENADE_LAUNCHER, KNIFE]


# ---------------------------------------------------------------- hands template

STATES = ["Idle", "Walk", "Run", "Shot", "Recharge", "Aiming", "AimingShot", "AimingWalk", "Hide", "IdleOther"]
BEHAVIOUR = {"Idle": 1, "Walk": 2, "Run": 3, "Shot": 4, "Recharge": 5, "Aiming": 6, "AimingShot": 7,
             "AimingWalk": 8, "Get": 9, "Hide": 10, "IdleOther": 11}


def behaviour_table(w):
    """The eleven rows of PlayerBehaviorControl.Triggers; the draw (Get) counts
    as idle, so the listener holds the draw for its whole waiting time. The
    knife's stab needs no bullets (it has none and never runs out)."""
    rows = []
    for state in STATES:
        row = {"TriggerName": state, "AnimationName": "BaseLayer." + state, "Behavior": BEHAVIOUR[state]}
        if state in ("Shot", "AimingShot") and "knife" not in w:
            row["enableAmmo"] = True
        if state == "Recharge":
            row["chargingLimit"] = w["chargingLimit"]
        rows.append(row)
    rows.append({"TriggerName": "Idle", "AnimationName": "BaseLayer.Get", "Behavior": BEHAVIOUR["Idle"]})
    return rows


def fire_entries(w, audio="shotPlayer"):
    return [{"animationName": "BaseLayer." + s, "percentStart": w["fireAt"], "percentStartSecond": w["secondAt"],
             "audioForAnimation": audio} for s in ("Shot", "AimingShot")]


SHELL_OUT = [-40, 75, 0]  # the ejection port throws the case up and to the right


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
    ejector = {"id": "ejector", "name": "Ejector", "layer": LAYER, "position": [0.02, 0.04, 0.05]}
    if "shell" in w:
        ejector["rotation"] = SHELL_OUT
    return [{"id": "muzzlePoint", "name": "Muzzle", "layer": LAYER, "position": m["at"], "components": [flash, light]},
            ejector,
            {"id": "ejectTo", "name": "Eject To", "layer": LAYER, "position": [0.3, 0.25, 0.0]}]


def aim_component(w):
    g = w["gun"]
    return {"type": "GunControlSystem", "id": "aim", "gunDamage": g["gunDamage"], "range": 2,
            "rangeshot": g["rangeshot"], "_weaponRayLayerMask": ["Default", "AI Body Part"], "minRadius": 0.005,
            "radius": g["radius"], "random": True, "timeBettwen": 1, "ligth": "muzzleLight",
            "timeFlash": g["timeFlash"]}


def reload_component(w):
    return {"type": "PlayerPlaySound", "id": "reloadRefill",
            "BhSound": [{"SoundFromBehavior": "reloadPlayer",
                         "Behavior": {"Behavior": BEHAVIOUR["Recharge"], "AnimationName": "BaseLayer.Recharge"}}],
            "PartSysContr": True, "percentAnimation": w["reloadSound"]["percentAnimation"],
            "timeWait": w["reloadSound"]["timeWait"]}


IDLE_VARIATION = {"type": "PlayAnimationIdleOther", "timerBettwen": 8}


def gun_components(w):
    ejector = {"type": w.get("shellEjector", "ParticleSystemGun"), "id": "muzzleControl",
               "EnableParticleSystem": True, "PartSystem": "muzzle"}
    if "shell" in w:
        ejector["newBush"] = w["shell"]
    ejector.update({"newPositionBuh": "ejector", "movePositionBuh": "ejectTo", "deltaForce": 0.01})
    extra = [{"type": "AimingShowHide", "Aiming": "scope"}] if "scope" in w else []
    return [ejector, aim_component(w), reload_component(w), dict(IDLE_VARIATION)] + extra


def launcher_components(w):
    launch = {"type": "ParticleSystemGrenade", "id": "muzzleControl", "EnableParticleSystem": True,
              "PartSystem": "muzzle", "Grenade": w["launcher"]["Grenade"], "newPositionEndGun": "muzzlePoint",
              "deltaForce": w["launcher"]["deltaForce"]}
    return [launch, aim_component(w), reload_component(w), dict(IDLE_VARIATION)]


def thrower_components(w):
    t = w["thrower"]
    launch = {"type": t["type"], "id": "muzzleControl", "EnableParticleSystem": False, "Grenade": t["Grenade"],
              "newPositionEndGun": t["newPositionEndGun"], "deltaForce": t["deltaForce"]}
    in_hand = {"type": "PlayerHideGranade", "objectForHide": ["grenadeInHand"],
               "percentHide": w["inHand"]["percentHide"], "percentShow": w["inHand"]["percentShow"],
               "BhAnimator": [{"AnimationName": "BaseLayer.Shot"}, {"AnimationName": "BaseLayer.AimingShot"}]}
    return [dict(IDLE_VARIATION), launch, in_hand]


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


def blade(w):
    """The knife's blade: a trigger that moves with the stab; it hurts while
    the stab is in its live part (KnockWithKnife)."""
    k = w["knife"]
    stabs = [{"Behavior": BEHAVIOUR[s], "AnimationName": "BaseLayer." + s} for s in ("Shot", "AimingShot")]
    return {"id": "blade", "name": "Blade", "layer": LAYER, "position": [0, 0.0, 0.12],
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": k["blade"]},
                           {"type": "KnockWithKnife", "plBehavior": "control", "Behavior": stabs,
                            "percent": k["percent"]}]}


def weapon_model(w):
    if "thrower" in w:
        held = {"id": "grenadeInHand", "name": "Grenade In Hand", "layer": LAYER, "components": [renderer(w["model"])]}
        throw = {"id": "throwPoint", "name": "Throw Point", "layer": LAYER, **w["throwPoint"]}
        return {"name": "Weapon", "layer": LAYER, "position": [0, 0.06, 0.04], "components": [],
                "children": [held, throw]}
    children = [blade(w)] if "knife" in w else muzzle_children(w)
    return {"name": "Weapon", "layer": LAYER, "position": [0, 0.06, 0.04], "components": [renderer(w["model"])],
            "children": children}


def sound_objects(w):
    shot = {"type": "SoundPlayer", "id": "shotPlayer", "clip": w["shot"]["clip"], "volume": w["shot"]["volume"],
            "pitch": w["shot"]["pitch"], "priority": 200, "output": "GameMixer/Weapons"}
    reload = {"type": "SoundPlayer", "id": "reloadPlayer", "clip": w["reloadClip"], "volume": 0.8, "priority": 150,
              "output": "GameMixer/Weapons"}
    return [{"id": "shotSound", "name": "Shot Sound", "layer": LAYER, "components": [shot]},
            {"id": "reloadSound", "name": "Reload Sound", "layer": LAYER, "components": [reload]}]


def ui(oid, name, rect, components=(), children=(), active=True):
    rt = {"type": "RectTransform", "anchorMin": rect[0], "anchorMax": rect[1], "pivot": rect[2],
          "anchoredPosition": rect[3], "sizeDelta": rect[4]}
    o = {"id": oid, "name": name, "layer": "UI"}
    if not active:
        o["active"] = False
    o["components"] = [rt] + list(components)
    if children:
        o["children"] = list(children)
    return o


def dark(alpha=1.0):
    return {"type": "Image", "color": [0, 0, 0, alpha], "raycastTarget": False}


SCOPE_WINDOW = 620  # canvas units (of 1280 x 720) of the square view through the scope
WORLD_LAYERS = ["Default", "TransparentFX", "Water", "AI Body Part", "Interactive", "AI Entity"]


def scope_overlay(w):
    """The sniper scope, shown while aiming: a camera of its own at the eye,
    drawn over the world and the hands, its field of view following the
    zoom slider (SniperZoom); a dark mask with a reticle around the view."""
    half = SCOPE_WINDOW / 2
    mask = [ui("scopeMaskLeft", "Mask Left", [[0, 0], [0.5, 1], [0, 0.5], [0, 0], [-half, 0]], [dark()]),
            ui("scopeMaskRight", "Mask Right", [[0.5, 0], [1, 1], [1, 0.5], [0, 0], [-half, 0]], [dark()]),
            ui("scopeMaskTop", "Mask Top", [[0, 0.5], [1, 1], [0.5, 1], [0, 0], [0, -half]], [dark()]),
            ui("scopeMaskBottom", "Mask Bottom", [[0, 0], [1, 0.5], [0.5, 0], [0, 0], [0, -half]], [dark()]),
            ui("scopeCrossH", "Reticle Across", [[0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [SCOPE_WINDOW, 2]],
               [dark(0.85)]),
            ui("scopeCrossV", "Reticle Up", [[0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [2, SCOPE_WINDOW]],
               [dark(0.85)])]
    ring = ui("scopeRing", "Scope Ring", [[0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]], children=mask, active=False)
    fill = ui("scopeZoomFill", "Fill", [[0, 0], [1, 1], [0, 0.5], [0, 0], [0, 0]],
              [{"type": "Image", "color": [0.85, 0.85, 0.8, 0.6], "raycastTarget": False}])
    fill["components"][0]["id"] = "scopeZoomFillRect"
    knob = ui("scopeZoomKnob", "Knob", [[0, 0], [0, 1], [0.5, 0.5], [0, 0], [22, 10]],
              [{"type": "Image", "color": [1, 1, 0.9, 0.95], "raycastTarget": False}])
    knob["components"][0]["id"] = "scopeZoomKnobRect"
    z = w["scope"]
    slider = ui("scopeZoom", "Zoom Slider", [[0.5, 1], [0.5, 1], [0.5, 1], [0, -28], [420, 26]],
                [{"type": "Image", "color": [0.05, 0.05, 0.05, 0.7]},
                 {"type": "Slider", "id": "zoomSlider", "minValue": z["narrowest"], "maxValue": z["widest"],
                  "value": z["widest"], "wholeNumbers": False, "direction": 1, "fillRect": "scopeZoomFillRect",
                  "handleRect": "scopeZoomKnobRect"}],
                children=[fill, knob])
    view = {"id": "scopeView", "name": "Scope View", "layer": "UI",
            "components": [{"type": "Canvas", "sortingOrder": 4, "referenceResolution": [1280, 720]}],
            "children": [ring, slider]}
    eye = [-c for c in w["position"]]
    camera = {"id": "scopeCameraObject", "name": "Scope Camera", "position": eye,
              "components": [{"type": "Camera", "id": "scopeCamera", "fieldOfView": z["widest"],
                              "nearClipPlane": 0.05, "farClipPlane": 300, "depth": 2, "cullingMask": WORLD_LAYERS,
                              "clearFlags": 0}]}
    return {"id": "scope", "name": "Sniper Scope", "active": False,
            "note": "Shown while aiming (AimingShowHide); drag the slider to the right to zoom in.",
            "components": [{"type": "SniperZoom", "_Zoom": "zoomSlider", "zom": "scopeRing",
                            "camSniper": "scopeCamera"}],
            "children": [camera, view]}


def hands_template(w):
    throws = "thrower" in w
    blocked = ["BaseLayer.Shot", "BaseLayer.AimingShot"] + ([] if throws or "knife" in w else ["BaseLayer.Recharge"])
    gun = {"type": "GunControlBehavior", "id": "gun", "animList": fire_entries(w)}
    if "knife" not in w:
        gun["partSysContr"] = "muzzleControl"
    rays = not throws and "knife" not in w
    if rays:
        gun["gunContrlSys"] = "aim"
    gun["GunConrlSysEnable"] = rays
    if throws:
        kind = thrower_components(w)
    elif "launcher" in w:
        kind = launcher_components(w)
    elif "knife" in w:
        kind = [dict(IDLE_VARIATION)]
    else:
        kind = gun_components(w)
    components = [
        {"type": "Animator", "id": "animator", "controller": "weapons/controllers/%s.json" % w["file"]},
        dict({"type": "WeaponAmmo", "id": "ammo"}, **w["ammo"]),
        {"type": "PlayerBehaviorControl", "id": "control", "Triggers": behaviour_table(w), "BlockedAnimation": blocked},
        gun,
    ] + kind
    magazine = {"name": "Magazine", "layer": LAYER, "position": [0, -0.09, 0.06],
                "components": [renderer([box([0, 0, 0], [0.12, 0.12, 0.13], w["magazine"])])]}
    hands = {"name": "Hands", "layer": LAYER, "children": arms() + [weapon_model(w), magazine]}
    children = [hands] + sound_objects(w) + ([scope_overlay(w)] if "scope" in w else [])
    return {"object": {"id": "hands", "name": w["name"], "layer": LAYER, "active": False, "position": w["position"],
                       "note": w["note"], "components": components, "children": children}}


# ---------------------------------------------------------------- controller

TRIGGER_BLEND = {"Idle": 0.03, "Shot": 0.02, "AimingShot": 0.02, "Hide": 0.0}  # seconds; others 0.1
RETURNS_TO = {"Get": "Idle", "Shot": "Idle", "AimingShot": "Aiming", "Recharge": "Idle", "IdleOther": "Idle"}


def stab_clip(w, reach_factor):
    """The knife's stab: the blade goes out fast, is held a moment and comes
    back; it is live only in the stab's first part (KnockWithKnife.percent)."""
    rest = {"position": {"Hands": [0, 0, 0], "Weapon": [0, 0.06, 0.04]}, "rotation": {"Weapon": [0, 0, 0]}}
    reach = w["knife"]["reach"] * reach_factor
    out = {"position": {"Hands": [-0.06, 0.05, 0.04], "Weapon": [0, 0.08, 0.04 + reach]},
           "rotation": {"Weapon": [6, 0, 0]}}
    return {"generator": "poses", "params": {
        "length": w["cycle"]["length"], "loop": False, "interpolation": "smooth",
        "poses": [dict(at=0, **rest), dict(at=0.25, **out), dict(at=0.45, **out), dict(at=1, **rest)]}}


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
    if "knife" in w:
        clips["shot"] = stab_clip(w, 1.0)
        clips["aimShot"] = stab_clip(w, 0.8)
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
