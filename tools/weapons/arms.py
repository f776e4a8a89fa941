"""The player's first-person hands and forearms for the view models
(tools/weapons/make_hands.py): a hand closed round a grip, a supporting
hand under a fore-end, a fist, and the forearm with its jacket sleeve that
runs from the wrist out of the picture. Built from shapes.py parts.

A hand is drawn in its grip's frame: the origin where the web of the hand
meets the top of the grip, y up along the grip, z forward, x to the right;
`g` is half the grip's width (x) and `d` half its depth (z), in metres.
Left hands are the right ones mirrored (shapes.placed(mirror=True)).
"""
from shapes import add, ball, limb, rod, scale, unit

SKIN = [0.72, 0.54, 0.44]
KNUCKLE = [0.66, 0.48, 0.39]
SLEEVE = [0.23, 0.26, 0.19]   # an olive field jacket
CUFF = [0.15, 0.17, 0.12]
WATCH = [0.08, 0.08, 0.09]

FINGER = 0.0095  # radius of a finger, metres


def pad(position, size, color, material, rotation=None):
    """A rounded pad of flesh (the back of a hand, a palm) filling about the
    box of `size`: an ellipsoid a little larger than the box's half sizes,
    so the hand has no corners."""
    p = ball(position, 0.5, color, material, [c * 1.12 for c in size], segments=14)
    if rotation and any(rotation):
        p["rotation"] = [round(c, 4) + 0.0 for c in rotation]
    return p


def grip_hand(g, d, index_on_trigger=True):
    """A right hand closed round a grip: the back of the hand on the right
    of the grip, three fingers round its front, the index finger along the
    trigger guard and the thumb down the left side."""
    right, left, front, back = g + 0.011, -g - 0.008, d + FINGER * 0.9, -d
    parts = [
        # the back of the hand and the heel of the palm round the back strap
        pad([g + 0.012, -0.038, -0.012], [0.022, 0.07, 0.085], SKIN, "skin", [0, -6, 0]),
        pad([0.002, -0.046, back - 0.011], [2 * g + 0.018, 0.062, 0.024], SKIN, "skin"),
        ball([g + 0.006, -0.004, back - 0.006], 0.016, SKIN, "skin", [1, 0.8, 1.2]),
        # the thumb's root and the thumb down the left side
        ball([left - 0.004, -0.03, back - 0.004], 0.018, SKIN, "skin", [0.8, 1.3, 1.1]),
        limb([left - 0.004, -0.012, back + 0.004], [left - 0.002, -0.004, 0.03], 0.0095, SKIN, "skin"),
    ]
    for y in (-0.024, -0.044, -0.063):
        parts += [limb([right, y, front - 0.01], [left + 0.004, y - 0.002, front], FINGER, SKIN, "skin"),
                  limb([left + 0.002, y - 0.002, front - 0.002], [left + 0.002, y - 0.004, front - 0.022],
                       FINGER * 0.9, KNUCKLE, "skin")]
    if index_on_trigger:
        parts += [limb([right, -0.006, front - 0.006], [right - 0.004, -0.008, front + 0.026], FINGER, SKIN, "skin"),
                  limb([right - 0.004, -0.008, front + 0.026], [0.003, -0.014, front + 0.032], FINGER * 0.9, KNUCKLE,
                       "skin")]
    else:
        parts.append(limb([right, -0.006, front - 0.01], [left + 0.004, -0.007, front], FINGER, SKIN, "skin"))
    return parts


def support_hand(width, depth):
    """A right hand under a fore-end `width` wide (x), seen as the left hand
    once mirrored: the palm under it, the thumb along the near side, the
    fingers curled up the far side. The fore-end's bottom is at y = 0."""
    w = width / 2
    parts = [
        pad([0.004, -0.014, 0.0], [width + 0.012, 0.024, 0.085], SKIN, "skin"),
        ball([w + 0.006, -0.01, -0.03], 0.02, SKIN, "skin", [0.9, 1.0, 1.3]),
        limb([w + 0.008, -0.006, -0.028], [w + 0.007, 0.004 + depth * 0.1, 0.036], 0.0105, SKIN, "skin"),
    ]
    for z in (0.032, 0.011, -0.01, -0.03):
        parts.append(limb([-w - 0.007, -0.012, z], [-w - 0.006, 0.004 + depth * 0.25, z + 0.006], FINGER, KNUCKLE,
                          "skin"))
    return parts


def fist(radius):
    """A right hand closed round a ball of `radius` held in front of the palm
    (the grenade), the ball's centre at the origin."""
    r = radius
    parts = [pad([r + 0.012, -0.004, -0.01], [0.022, 0.075, 0.08], SKIN, "skin"),
             ball([0.0, -0.01, -r - 0.012], 0.026, SKIN, "skin", [1.2, 1.1, 0.7]),
             limb([-r - 0.004, -0.03, -0.01], [-r * 0.6, 0.004, r * 0.9], 0.01, SKIN, "skin")]
    for y in (-0.024, -0.004, 0.016):
        parts.append(limb([r + 0.006, y, r * 0.3], [-r * 0.3, y, r + 0.006], FINGER, KNUCKLE, "skin"))
    return parts


def forearm(wrist, toward, length=0.42, watch=False):
    """The wrist, a little bare skin and the jacket sleeve running from
    `wrist` along `toward` (a direction) for `length` metres."""
    d = unit(toward)
    cuff = add(wrist, scale(d, 0.055))
    parts = [limb(wrist, cuff, 0.024, SKIN, "skin"),
             rod(add(cuff, scale(d, -0.004)), add(cuff, scale(d, 0.03)), 0.037, CUFF, "cloth"),
             limb(add(cuff, scale(d, 0.03)), add(wrist, scale(d, length)), 0.042, SLEEVE, "cloth")]
    if watch:
        parts.append(rod(add(wrist, scale(d, 0.03)), add(wrist, scale(d, 0.048)), 0.027, WATCH, "polymer"))
    return parts
