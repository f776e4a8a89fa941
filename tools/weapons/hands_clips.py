"""The first-person hands' motions, written as key-pose clips ("poses"
generator, engine/anim/clip_generators.h) for the hands controllers
(tools/weapons/make_hands.py): the draw and put-away, breathing, walking
and running sway, aiming, the shot's recoil (with the shotgun's pump and
the rifle's bolt), the reloads (magazine, shell by shell, break-open), the
grenade's throw, the knife's stab and a look at the weapon now and then.

Every pose sets every moving bone of the rig, as an offset from its rest
place (metres, in its parent's frame) and a turn (Euler degrees) added to
its rest rotation (the weapon's slight inward yaw; other bones rest unturned). The clip lengths are the weapon table's: the
behaviour of the hands (when a shot fires, a case flies, a round is in)
keys off fractions of them, so only the movement lives here.
Depends on shapes.py.
"""
from shapes import add, rotate, scale, sub

ZERO = [0, 0, 0]


class Rig:
    """The moving bones of one hands object and where each rests."""

    def __init__(self, rest, rest_turn=None):
        self.rest = rest  # bone -> rest position in its parent's frame
        self.rest_turn = rest_turn or {}  # bone -> rest rotation where it is not unturned

    def pose(self, at, moves=None):
        moves = moves or {}
        pos, rot = {}, {}
        for bone, rest in self.rest.items():
            offset, turn = moves.get(bone, (ZERO, ZERO))
            pos[bone] = [round(c, 4) + 0.0 for c in add(rest, offset)]
            rot[bone] = [round(c, 3) + 0.0 for c in add(self.rest_turn.get(bone, ZERO), turn)]
        return {"at": round(at, 4), "position": pos, "rotation": rot}

    def clip(self, length, loop, keys, smooth=True, track=None):
        """keys: [(fraction, {bone: (offset, rotation)})]; a looping clip
        comes back to its first key by itself. `track(t)` gives more bones'
        moves at any fraction (a launch point's arc); its corner at ARC_PEAK
        gets a key of its own (straight lines between keys only)."""
        if track:
            keys = [(at, merge(m, track(at))) for at, m in _with_key(keys, ARC_PEAK, loop)]
        return {"generator": "poses", "params": {
            "length": length, "loop": loop, "interpolation": "smooth" if smooth else "linear",
            "poses": [self.pose(at, moves) for at, moves in keys]}}


ARC_PEAK = 0.2  # fraction of the shot at which the launch arcs turn back


def _lerp_moves(a, b, f):
    out = {}
    for bone in set(a) | set(b):
        (pa, ra), (pb, rb) = a.get(bone, (ZERO, ZERO)), b.get(bone, (ZERO, ZERO))
        out[bone] = (add(pa, scale(sub(pb, pa), f)), add(ra, scale(sub(rb, ra), f)))
    return out


def _with_key(keys, at, loop):
    """The keys with one more at `at`, on the straight line between its neighbours."""
    if any(abs(k - at) < 1e-9 for k, _ in keys):
        return keys
    ends = keys + ([(1, keys[0][1])] if loop else [])
    for (k0, m0), (k1, m1) in zip(ends, ends[1:]):
        if k0 < at < k1:
            return sorted(keys + [(at, _lerp_moves(m0, m1, (at - k0) / (k1 - k0)))], key=lambda k: k[0])
    return keys


def launch_arc(bone, rest, recoil, kick):
    """A launch point's bone through a shot as the launcher's and the
    grenade's have always thrown: back by `recoil` m and tipped up by
    `kick` degrees at ARC_PEAK, then evenly home; so their rounds fly as
    they always have whatever the visible weapon does."""
    def at(t):
        f = t / ARC_PEAK if t <= ARC_PEAK else (1 - t) / (1 - ARC_PEAK)
        return {bone: ([0, recoil * 0.2 * f, -recoil * 1.3 * f], [-kick * f, 0, 0])}
    return at


def hands(offset, turn=ZERO):
    return {"Hands": (offset, turn)}


def merge(*moves):
    out = {}
    for m in moves:
        out.update(m)
    return out


# ---------------------------------------------------------------- idle, walk, run, aim

def idle(rig, length=3.0):
    """Breathing: a slow rise and fall with a hint of drift."""
    return rig.clip(length, True, [(0, {}), (0.5, hands([0.0015, -0.0045, 0], [0.7, 0.3, 0.3]))])


