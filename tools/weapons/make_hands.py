#!/usr/bin/env python3
"""Writes the player's weapon hands: content/templates/hands_<weapon>.json
and their animation controllers content/weapons/controllers/hands_<weapon>.json,
all from the one table of per-weapon numbers below (WEAPONS). Every hands
object has the same shape — the view model (the weapon, both hands and
forearms, the magazine), its muzzle, a shot and a reload sound — and the
same behaviour table; what makes each weapon its own is in its row: the
shot cycle, the firing point in it, damage, spread, reach, ammunition, the
reload, the muzzle flash, the sounds and the model with where it is held.

The models and hands are drawn in view_models.py and arms.py (from the
parts of shapes.py), their motions in hands_clips.py.

Run this after changing the table and commit the result with it. Nothing in
the build runs it.

Usage: tools/weapons/make_hands.py [--check]
  --check  exits 1 when a committed file differs from what the table makes.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hands_clips as clips  # noqa: E402
import view_models  # noqa: E402
from shapes import add, renderer, rotate, scale  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TEMPLATES = os.path.join(ROOT, "content", "templates")
CONTROLLERS = os.path.join(ROOT, "content", "weapons", "controllers")

LAYER = "Weapon"  # render layer 8, drawn by the weapon camera only


# ---------------------------------------------------------------- the table
#
# Per weapon (units: seconds, metres, degrees; fractions are of one cycle):
#   name, file, note      the hands object's name (ChangingGun's animationName), its file, what it is
#   position              the hands object under the camera (the shot rays start there)
#   ammo                  WeaponAmmo: Magazine (spare), maximalBullet (one reload adds),
#                         maximalBulletGun (capacity), bulletCount (loaded), OneBullet, Unlimited
#   cycle                 shot clip: length (s; one click, one shot, and the next click counts
#                         once the hands are back), recoil (m), kick (deg)
#   fireAt, secondAt      percentStart / percentStartSecond of the shot cycle [0..1]
#   draw, reload, putAway clip lengths (s)
#   gun                   GunControlSystem: gunDamage, rangeshot (m), radius (m of spread at
#                         the fan's circle), timeFlash (s of muzzle light)
#   reloadSound           PlayerPlaySound: percentAnimation [0..1], timeWait (s)
#   chargingLimit         the reload stops at a full gun (one shell per reload)
#   muzzle                flash startSize (m), burst count, light intensity [0..8] (the
#                         flash's light sits above and behind the muzzle so it lights the
#                         weapon and the hands as well as what is ahead)
#   rig, grip             the view model (view_models.py) and where its grip rests from the
#                         eye (m): right of and below it, the barrel running to the crosshair
#                         (the knife's stays where its blade's reach was measured); yaw (deg,
#                         optional) turns the muzzle a little inwards to show the weapon's side
#   shot, reloadClip      sound clips with shot volume and pitch
#   shell                 the casing template thrown out at secondAt (hands_shell_*)
# and by kind (the default is a gun firing the shot ray):
#   thrower               the hand grenade: the grenade template thrown at secondAt from
#                         throwPoint (on the release bone, which tips back by the cycle's
#                         kick through the throw: hands_clips.throw)
#   launcher              the grenade launcher: the round launched at secondAt from "from" (on
#                         the release bone, which kicks with the shot: hands_clips.launch_arc);
#                         no shot ray
#   knife                 the knife: the blade's reach and live part of the stab, no ammunition
#   scope                 the sniper scope overlay shown while aiming: zoom range (degrees)

PISTOL = {
    "file": "hands_gun", "name": "HandsGun", "kind": "pistol",
    "note": "The pistol: one aimed shot per click, 12 rounds, 34 damage.",
    "position": [0.16, -0.2, 0.32],
    "ammo": {"Magazine": 4, "maximalBullet": 12, "maximalBulletGun": 12, "bulletCount": 12},
    "cycle": {"length": 0.28, "recoil": 0.05, "kick": 9},
    "fireAt": 0.1, "secondAt": 0.5,
    "draw": 0.5, "reload": 1.6, "putAway": 0.4,
    "gun": {"gunDamage": 34, "rangeshot": 60, "radius": 0.01, "timeFlash": 0.06},
    "reloadSound": {"percentAnimation": 0.75, "timeWait": 0.16},
    "chargingLimit": False,
    "muzzle": {"size": 0.12, "count": 6, "light": 4.5},
    "rig": view_models.pistol(), "grip": [0.125, -0.11, 0.38],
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
    "cycle": {"length": 0.9, "recoil": 0.09, "kick": 16},
    "fireAt": 0.05, "secondAt": 0.5,
    "draw": 0.7, "reload": 0.55, "putAway": 0.5,
    "gun": {"gunDamage": 80, "rangeshot": 20, "radius": 0.08, "timeFlash": 0.06},
    "reloadSound": {"percentAnimation": 0.75, "timeWait": 0.055},
    "chargingLimit": True,
    "shellEjector": "ParticleSystemShootGun",
    "muzzle": {"size": 0.3, "count": 14, "light": 7.0},
    "rig": view_models.shotgun(), "grip": [0.165, -0.135, 0.4], "yaw": -4,
    "shot": {"clip": "weapons/shotgun_shot_1", "volume": 1.0, "pitch": 0.85},
    "reloadClip": "reloads/shotgun_reload",
    "shell": "hands_shell_shotgun",
}

SMG = {
    "file": "hands_tommygun", "name": "HandsTommyGun", "kind": "submachine gun",
    "note": "The submachine gun: a short 0.06 s shot cycle, so it fires every click up to about 7 clicks "
            "a second, 30 rounds, 20 damage, a wide spread.",
    "position": [0.15, -0.22, 0.3],
    "ammo": {"Magazine": 4, "maximalBullet": 30, "maximalBulletGun": 30, "bulletCount": 30},
    "cycle": {"length": 0.06, "recoil": 0.025, "kick": 3},
    "fireAt": 0.2, "secondAt": 0.5,
    "draw": 0.7, "reload": 2.2, "putAway": 0.5,
    "gun": {"gunDamage": 20, "rangeshot": 45, "radius": 0.035, "timeFlash": 0.06},
    "reloadSound": {"percentAnimation": 0.75, "timeWait": 0.22},
    "chargingLimit": False,
    "muzzle": {"size": 0.16, "count": 8, "light": 4.0},
    "rig": view_models.tommy_gun(), "grip": [0.165, -0.135, 0.4], "yaw": -4,
    "shot": {"clip": "weapons/rifle_shot_1", "volume": 0.75, "pitch": 1.25},
    "reloadClip": "reloads/rifle_reload",
    "shell": "hands_shell_pistol",
}

RIFLE = {
    "file": "hands_fnscar", "name": "HandsFNScar", "kind": "assault rifle",
    "note": "The assault rifle: a 0.09 s shot cycle (every click up to about 6 a second), 30 damage, "
            "a tight spread and 80 m reach; 30 rounds, a slow 2.6 s reload.",
    "position": [0.15, -0.23, 0.28],
    "ammo": {"Magazine": 3, "maximalBullet": 30, "maximalBulletGun": 30, "bulletCount": 30},
    "cycle": {"length": 0.09, "recoil": 0.035, "kick": 4},
    "fireAt": 0.2, "secondAt": 0.5,
    "draw": 0.8, "reload": 2.6, "putAway": 0.5,
    "gun": {"gunDamage": 30, "rangeshot": 80, "radius": 0.015, "timeFlash": 0.06},
    "reloadSound": {"percentAnimation": 0.75, "timeWait": 0.26},
    "chargingLimit": False,
    "muzzle": {"size": 0.18, "count": 8, "light": 5.0},
    "rig": view_models.fn_scar(), "grip": [0.165, -0.135, 0.4], "yaw": -4,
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
    "cycle": {"length": 0.9, "recoil": 0.0, "kick": 25},
    "fireAt": 0.3, "secondAt": 0.5,
    "draw": 0.5, "reload": 0.5, "putAway": 0.4,
    "thrower": {"type": "ParticleSystemGrenadeHand", "Grenade": "hands_grenade_thrown",
                "newPositionEndGun": "throwPoint", "deltaForce": 2.6},
    "inHand": {"percentHide": 0.5, "percentShow": 0.95},
    "chargingLimit": False,
    "throwPoint": {"position": [-0.1, 0.15, 0.6], "rotation": [-12, 0, 0]},
    "rig": view_models.hand_grenade(), "grip": [0.14, -0.12, 0.38],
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
    "cycle": {"length": 1.3, "recoil": 0.12, "kick": 18},
    "fireAt": 0.03, "secondAt": 0.55,
    "draw": 0.9, "reload": 3.0, "putAway": 0.6,
    "gun": {"gunDamage": 100, "rangeshot": 150, "radius": 0.002, "timeFlash": 0.08},
    "reloadSound": {"percentAnimation": 0.75, "timeWait": 0.3},
    "chargingLimit": False,
    "muzzle": {"size": 0.34, "count": 12, "light": 8.0},
    "rig": view_models.sniper_rifle(), "grip": [0.165, -0.14, 0.39], "yaw": -4,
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
    "cycle": {"length": 1.0, "recoil": 0.1, "kick": 14},
    "fireAt": 0.04, "secondAt": 0.05,
    "draw": 0.8, "reload": 1.8, "putAway": 0.5,
    "gun": {"gunDamage": 0, "rangeshot": 0, "radius": 0.01, "timeFlash": 0.1},
    "reloadSound": {"percentAnimation": 0.75, "timeWait": 0.2},
    "chargingLimit": False,
    "launcher": {"Grenade": "hands_grenade_launched", "deltaForce": 5.5, "from": [0, 0.02, 0.46]},
    "muzzle": {"size": 0.4, "count": 16, "light": 6.0},
    "rig": view_models.grenade_launcher(), "grip": [0.165, -0.13, 0.44], "yaw": -4,
    "shot": {"clip": "weapons/launcher_shot", "volume": 1.0, "pitch": 1.0},
    "reloadClip": "reloads/launcher_reload",
}

KNIFE = {
    "file": "hands_knife", "name": "HandsKnife", "kind": "knife",
    "note": "The knife: a 0.5 s stab, live during its first half; each zombie body part the blade enters "
            "then takes a hit of 10. Needs no ammunition and never runs out.",
    "position": [0.2, -0.22, 0.3],
    "ammo": {"Magazine": 0, "maximalBullet": 0, "maximalBulletGun": 0, "bulletCount": 0, "Unlimited": True},
    "cycle": {"length": 0.5, "recoil": 0.0, "kick": 0},
    "fireAt": 0.05, "secondAt": 0.5,
    "draw": 0.4, "reload": 0.5, "putAway": 0.3,
    "chargingLimit": False,
    "knife": {"percent": 0.5, "reach": 0.62, "blade": [0.03, 0.06, 0.26]},
    "rig": view_models.knife(), "grip": [0.2, -0.16, 0.34],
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


def node(oid, name, position, components=(), children=(), rotation=None):
    o = {"id": oid, "name": name, "layer": LAYER} if oid else {"name": name, "layer": LAYER}
    o["position"] = [round(c, 4) + 0.0 for c in position]
    if rotation:
        o["rotation"] = rotation
    o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def muzzle_children(w):
    """The muzzle (flash particles), the flash's light, the ejection port and
    where a thrown-out case heads for."""
    rig, m = w["rig"], w["muzzle"]
    flash = {"type": "ParticleSystem", "id": "muzzle", "duration": 0.1, "looping": False, "playOnAwake": False,
             "startLifetime": 0.06, "startLifetimeRandom": 0.3, "startSpeed": 2, "startSpeedRandom": 0.5,
             "startSize": m["size"], "startSizeRandom": 0.3, "startColor": [1, 0.78, 0.35, 1],
             "gravityModifier": 0, "maxParticles": 24, "bursts": [{"time": 0, "count": m["count"]}],
             "simulationSpace": 0, "shape": 0, "shapeAngle": 18, "shapeRadius": 0.01,
             "colorOverLifetime": [[1, 0.9, 0.6, 1], [1, 0.4, 0.1, 0]], "sizeOverLifetime": 0.4}
    light = {"type": "Light", "id": "muzzleLight", "enabled": False, "lightType": 2, "color": [1, 0.78, 0.42],
             "intensity": m["light"], "range": FLASH_RANGE}
    # Halfway back along the weapon and above it: near enough to the hands
    # and the top of the weapon to light them, high enough to light ahead.
    lamp = [0.03, rig["muzzle"][1] + 0.09, rig["muzzle"][2] * 0.45]
    ejector = node("ejector", "Ejector", rig["ejector"], rotation=SHELL_OUT if "shell" in w else None)
    return [node("muzzlePoint", "Muzzle", rig["muzzle"], [flash]),
            node(None, "Muzzle Light", lamp, [light]),
            ejector,
            node("ejectTo", "Eject To", add(rig["ejector"], [0.28, 0.21, -0.05]))]


FLASH_RANGE = 7  # metres the muzzle flash's light reaches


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
              "PartSystem": "muzzle", "Grenade": w["launcher"]["Grenade"], "newPositionEndGun": "launchPoint",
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


def blade(w):
    """The knife's blade: a trigger that moves with the stab; it hurts while
    the stab is in its live part (KnockWithKnife)."""
    k = w["knife"]
    stabs = [{"Behavior": BEHAVIOUR[s], "AnimationName": "BaseLayer." + s} for s in ("Shot", "AimingShot")]
    return {"id": "blade", "name": "Blade", "layer": LAYER, "position": [0, 0.0, 0.12],
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": k["blade"]},
                           {"type": "KnockWithKnife", "plBehavior": "control", "Behavior": stabs,
                            "percent": k["percent"]}]}


def left_arm(rig):
    left = rig["left"]
    return node(None, "LeftArm", left["at"], [renderer(left["parts"])])


def view_model(w):
    """The moving view model under "Hands": the weapon (with the right hand,
    the left arm, the magazine and its moving parts where they hang), and
    for the grenade and the knife the left arm on its own."""
    rig = w["rig"]
    hung = {"Weapon": [node(None, "RightArm", [0, 0, 0], [renderer(rig["right"])])]}
    for bone, b in rig["bones"].items():
        hung.setdefault(b["parent"], []).append(bone)
    hung.setdefault(rig["left"]["parent"], []).append(left_arm(rig))
    if rig["magazine"]:
        mag = rig["magazine"]
        hung.setdefault(mag["parent"], []).append(node(None, "Magazine", mag["at"], [renderer(mag["parts"])]))

    def children_of(name):
        out = []
        for c in hung.get(name, []):
            if isinstance(c, str):
                b = rig["bones"][c]
                out.append(node(None, c, b["at"], [renderer(b["parts"])], children_of(c)))
            else:
                out.append(c)
        return out

    if "thrower" in w:
        grenade = {"id": "grenadeInHand", "name": "Grenade In Hand", "layer": LAYER,
                   "components": [renderer(rig["held"])]}
        weapon = node(None, "Weapon", held(w), [], [grenade] + children_of("Weapon"))
    else:
        extra = [blade(w)] if "knife" in w else muzzle_children(w)
        weapon = node(None, "Weapon", held(w), [renderer(rig["weapon"])], children_of("Weapon") + extra,
                      rotation=[0, w["yaw"], 0] if w.get("yaw") else None)
    return [weapon] + children_of("Hands")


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
    hands = {"name": "Hands", "layer": LAYER, "children": view_model(w)}
    children = [hands]
    if "thrower" in w:
        throw = {"id": "throwPoint", "name": "Throw Point", "layer": LAYER, **w["throwPoint"]}
        children.append(node(None, "Release", RELEASE_AT, children=[throw]))
    if "launcher" in w:
        children.append(node(None, "Release", RELEASE_AT, children=[node("launchPoint", "Launch Point", w["launcher"]["from"])]))
    children += sound_objects(w) + ([scope_overlay(w)] if "scope" in w else [])
    return {"object": {"id": "hands", "name": w["name"], "layer": LAYER, "active": False, "position": w["position"],
                       "note": w["note"], "components": components, "children": children}}


# ---------------------------------------------------------------- controller

TRIGGER_BLEND = {"Idle": 0.03, "Shot": 0.02, "AimingShot": 0.02, "Hide": 0.0}  # seconds; others 0.1
RETURNS_TO = {"Get": "Idle", "Shot": "Idle", "AimingShot": "Aiming", "Recharge": "Idle", "IdleOther": "Idle"}


RELEASE_AT = [0, 0.06, 0.04]  # the release bone of the grenade's and the launcher's rounds (m, hands object's frame)
SIGHT_LINE = -0.012  # metres below the eye the top of the sights sits while aiming


def held(w):
    """The weapon bone's rest place in the hands object's frame."""
    return [round(g - p, 4) + 0.0 for g, p in zip(w["grip"], w["position"])]


def rig_of(w):
    """The moving bones of the weapon's hands and their rest places."""
    rig = w["rig"]
    rest = {"Hands": [0, 0, 0], "Weapon": held(w), "RightArm": [0, 0, 0], "LeftArm": rig["left"]["at"]}
    if rig["magazine"]:
        rest["Magazine"] = rig["magazine"]["at"]
    for bone, b in rig["bones"].items():
        rest[bone] = b["at"]
    if "thrower" in w or "launcher" in w:
        rest["Release"] = RELEASE_AT
    return clips.Rig(rest, {"Weapon": [0, w.get("yaw", 0), 0]})


