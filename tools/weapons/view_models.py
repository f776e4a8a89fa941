"""The eight first-person weapon models and how the hands hold each
(tools/weapons/make_hands.py writes them into the hands templates). Each
builder returns a rig:

  weapon     parts of the weapon, in its own frame: the origin at the top of
             the grip where the right hand holds it, z along the barrel,
             y up (the frame the recoil and reload motions turn about)
  right      the right hand and forearm, in the weapon's frame
  left       the left arm: "parent" (the bone it hangs from), "at" (its wrist
             in that bone's frame), "parts" (hand and forearm about the wrist)
  magazine   "parent", "at" (seated), "parts" about it, "out" (the way it is
             pulled out, a unit direction in the parent's frame)
  bones      extra moving parts by bone name (the shotgun's "Pump", the
             sniper rifle's "Bolt", the launcher's "Barrel"): "parent", "at", "parts"
  muzzle, ejector, sight   points in the weapon's frame: the muzzle, the
             ejection port, the top of the sights (aiming brings it to the eye line)

All sizes in metres, angles in degrees. Depends on shapes.py and arms.py.
"""
from arms import fist, forearm, grip_hand, support_hand
from shapes import add, ball, box, placed, rod, rotate, scale

STEEL = [0.44, 0.45, 0.47]
BLUED = [0.27, 0.28, 0.3]
POLY = [0.13, 0.13, 0.14]
RUBBER = [0.07, 0.07, 0.075]
TAN = [0.6, 0.51, 0.37]        # flat dark earth polymer
WOOD = [0.52, 0.3, 0.15]
WOOD_DARK = [0.44, 0.26, 0.12]
OLIVE = [0.31, 0.35, 0.22]
BRASS = [0.84, 0.64, 0.3]
HULL_RED = [0.68, 0.12, 0.09]
BLADE = [0.74, 0.76, 0.79]
BORE = [0.02, 0.02, 0.02]
LENS = [0.12, 0.2, 0.34]
SIGHT_DOT = [0.95, 0.95, 0.85]


def _about(parts, origin):
    """Parts of the weapon's frame re-drawn about `origin` (a bone's pivot)."""
    return placed(parts, scale(origin, -1))


def _right_arm(grip_at, tilt, g, d, toward=(0.24, -0.72, -0.62), index_on_trigger=True):
    hand = placed(grip_hand(g, d, index_on_trigger), grip_at, [tilt, 0, 0])
    wrist = add(grip_at, rotate([tilt, 0, 0], [g + 0.012, -0.05, -d - 0.036]))
    return hand + placed(forearm([0, 0, 0], toward, watch=False), wrist)


def _left_support(under, width, depth, toward=(-0.3, -0.7, -0.62), parent="Weapon", yaw=0):
    """The left hand under a fore-end whose bottom centre is `under`."""
    hand = placed(support_hand(width, depth), [0, 0, 0], [0, yaw, 0], mirror=True)
    wrist = [width / 2 + 0.004, -0.02, -0.05]
    wrist = rotate([0, yaw, 0], [-wrist[0], wrist[1], wrist[2]])
    parts = _about(hand, wrist) + forearm([0, 0, 0], toward, watch=True)
    return {"parent": parent, "at": add(under, wrist), "parts": parts}


def _left_grip(grip_at, tilt, g, d, toward=(-0.28, -0.72, -0.6), parent="Weapon"):
    """The left hand closed round a front grip (mirrored right grip hand)."""
    hand = placed(grip_hand(g, d, index_on_trigger=False), [0, 0, 0], [tilt, 0, 0], mirror=True)
    wrist = rotate([tilt, 0, 0], [-(g + 0.012), -0.05, -d - 0.036])
    parts = _about(hand, wrist) + forearm([0, 0, 0], toward, watch=True)
    return {"parent": parent, "at": add(grip_at, wrist), "parts": parts}