def bob(rig, length, base, turn, side, drop, roll):
    """A stepping cycle round a base pose: the weapon dips at each footfall
    (a quarter and three quarters through) and swings from side to side."""
    def at(dx, dy, dr):
        return hands(add(base, [dx, dy, 0]), add(turn, [abs(dr) * 0.5, dr * 0.4, dr]))
    return rig.clip(length, True, [(0, at(0, 0, 0)), (0.25, at(side, -drop, -roll)),
                                   (0.5, at(0, -drop * 0.15, 0)), (0.75, at(-side, -drop, roll))])


def walk(rig):
    return bob(rig, 0.8, ZERO, ZERO, 0.011, 0.012, 1.4)


# Lowered and turned across the body, but no further than keeps the gun in
# the frame: lower, and a run's footfalls took it out of sight.
RUN_OFFSET = [-0.025, -0.03, -0.02]  # metres: the weapon lowered and drawn in
RUN_TURN = [8, -16, 12]              # degrees: muzzle down and across the body, canted


def run(rig, one_handed=False):
    if one_handed:
        return bob(rig, 0.5, [0, -0.03, -0.02], [10, 0, 0], 0.02, 0.03, 4)
    return bob(rig, 0.5, RUN_OFFSET, RUN_TURN, 0.018, 0.02, 3.0)


def aim(rig, offset):
    """The sights brought up to the eye and held there."""
    return rig.clip(0.3, True, [(0, hands(offset)), (0.5, hands(add(offset, [0, -0.0015, 0]), [0.2, 0, 0]))])


def aim_walk(rig, offset):
    return bob(rig, 0.8, offset, ZERO, 0.004, 0.005, 0.5)


def inspect(rig, length=2.0):
    """Now and then a look along the weapon: turned towards the eye, tipped
    on its side and back."""
    look = merge(hands([-0.03, 0.025, 0.0]), {"Weapon": (ZERO, [-6, -16, 24])})
    return rig.clip(length, False, [(0, {}), (0.25, look), (0.45, merge(look, hands([-0.032, 0.022, 0.0], [1, 1, 0]))),
                                    (0.7, look), (1, {})])


# ---------------------------------------------------------------- draw, put away

def draw(rig, length, drop=0.36):
    low = hands([0.04, -drop, -0.08], [38, -12, -18])
    return rig.clip(length, False, [(0, low), (0.7, hands([0, 0.004, 0], [-2, 0, 0])), (1, {})])


def put_away(rig, length, drop=0.36):
    low = hands([0.04, -drop, -0.08], [38, -12, -18])
    return rig.clip(length, False, [(0, {}), (0.25, hands([0, 0.01, 0], [-3, 0, 0])), (1, low)])


# ---------------------------------------------------------------- shots

def _kick(recoil, kick, f=1.0):
    return {"Weapon": ([0, recoil * 0.3 * f, -recoil * f], [-kick * f, 0, kick * 0.08 * f])}


def shot(rig, length, recoil, kick, base=ZERO, extra=(), track=None):
    """The recoil: the weapon snaps back and up within about 40 ms and
    settles; the hands follow a little. `extra` adds keys after the settle
    (the pump, the bolt). It plays once per click: a looping shot would fire
    again in the next pass while the hands fade back to their idle pose."""
    peak = min(0.04 / length, 0.35)
    settle = min(peak + 0.2 / length, 0.8 if extra else 0.9)
    keys = [(0, hands(base)),
            (peak, merge(hands(add(base, [0, 0.002, -recoil * 0.35]), [-kick * 0.2, 0, 0]), _kick(recoil, kick))),
            (min(peak * 2.2, settle * 0.6), merge(hands(add(base, [0, 0.001, -recoil * 0.15]), [-kick * 0.08, 0, 0]),
                                                  _kick(recoil, kick, 0.45)))]
    if extra:
        keys += [(at, merge(hands(base), m)) for at, m in extra]
    else:
        keys += [(settle, merge(hands(base), _kick(recoil, -kick * 0.04, 0.0)))]
    keys.append((1, hands(base)))
    return rig.clip(length, False, keys, smooth=False, track=track)


def pump_action(rig, port_roll=-6):
    """The pump racked back and home after the shot (the case flies at half)."""
    back = {"Pump": ([0, 0, -0.085], ZERO), "Weapon": (ZERO, [-2, 0, port_roll])}
    return [(0.3, {}), (0.42, back), (0.52, back), (0.66, {"Weapon": (ZERO, [1, 0, 0])}), (0.8, {})]