def aim_offset(w):
    """Where aiming moves the hands: the sights onto the line of sight; the
    grenade and the knife are only raised a little."""
    if "sight" not in w["rig"]:
        return [-0.05, 0.04, 0.0]
    at = add(add(w["position"], held(w)), w["rig"]["sight"])
    return [-at[0], SIGHT_LINE - at[1], 0.02]


def shot_clips(w, rig):
    c = w["cycle"]
    if "knife" in w:
        reach = w["knife"]["reach"]
        return (clips.stab(rig, c["length"], reach, held(w)), clips.stab(rig, c["length"], reach * 0.8, held(w)))
    if "thrower" in w:
        return (clips.throw(rig, c["length"], clips.launch_arc("Release", RELEASE_AT, 0, c["kick"])),
                clips.throw(rig, c["length"], clips.launch_arc("Release", RELEASE_AT, 0, c["kick"] / 2)))
    extra = ()
    if "Pump" in w["rig"]["bones"]:
        extra = clips.pump_action(rig)
    elif "Bolt" in w["rig"]["bones"]:
        extra = clips.bolt_action(rig, w["rig"]["boltKnob"])
    aimed = aim_offset(w)
    arcs = (None, None)
    if "launcher" in w:
        arcs = (clips.launch_arc("Release", RELEASE_AT, c["recoil"], c["kick"]),
                clips.launch_arc("Release", RELEASE_AT, c["recoil"] / 2, c["kick"] / 2))
    return (clips.shot(rig, c["length"], c["recoil"], c["kick"], extra=extra, track=arcs[0]),
            clips.shot(rig, c["length"], c["recoil"] / 2, c["kick"] / 2, base=aimed, extra=extra,
                       track=arcs[1]))