def _trigger_guard(front_z, back_z, bottom_y, color, material, width=0.007):
    return [box([0, bottom_y, (front_z + back_z) / 2], [width, 0.005, front_z - back_z], color, material),
            box([0, bottom_y + 0.011, front_z], [width, 0.026, 0.005], color, material, [-12, 0, 0]),
            box([0, bottom_y + 0.014, (front_z + back_z) / 2 + 0.004], [0.005, 0.018, 0.005], STEEL, "metal",
                [12, 0, 0])]


# ---------------------------------------------------------------- pistol

def pistol():
    """A striker-fired service pistol: steel slide, black polymer frame,
    white-dot sights; both hands on the grip, the left over the right."""
    g, d, tilt = 0.0145, 0.022, 16
    grip_top = [0, 0.004, 0]
    weapon = [
        box([0, 0.03, 0.055], [0.03, 0.032, 0.195], STEEL, "metal"),
        box([0, 0.047, 0.055], [0.022, 0.004, 0.19], BLUED, "metal"),
        box([0.0153, 0.034, 0.045], [0.002, 0.013, 0.038], BORE, "metal"),
        box([0, 0.005, 0.05], [0.027, 0.022, 0.17], POLY, "polymer"),
        box([0, 0.011, 0.148], [0.026, 0.012, 0.012], POLY, "polymer"),
        rod([0, 0.033, 0.15], [0, 0.033, 0.1535], 0.0072, BORE, "metal"),
        box([0, 0.0535, -0.033], [0.024, 0.009, 0.007], POLY, "polymer"),
        box([0, 0.0535, 0.142], [0.005, 0.009, 0.006], POLY, "polymer"),
        box([0, 0.055, -0.0368], [0.003, 0.003, 0.001], SIGHT_DOT, "polymer"),
        box([0, 0.0555, 0.1382], [0.0025, 0.0025, 0.001], SIGHT_DOT, "polymer"),
        box([0, -0.047, -0.012], [0.029, 0.112, 0.045], POLY, "polymer", [tilt, 0, 0]),
    ]
    for z in (-0.035, -0.028, -0.021):
        weapon.append(box([0, 0.03, z], [0.0305, 0.026, 0.0025], BLUED, "metal"))
    weapon += _trigger_guard(0.058, 0.016, -0.02, POLY, "polymer")
    right = _right_arm(grip_top, tilt, g, d)
    left = _left_grip(add(grip_top, [-0.006, -0.016, 0.012]), tilt + 4, g + 0.012, d + 0.013,
                      toward=(-0.3, -0.75, -0.58))
    axis = rotate([tilt, 0, 0], [0, 1, 0])
    magazine = {"parent": "Weapon", "at": add([0, -0.047, -0.012], scale(axis, -0.056)),
                "parts": [box(scale(axis, 0.052), [0.022, 0.1, 0.034], BLUED, "metal", [tilt, 0, 0]),
                          box([0, -0.004, 0], [0.031, 0.01, 0.048], POLY, "polymer", [tilt, 0, 0])],
                "out": scale(axis, -1)}
    return {"weapon": weapon, "right": right, "left": left, "magazine": magazine, "bones": {},
            "muzzle": [0, 0.033, 0.16], "ejector": [0.017, 0.046, 0.045], "sight": [0, 0.058, -0.03]}


# ---------------------------------------------------------------- pump shotgun