def bolt_action(rig, knob):
    """The right hand leaves the grip for the bolt: up, back (the case flies
    at 0.55), forward, down, and back to the grip."""
    reach = sub(knob, [0.028, -0.03, -0.012])
    tilt = {"Weapon": (ZERO, [-3, 4, -10])}
    up = merge(tilt, {"RightArm": (reach, [0, 0, 10]), "Bolt": (ZERO, [0, 0, 75])})
    back = merge(tilt, {"RightArm": (add(reach, [0, 0, -0.075]), [0, 0, 10]), "Bolt": ([0, 0, -0.075], [0, 0, 75])})
    return [(0.22, {}), (0.32, merge(tilt, {"RightArm": (reach, ZERO)})), (0.4, up), (0.5, back), (0.6, back),
            (0.7, up), (0.78, merge(tilt, {"RightArm": (reach, ZERO)})), (0.9, {})]


# ---------------------------------------------------------------- reloads

def magazine_reload(rig, length, magazine, left_at):
    """Out with the empty magazine and in with a full one: the weapon tips
    to show its well, the left hand pulls the magazine and drops it, comes
    back with the new one, seats it (the sound at three quarters) and
    returns to its hold."""
    out = magazine["out"]
    grab = sub(add(magazine["at"], scale(out, 0.03)), left_at)
    tip = {"Weapon": ([0.0, 0.01, 0.0], [-10, 14, 30])}

    def hand_at(pull, turn=ZERO):
        return {"LeftArm": (add(grab, scale(out, pull)), turn), "Magazine": (scale(out, pull), ZERO)}

    gone = {"LeftArm": (add(grab, scale(out, 0.34)), [20, 0, 0]), "Magazine": (add(scale(out, 0.45), [0, 0, -0.1]),
                                                                                [30, 0, 0])}
    return rig.clip(length, False, [
        (0, {}),
        (0.12, merge(tip, hands([-0.02, 0.015, 0]))),
        (0.22, merge(tip, hands([-0.02, 0.015, 0]), {"LeftArm": (grab, ZERO)})),
        (0.3, merge(tip, hands([-0.02, 0.015, 0]), hand_at(0.1))),
        (0.42, merge(tip, hands([-0.02, 0.012, 0]), gone)),
        (0.52, merge(tip, hands([-0.02, 0.012, 0]), gone, {"Magazine": (add(scale(out, 0.3), [0, 0, -0.02]), ZERO)})),
        (0.62, merge(tip, hands([-0.02, 0.015, 0]), hand_at(0.07, [5, 0, 0]))),
        (0.7, merge(tip, hands([-0.02, 0.015, 0]), hand_at(0.012))),
        (0.75, merge({"Weapon": ([0.0, 0.016, 0.0], [-13, 14, 30])}, hands([-0.02, 0.02, 0]), hand_at(-0.004))),
        (0.86, merge({"Weapon": (ZERO, [-4, 6, 12])}, {"LeftArm": (scale(grab, 0.3), ZERO)})),
        (1, {})])


def shell_reload(rig, length, port, pump_at, left_at, shell_at):
    """One shell pushed into the loading port under the receiver: the gun
    rolls its belly to the eye, the left hand leaves the pump, comes up
    from below with a shell and thumbs it in, and goes back to the pump."""
    roll = {"Weapon": ([0, 0.01, 0], [-4, 8, -26])}
    wrist_below_port = sub(sub(port, pump_at), left_at)  # the left arm hangs from the pump
    low_shell = add(sub(port, shell_at), [0, -0.3, -0.12])
    low_hand = add(wrist_below_port, [0.005, -0.33, -0.17])
    return rig.clip(length, False, [
        (0, {}),
        (0.16, merge(roll, {"LeftArm": (add(wrist_below_port, [0.0, -0.14, -0.1]), [15, 0, 0])})),
        (0.28, merge(roll, {"LeftArm": (low_hand, [20, 0, 0]), "Magazine": (ZERO, ZERO)})),
        (0.29, merge(roll, {"LeftArm": (low_hand, [20, 0, 0]), "Magazine": (low_shell, ZERO)})),
        (0.52, merge(roll, {"LeftArm": (add(wrist_below_port, [0.004, -0.05, -0.075]), [8, 0, 0]),
                            "Magazine": (add(sub(port, shell_at), [0, -0.028, -0.01]), ZERO)})),
        (0.66, merge(roll, {"LeftArm": (add(wrist_below_port, [0.004, -0.03, -0.045]), [4, 0, 0]),
                            "Magazine": (ZERO, ZERO)})),
        (0.8, merge({"Weapon": (ZERO, [-2, 4, -12])}, {"LeftArm": (scale(wrist_below_port, 0.4), ZERO)})),
        (1, {})])