def reload_clip(w, rig):
    r = w["rig"]
    if "thrower" in w or "knife" in w:
        return clips.dip(rig, w["reload"])
    if "Pump" in r["bones"]:
        return clips.shell_reload(rig, w["reload"], r["port"], r["bones"]["Pump"]["at"], r["left"]["at"],
                                  r["magazine"]["at"])
    if "Barrel" in r["bones"]:
        return clips.break_reload(rig, w["reload"], r["bones"]["Barrel"]["at"], r["magazine"]["at"], r["left"]["at"])
    return clips.magazine_reload(rig, w["reload"], r["magazine"], r["left"]["at"])


def controller(w):
    rig = rig_of(w)
    shot, aim_shot = shot_clips(w, rig)
    one_handed = "thrower" in w or "knife" in w
    clips_by_name = {
        "get": clips.draw(rig, w["draw"]),
        "idle": clips.idle(rig),
        "walk": clips.walk(rig),
        "run": clips.run(rig, one_handed),
        "shot": shot,
        "aimShot": aim_shot,
        "recharge": reload_clip(w, rig),
        "aim": clips.aim(rig, aim_offset(w)),
        "aimWalk": clips.aim_walk(rig, aim_offset(w)),
        "hide": clips.put_away(rig, w["putAway"]),
        "idleOther": clips.inspect(rig),
    }
    clip_of = {"Get": "get", "Idle": "idle", "Walk": "walk", "Run": "run", "Shot": "shot", "AimingShot": "aimShot",
               "Recharge": "recharge", "Aiming": "aim", "AimingWalk": "aimWalk", "Hide": "hide",
               "IdleOther": "idleOther"}
    looping = {"Idle", "Walk", "Run", "Aiming", "AimingWalk"}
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
    return {"parameters": [{"name": t, "type": "trigger"} for t in triggers], "clips": clips_by_name,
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