def shotgun():
    """A pump-action shotgun: blued receiver and barrel over the magazine
    tube, a grooved wooden slide (the "Pump" bone, with the left hand on
    it) and a wooden stock; the shell the hand pushes in is the magazine."""
    g, d, tilt = 0.016, 0.024, 28
    weapon = [
        box([0, 0.024, 0.1], [0.038, 0.054, 0.21], BLUED, "metal"),
        box([0, 0.052, 0.1], [0.03, 0.004, 0.2], STEEL, "metal"),
        box([0.0193, 0.032, 0.12], [0.002, 0.02, 0.06], BORE, "metal"),
        box([0, -0.007, 0.13], [0.02, 0.004, 0.07], BORE, "metal"),
        rod([0, 0.036, 0.2], [0, 0.036, 0.74], 0.0115, BLUED, "metal"),
        rod([0, 0.036, 0.738], [0, 0.036, 0.7415], 0.0082, BORE, "metal"),
        rod([0, 0.008, 0.2], [0, 0.008, 0.64], 0.0105, BLUED, "metal"),
        box([0, 0.02, 0.632], [0.014, 0.04, 0.012], BLUED, "metal"),
        ball([0, 0.05, 0.732], 0.0035, BRASS, "brass", segments=8),
        box([0, -0.008, -0.028], [0.033, 0.075, 0.05], WOOD, "wood", [tilt, 0, 0]),
        box([0, -0.03, -0.1], [0.036, 0.06, 0.12], WOOD, "wood", [-12, 0, 0]),
        box([0, -0.07, -0.21], [0.039, 0.1, 0.14], WOOD, "wood", [-12, 0, 0]),
    ]
    weapon += _trigger_guard(0.05, 0.0, -0.014, BLUED, "metal")
    pump_at = [0, 0.008, 0.37]
    pump = [box([0, -0.002, 0], [0.046, 0.038, 0.16], WOOD_DARK, "wood")]
    for z in (-0.055, -0.035, -0.015, 0.005, 0.025, 0.045):
        pump.append(box([0, -0.002, z], [0.0475, 0.032, 0.005], [0.26, 0.15, 0.07], "wood"))
    right = _right_arm([0, 0.004, -0.004], tilt, g, d)
    left = _left_support([0, -0.021, 0.0], 0.046, 0.038, parent="Pump")
    port = [0, -0.004, 0.13]
    magazine = {"parent": "Weapon", "at": add(port, [0, 0.018, 0.02]),
                "parts": [rod([0, 0, -0.03], [0, 0, 0.035], 0.0105, HULL_RED, "polymer"),
                          rod([0, 0, -0.042], [0, 0, -0.03], 0.011, BRASS, "brass")],
                "out": [0, -1, 0]}
    return {"weapon": weapon, "right": right, "left": left, "magazine": magazine,
            "bones": {"Pump": {"parent": "Weapon", "at": pump_at, "parts": pump}},
            "muzzle": [0, 0.036, 0.75], "ejector": [0.02, 0.036, 0.12], "sight": [0, 0.054, 0.1],
            "port": port}


# ---------------------------------------------------------------- submachine gun

def tommy_gun():
    """A drum-fed submachine gun of the old school: blued receiver with the
    cocking knob on top, a finned barrel and compensator, walnut grip,
    fore-grip and stock, the round drum between the grips."""
    g, d, tilt = 0.014, 0.022, 18
    weapon = [
        box([0, 0.026, 0.1], [0.04, 0.052, 0.25], BLUED, "metal"),
        box([0, 0.054, 0.07], [0.03, 0.006, 0.16], STEEL, "metal"),
        ball([0, 0.063, 0.13], 0.007, STEEL, "metal", segments=10),
        box([0.0205, 0.03, 0.1], [0.002, 0.014, 0.04], BORE, "metal"),
        box([0, 0.061, -0.015], [0.016, 0.016, 0.012], BLUED, "metal"),
        rod([0, 0.032, 0.22], [0, 0.032, 0.44], 0.0105, BLUED, "metal"),
        box([0, 0.033, 0.45], [0.026, 0.026, 0.042], BLUED, "metal"),
        box([0, 0.0505, 0.458], [0.004, 0.012, 0.008], BLUED, "metal"),
        rod([0, 0.033, 0.4705], [0, 0.033, 0.472], 0.0075, BORE, "metal"),
        box([0, -0.047, -0.01], [0.03, 0.105, 0.046], WOOD, "wood", [tilt, 0, 0]),
        box([0, -0.035, 0.245], [0.032, 0.085, 0.044], WOOD, "wood", [-8, 0, 0]),
        box([0, 0.0, -0.09], [0.036, 0.05, 0.08], WOOD, "wood", [-8, 0, 0]),
        box([0, -0.03, -0.19], [0.04, 0.08, 0.14], WOOD, "wood", [-10, 0, 0]),
    ]
    for z in (0.24, 0.26, 0.28, 0.3, 0.32, 0.34):
        weapon.append(rod([0, 0.032, z - 0.0045], [0, 0.032, z + 0.0045], 0.0165, BLUED, "metal"))
    weapon += _trigger_guard(0.05, 0.006, -0.02, BLUED, "metal")
    right = _right_arm([0, 0.004, 0.0], tilt, g, d)
    left = _left_grip([0, -0.0, 0.248], -8, 0.016, 0.022, toward=(-0.25, -0.75, -0.6))
    drum = [rod([-0.021, 0, 0], [0.021, 0, 0], 0.062, BLUED, "metal", segments=20),
            rod([0.021, 0, 0], [0.024, 0, 0], 0.05, STEEL, "metal", segments=20),
            rod([0.024, 0, 0], [0.03, 0, 0], 0.012, STEEL, "metal"),
            box([0.031, 0.0, 0.0], [0.004, 0.03, 0.006], STEEL, "metal"),
            box([0, 0.058, 0], [0.03, 0.03, 0.04], BLUED, "metal")]
    magazine = {"parent": "Weapon", "at": [0, -0.058, 0.11], "parts": drum, "out": [0, -1, 0]}
    return {"weapon": weapon, "right": right, "left": left, "magazine": magazine, "bones": {},
            "muzzle": [0, 0.033, 0.475], "ejector": [0.021, 0.034, 0.1], "sight": [0, 0.072, -0.015]}