def break_reload(rig, length, hinge, chamber, left_at, open_angle=42):
    """The launcher broken open: the barrel drops on its hinge, the left hand
    fetches a round from below, slides it into the chamber and the barrel
    is snapped shut (the sound at three quarters)."""
    def in_weapon(barrel_local):
        return add(hinge, rotate([open_angle, 0, 0], barrel_local))

    tip = {"Weapon": ([0, 0.02, 0.0], [-12, 12, 16])}
    opened = merge(tip, {"Barrel": (ZERO, [open_angle, 0, 0])})
    behind = add(chamber, [0, 0, -0.1])
    hand_off = [0.0, -0.045, -0.03]

    def hand_with_round(barrel_local, turn=ZERO):
        return {"LeftArm": (sub(add(in_weapon(barrel_local), hand_off), left_at), turn),
                "Magazine": (sub(barrel_local, chamber), ZERO)}

    below = add(chamber, [0, -0.32, -0.2])
    return rig.clip(length, False, [
        (0, {}),
        (0.1, tip),
        (0.2, merge(opened, {"LeftArm": ([0, -0.12, -0.08], [20, 0, 0])})),
        (0.3, merge(opened, {"LeftArm": ([0, -0.3, -0.15], [25, 0, 0])})),
        (0.31, merge(opened, {"LeftArm": ([0, -0.3, -0.15], [25, 0, 0]), "Magazine": (sub(below, chamber), ZERO)})),
        (0.5, merge(opened, hand_with_round(behind, [5, 0, 0]))),
        (0.62, merge(opened, hand_with_round(chamber))),
        (0.68, merge(opened, {"LeftArm": (sub(add(in_weapon(add(chamber, [0, -0.03, 0.12])), [0, -0.04, 0]), left_at),
                                          ZERO)})),
        (0.75, merge({"Weapon": ([0, 0.025, 0], [-16, 12, 16])}, {"LeftArm": ([0, 0.02, 0.0], ZERO)})),
        (0.88, merge({"Weapon": (ZERO, [-4, 4, 6])})),
        (1, {})])


# ---------------------------------------------------------------- grenade, knife

def throw(rig, length, release):
    """The grenade's throw: wound back up past the ear (the left hand points
    ahead), hurled forward (let go at half), the arm follows through out of
    sight and comes back up with the next grenade (seen again at 0.95).
    `release` is the release bone's arc (launch_arc)."""
    keys = [(0, {}),
            (0.2, {"Weapon": ([0.03, 0.1, -0.1], [-30, 8, -12]), "LeftArm": ([0.07, 0.09, 0.14], [-14, 0, 0])}),
            (0.3, {"Weapon": ([0.04, 0.135, -0.145], [-42, 10, -15]), "LeftArm": ([0.1, 0.12, 0.2], [-20, 0, 0])}),
            (0.4, {"Weapon": ([0.0, 0.14, 0.03], [-10, 5, -5]), "LeftArm": ([0.06, 0.02, 0.1], [-5, 0, 0])}),
            (0.5, {"Weapon": ([-0.05, 0.11, 0.2], [25, 0, 5]), "LeftArm": ([0.02, -0.08, 0.0], [10, 0, 0])}),
            (0.64, {"Weapon": ([-0.12, -0.28, 0.14], [60, 0, 15]), "LeftArm": ([0.0, -0.05, 0.0], ZERO)}),
            (0.8, {"Weapon": ([0.02, -0.32, -0.06], [35, 0, 0])}),
            (0.92, {"Weapon": ([0.0, -0.04, -0.01], [6, 0, 0])}),
            (1, {})]
    return rig.clip(length, False, keys, smooth=False, track=release)


def dip(rig, length):
    """A short look down at the hand and back (the grenade's and the knife's
    reload, which has nothing to load)."""
    return rig.clip(length, False, [(0, {}), (0.4, hands([0, -0.03, -0.01], [8, 0, 4])), (1, {})])


def stab(rig, length, reach, rest_weapon):
    """The knife's stab: out fast, held a moment, back; it is live only in
    its first part (KnockWithKnife.percent). The blade's path is the one
    the knife's reach was measured with."""
    out = {"Hands": ([-0.06, 0.05, 0.04], ZERO),
           "Weapon": (sub([0, 0.08, 0.04 + reach], rest_weapon), [6, 0, 0]),
           "LeftArm": ([0.03, -0.04, -0.03], [10, 0, 0])}
    return rig.clip(length, False, [(0, {}), (0.25, out), (0.45, out), (1, {})])