# ---------------------------------------------------------------- assault rifle

def fn_scar():
    """A modern assault rifle in flat dark earth: a long upper receiver with
    a rail and folding sights, black grip, curved magazine, folding stock,
    flash hider; the left hand under the fore-end."""
    g, d, tilt = 0.015, 0.022, 20
    weapon = [
        box([0, 0.034, 0.12], [0.046, 0.052, 0.36], TAN, "polymer"),
        box([0, 0.064, 0.12], [0.022, 0.01, 0.36], POLY, "metal"),
        box([0, 0.0, 0.03], [0.04, 0.035, 0.14], TAN, "polymer"),
        box([0.0235, 0.04, 0.08], [0.002, 0.016, 0.05], BORE, "metal"),
        box([-0.027, 0.042, 0.2], [0.01, 0.01, 0.018], POLY, "polymer"),
        box([0.0245, 0.026, 0.32], [0.004, 0.012, 0.12], POLY, "metal"),
        box([-0.0245, 0.026, 0.32], [0.004, 0.012, 0.12], POLY, "metal"),
        box([0, 0.081, 0.29], [0.006, 0.026, 0.01], POLY, "polymer"),
        box([0, 0.079, -0.03], [0.02, 0.022, 0.012], POLY, "polymer"),
        box([0, 0.0935, -0.03], [0.012, 0.008, 0.004], BORE, "polymer"),
        rod([0, 0.034, 0.3], [0, 0.034, 0.55], 0.0095, POLY, "metal"),
        rod([0, 0.034, 0.53], [0, 0.034, 0.585], 0.0135, POLY, "metal"),
        rod([0, 0.034, 0.584], [0, 0.034, 0.5855], 0.009, BORE, "metal"),
        box([0, -0.05, -0.012], [0.031, 0.1, 0.042], POLY, "polymer", [tilt, 0, 0]),
        box([0, 0.03, -0.1], [0.036, 0.05, 0.06], POLY, "polymer"),
        box([0, 0.01, -0.2], [0.034, 0.07, 0.15], TAN, "polymer", [-4, 0, 0]),
        box([0, 0.052, -0.19], [0.03, 0.014, 0.1], POLY, "polymer", [-4, 0, 0]),
    ]
    weapon += _trigger_guard(0.045, 0.0, -0.024, TAN, "polymer")
    right = _right_arm([0, 0.004, 0.0], tilt, g, d)
    left = _left_support([0, 0.007, 0.32], 0.05, 0.05)
    magazine = {"parent": "Weapon", "at": [0, -0.02, 0.075],
                "parts": [box([0, -0.05, 0.004], [0.028, 0.1, 0.066], POLY, "polymer", [10, 0, 0]),
                          box([0, -0.112, 0.018], [0.032, 0.014, 0.072], POLY, "polymer", [16, 0, 0]),
                          box([0, 0.012, 0], [0.02, 0.004, 0.05], BRASS, "brass")],
                "out": [0, -0.97, 0.24]}
    return {"weapon": weapon, "right": right, "left": left, "magazine": magazine, "bones": {},
            "muzzle": [0, 0.034, 0.59], "ejector": [0.024, 0.04, 0.08], "sight": [0, 0.09, -0.03]}


# ---------------------------------------------------------------- sniper rifle

def sniper_rifle():
    """A bolt-action sniper rifle: a walnut stock, blued action and heavy
    barrel with a muzzle brake, a long scope in rings, the bolt handle on
    the right (the "Bolt" bone); the left hand under the fore-end."""
    g, d, tilt = 0.016, 0.024, 26
    weapon = [
        box([0, 0.004, 0.3], [0.046, 0.044, 0.34], WOOD, "wood"),
        box([0, 0.008, 0.06], [0.048, 0.05, 0.16], WOOD, "wood"),
        box([0, -0.012, -0.03], [0.036, 0.07, 0.07], WOOD, "wood", [tilt, 0, 0]),
        box([0, -0.04, -0.17], [0.04, 0.09, 0.18], WOOD, "wood", [-8, 0, 0]),
        box([0, 0.014, -0.15], [0.036, 0.03, 0.1], WOOD_DARK, "wood", [-8, 0, 0]),
        rod([0, 0.034, -0.03], [0, 0.034, 0.17], 0.0165, BLUED, "metal"),
        rod([0, 0.034, 0.17], [0, 0.034, 0.8], 0.0115, BLUED, "metal"),
        rod([0, 0.034, 0.77], [0, 0.034, 0.815], 0.016, BLUED, "metal"),
        rod([0, 0.034, 0.814], [0, 0.034, 0.8155], 0.0085, BORE, "metal"),
        box([0, 0.034, 0.792], [0.036, 0.008, 0.01], BLUED, "metal"),
        # the scope: tube, objective bell, eyepiece, turrets, rings and glass
        rod([0, 0.092, 0.0], [0, 0.092, 0.22], 0.0155, POLY, "metal"),
        rod([0, 0.092, 0.22], [0, 0.092, 0.29], 0.026, POLY, "metal", segments=18),
        rod([0, 0.092, 0.208], [0, 0.092, 0.222], 0.02, POLY, "metal"),
        rod([0, 0.092, -0.07], [0, 0.092, 0.0], 0.021, POLY, "metal", segments=18),
        rod([0, 0.092, -0.0712], [0, 0.092, -0.0702], 0.0175, LENS, "glass", segments=18),
        rod([0, 0.092, 0.2905], [0, 0.092, 0.2915], 0.022, LENS, "glass", segments=18),
        rod([0, 0.105, 0.11], [0, 0.123, 0.11], 0.011, POLY, "metal"),
        rod([0.013, 0.092, 0.11], [0.031, 0.092, 0.11], 0.011, POLY, "metal"),
        box([0, 0.066, 0.03], [0.026, 0.03, 0.016], BLUED, "metal"),
        box([0, 0.066, 0.16], [0.026, 0.03, 0.016], BLUED, "metal"),
    ]
    weapon += _trigger_guard(0.05, 0.002, -0.016, BLUED, "metal")
    right = _right_arm([0, 0.004, -0.004], tilt, g, d)
    left = _left_support([0, -0.018, 0.33], 0.046, 0.044)
    bolt_at = [0.016, 0.034, -0.006]
    bolt = [rod([0, 0, 0], [0.04, -0.016, 0], 0.0045, STEEL, "metal"),
            ball([0.044, -0.018, 0], 0.0095, STEEL, "metal", segments=10),
            rod([-0.004, 0, -0.02], [-0.004, 0, 0.01], 0.0105, STEEL, "metal")]
    magazine = {"parent": "Weapon", "at": [0, -0.02, 0.07],
                "parts": [box([0, 0.0, 0], [0.03, 0.036, 0.07], BLUED, "metal"),
                          box([0, 0.02, 0], [0.02, 0.004, 0.05], BRASS, "brass")],
                "out": [0, -1, 0]}
    return {"weapon": weapon, "right": right, "left": left, "magazine": magazine,
            "bones": {"Bolt": {"parent": "Weapon", "at": bolt_at, "parts": bolt}},
            "muzzle": [0, 0.034, 0.82], "ejector": [0.018, 0.036, 0.06], "sight": [0, 0.118, -0.06],
            "boltKnob": add(bolt_at, [0.044, -0.018, 0])}


# ---------------------------------------------------------------- grenade launcher

def grenade_launcher():
    """A single-shot break-action grenade launcher: a fat olive barrel (the
    "Barrel" bone, hinged under its breech) with a ladder sight, a steel
    receiver, a walnut stock with a rubber pad; the 40 mm round it takes is
    the magazine, seated in the barrel's chamber."""
    g, d, tilt = 0.016, 0.024, 24
    hinge = [0, 0.0, 0.06]
    barrel = [
        rod([0, 0.044, 0.0], [0, 0.044, 0.34], 0.029, OLIVE, "metal", segments=20),
        rod([0, 0.044, 0.335], [0, 0.044, 0.345], 0.031, OLIVE, "metal", segments=20),
        rod([0, 0.044, 0.3455], [0, 0.044, 0.3465], 0.023, BORE, "metal", segments=20),
        rod([0, 0.044, -0.0015], [0, 0.044, -0.0005], 0.023, BORE, "metal", segments=20),
        box([0, 0.008, 0.13], [0.05, 0.03, 0.17], WOOD, "wood"),
        box([0, 0.079, 0.33], [0.004, 0.014, 0.012], BLUED, "metal"),
        box([0, 0.078, 0.06], [0.03, 0.008, 0.03], BLUED, "metal"),
        box([0, 0.095, 0.06], [0.026, 0.03, 0.004], BLUED, "metal", [-20, 0, 0]),
    ]
    weapon = [
        box([0, 0.022, 0.0], [0.052, 0.072, 0.12], BLUED, "metal"),
        box([0, 0.06, -0.02], [0.012, 0.01, 0.02], STEEL, "metal"),
        box([0, -0.012, -0.06], [0.038, 0.075, 0.07], WOOD, "wood", [tilt, 0, 0]),
        box([0, -0.06, -0.18], [0.048, 0.1, 0.16], WOOD, "wood", [-10, 0, 0]),
    ]
    weapon += _trigger_guard(0.02, -0.03, -0.018, BLUED, "metal")
    right = _right_arm([0, 0.004, -0.05], tilt, g, d)
    left = _left_support(add(hinge, [0, -0.007, 0.14]), 0.05, 0.03)
    chamber = [0, 0.044, 0.055]
    round_ = [rod([0, 0, -0.045], [0, 0, 0.005], 0.0225, [0.7, 0.7, 0.72], "metal", segments=16),
              rod([0, 0, -0.047], [0, 0, -0.045], 0.024, [0.7, 0.7, 0.72], "metal", segments=16),
              rod([0, 0, 0.005], [0, 0, 0.035], 0.021, OLIVE, "polymer", segments=16),
              ball([0, 0, 0.035], 0.019, BRASS, "brass", [1, 1, 0.8])]
    magazine = {"parent": "Barrel", "at": chamber, "parts": round_, "out": [0, 0, -1]}
    return {"weapon": weapon, "right": right, "left": left, "magazine": magazine,
            "bones": {"Barrel": {"parent": "Weapon", "at": hinge, "parts": barrel}},
            "muzzle": add(hinge, [0, 0.044, 0.35]), "ejector": [0.02, 0.05, 0.05],
            "sight": add(hinge, [0, 0.1, 0.06])}


# ---------------------------------------------------------------- hand grenade

def hand_grenade():
    """A fragmentation grenade in the right fist: olive body with its
    grooves, the fuse head, the spoon along the side and the pin's ring;
    the left hand waits low at the left."""
    r = 0.031
    grenade = [ball([0, 0, 0], r, OLIVE, "polymer", [1, 1.15, 1], segments=14)]
    for y in (-0.016, 0.0, 0.016):
        grenade.append(rod([0, y - 0.0015, 0], [0, y + 0.0015, 0], r * (1.02 - (y / r) ** 2 * 0.5), [0.22, 0.25, 0.15],
                           "polymer", segments=14))
    grenade += [rod([0, 0.03, 0], [0, 0.046, 0], 0.011, STEEL, "metal"),
                box([0.004, 0.05, 0.0], [0.012, 0.006, 0.016], STEEL, "metal"),
                box([0.012, 0.022, -0.026], [0.008, 0.06, 0.004], STEEL, "metal", [-14, 0, -8]),
                rod([-0.018, 0.045, -0.004], [-0.018, 0.045, 0.004], 0.012, [0.6, 0.6, 0.62], "metal", segments=12)]
    right = placed(fist(r), [0, 0, 0], [0, 0, -10]) + forearm([0.035, -0.025, -0.05], (0.35, -0.45, -1.0))
    hand = placed(fist(0.012), [0, 0, 0], [0, 0, 20], mirror=True)
    left = {"parent": "Hands", "at": [-0.26, -0.11, 0.0],
            "parts": _about(hand, [-0.035, -0.02, -0.05]) + forearm([0, 0, 0], (-0.3, -0.5, -1.0), watch=True)}
    return {"weapon": [], "held": grenade, "right": right, "left": left, "magazine": None, "bones": {}}


# ---------------------------------------------------------------- knife

def knife():
    """A combat knife in the right fist, the blade forward: a clip-point
    steel blade with a darker spine, a guard, a rubber handle and pommel;
    the left hand raised low at the left as a guard."""
    blade = [
        box([0, 0.0, 0.11], [0.004, 0.028, 0.13], BLADE, "metal"),
        box([0, 0.0125, 0.11], [0.0055, 0.006, 0.13], [0.5, 0.52, 0.55], "metal"),
        box([0, -0.006, 0.183], [0.0038, 0.017, 0.032], BLADE, "metal", [-24, 0, 0]),
        box([0, 0.008, 0.178], [0.0036, 0.014, 0.03], BLADE, "metal", [22, 0, 0]),
        box([0, 0.0, 0.042], [0.052, 0.012, 0.01], BLUED, "metal"),
        box([0, -0.002, -0.02], [0.024, 0.032, 0.11], RUBBER, "polymer"),
        box([0, -0.002, -0.078], [0.028, 0.036, 0.012], BLUED, "metal"),
    ]
    for z in (-0.05, -0.03, -0.01, 0.01):
        blade.append(box([0, -0.018, z], [0.026, 0.004, 0.006], [0.12, 0.12, 0.12], "polymer"))
    hand = placed(grip_hand(0.012, 0.016, index_on_trigger=False), [0, -0.002, 0.03], [90, 0, 0])
    right = hand + forearm([0.022, 0.012, -0.07], (0.3, -0.35, -1.0))
    fist_parts = placed(fist(0.012), [0, 0, 0], [0, 0, 25], mirror=True)
    left = {"parent": "Hands", "at": [-0.25, -0.1, 0.02],
            "parts": _about(fist_parts, [-0.035, -0.02, -0.05]) + forearm([0, 0, 0], (-0.3, -0.5, -1.0), watch=True)}
    return {"weapon": blade, "right": right, "left": left, "magazine": None, "bones": {}}
