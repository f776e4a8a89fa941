// The zombie mannequin's motions, made by clip generators from a handful of
// tunable numbers (content/zombie/clips and the example clips name them):
// "mannequin_idle", "mannequin_walk", "mannequin_run", "mannequin_crawl",
// "mannequin_attack", "mannequin_hit", "mannequin_scream", "mannequin_eat",
// "mannequin_getup_back", "mannequin_getup_front", "mannequin_death".
// Every parameter is optional, with its default and range below. Common
// ones: "length" (s), "speed" (m/s of root motion for cycles), "stride"
// (degrees of leg swing), "arms" (degrees).
//
// The poses write limb angles as swings: a positive x swings an arm or leg
// forward, a negative one bends a knee back. A hanging limb turns the other
// way about x, so finishMannequin flips them into bone turns. Other angles
// are local Euler degrees of the bone: a positive x turn tips an upright
// bone (spine, head) forward.
//
// Depends on: anim/clip_generators.h.
#include <string>
#include <utility>

#include "engine/anim/clip_generators.h"

namespace gs {
namespace {

using Rot = std::pair<std::string, Vec3>;

// A curve that rises to `value` between the fractions a and b of the clip,
// holds until c and falls back to 0 at d.
AnimationCurve pulse(float length, float a, float b, float c, float d, float value) {
  // The outer keys hold the curve at 0 at both ends of the clip, and the four inner ones shape the
  // pulse. The fractions are scaled by length here, so callers think in parts of the clip and not
  // in seconds.
  return AnimationCurve({{0, 0, 0, 0},
                         {a * length, 0, 0, 0},
                         {b * length, value, 0, 0},
                         {c * length, value, 0, 0},
                         {d * length, 0, 0, 0},
                         {length, 0, 0, 0}});
}

// Matches by part of the name and by case: "LeftUpperLeg" and "RightFoot" are limbs, while "Hips",
// "Spine", "Chest" and "Head" are not. A bone newly added to a pose gets its x flipped or not by
// this test alone.
bool isLimb(const std::string& bone) {
  for (const char* part : {"Arm", "Leg", "Foot", "Hand"})
    if (bone.find(part) != std::string::npos) return true;
  return false;
}

// The last step of every generator here. It changes the recipe's poses in place, so it must run
// once per recipe, after r.poses is filled; a second pass would turn the limbs back. Only x
// changes sign: a LeftUpperLeg swing of 25 becomes -25, its sideways z stays, and a Hips pitch of
// 80 is left alone.
std::shared_ptr<AnimationClip> finishMannequin(PoseClipRecipe& r, ClipParams& p) {
  for (KeyPose& k : r.poses)
    for (auto& [bone, e] : k.rotations)
      if (isLimb(bone)) e.x = -e.x;
  return buildPoseClip(r, p);
}

// Walking and running share one gait: two key poses per step, mirrored.
std::shared_ptr<AnimationClip> gait(ClipParams& p, float length, float speed, float stride, float knee, float arms,
                                    float lean, float bob, const char* name) {
  PoseClipRecipe r;
  r.name = name;
  // number() takes the parameter's name, its default and the two ends of its range. The defaults
  // come from walk() or run(), so the two gaits differ only in those and in the clip's name.
  r.length = p.number("length", length, 0.1f, 10);
  float v = p.number("speed", speed, 0, 10);
  stride = p.number("stride", stride, 0, 80);
  knee = p.number("knee", knee, 0, 120);
  arms = p.number("arms", arms, 0, 90);
  float raise = p.number("armsRaise", 0, 0, 100);  // zombies reach forward
  lean = p.number("lean", lean, -30, 60);
  bob = p.number("bob", bob, 0, 0.2f);
  // The poses at 0 and 0.25 describe one step with the left leg leading; mirroring gives the other
  // step, so right-leading poses are not written out.
  r.mirror = true;
  // Root motion is set apart from the leg swing: the walk covers 1.1 s * 1 m/s = 1.1 m a cycle,
  // the run 0.7 * 3.5 = 2.45 m. Changing speed alone leaves stride and length as they were, so the
  // feet would slide; tune them together.
  r.rootVelocity = {0, 0, v};
  // Left heel ahead, right leg behind, arms swinging against the legs. raise is added to both
  // upper arms, so reaching forward shifts the swing without removing it. lean is split between
  // spine and chest and the head takes back 0.6 of it: the run's 12 gives 6 + 6 - 7.2, leaving the
  // face 4.8 degrees down. The hips are at their lowest here, 0.93 for the walk.
  KeyPose contact{0,
                  {Rot{"LeftUpperLeg", {stride, 0, 0}},
                   Rot{"RightUpperLeg", {-stride, 0, 0}},
                   Rot{"LeftLowerLeg", {-knee * 0.15f, 0, 0}},
                   Rot{"RightLowerLeg", {-knee * 0.4f, 0, 0}},
                   Rot{"LeftFoot", {-stride * 0.3f, 0, 0}},
                   Rot{"RightFoot", {stride * 0.3f, 0, 0}},
                   Rot{"LeftUpperArm", {-arms + raise, 0, 0}},
                   Rot{"RightUpperArm", {arms + raise, 0, 0}},
                   Rot{"LeftLowerArm", {raise * 0.2f + arms * 0.3f, 0, 0}},
                   Rot{"RightLowerArm", {raise * 0.2f + arms * 0.3f, 0, 0}},
                   Rot{"Spine", {lean * 0.5f, -stride * 0.2f, 0}},
                   Rot{"Chest", {lean * 0.5f, -stride * 0.15f, 0}},
                   Rot{"Head", {-lean * 0.6f, stride * 0.2f, 0}}},
                  {{"Hips", {0, 0.95f - bob, 0}}}};
  // The left leg stands straight under the body while the right knee bends by the full knee angle
  // to bring that foot past. The hips are at their highest, 0.95 + 0.01 = 0.96 for the walk, so
  // bob moves them by one and a half times its value in all.
  KeyPose passing{0.25f,
                  {Rot{"LeftUpperLeg", {0, 0, 0}},
                   Rot{"RightUpperLeg", {stride * 0.3f, 0, 0}},
                   Rot{"LeftLowerLeg", {-knee * 0.1f, 0, 0}},
                   Rot{"RightLowerLeg", {-knee, 0, 0}},
                   Rot{"LeftFoot", {0, 0, 0}},
                   Rot{"RightFoot", {knee * 0.2f, 0, 0}},
                   Rot{"LeftUpperArm", {raise, 0, 0}},
                   Rot{"RightUpperArm", {raise, 0, 0}},
                   Rot{"LeftLowerArm", {raise * 0.2f + arms * 0.2f, 0, 0}},
                   Rot{"RightLowerArm", {raise * 0.2f + arms * 0.2f, 0, 0}},
                   Rot{"Spine", {lean * 0.5f, 0, 0}},
                   Rot{"Chest", {lean * 0.5f, 0, 0}},
                   Rot{"Head", {-lean * 0.6f, 0, 0}}},
                  {{"Hips", {0, 0.95f + bob * 0.5f, 0}}}};
  r.poses = {contact, passing};
  return finishMannequin(r, p);
}

// The numbers are, in order, the defaults for length, speed, stride, knee, arms, lean and bob; a
// clip that names one of these parameters replaces it.
std::shared_ptr<AnimationClip> walk(ClipParams& p) { return gait(p, 1.1f, 1.0f, 25, 35, 15, 4, 0.02f, "mannequin_walk"); }
std::shared_ptr<AnimationClip> run(ClipParams& p) { return gait(p, 0.7f, 3.5f, 40, 80, 40, 12, 0.04f, "mannequin_run"); }

// Breathing between two poses, half a cycle apart. The left and right arms get opposite z turns so
// that they spread evenly to both sides, a pattern the other clips follow too.
std::shared_ptr<AnimationClip> idle(ClipParams& p) {
  PoseClipRecipe r;
  r.name = "mannequin_idle";
  r.length = p.number("length", 2.4f, 0.2f, 20);
  float breath = p.number("breath", 2.5f, 0, 15);
  float arms = p.number("arms", 8, -30, 100);
  float sway = p.number("sway", 2, 0, 15);
  // Head and spine sway against each other: with sway 2 the head turns from -2 to 2 degrees about
  // y while the spine rolls from 0.6 to -0.6.
  KeyPose a{0,
            {Rot{"Chest", {0, 0, 0}}, Rot{"Head", {0, -sway, 0}}, Rot{"Spine", {0, 0, sway * 0.3f}},
             Rot{"LeftUpperArm", {arms, 0, -4}}, Rot{"RightUpperArm", {arms, 0, 4}},
             Rot{"LeftLowerArm", {arms * 0.4f, 0, 0}}, Rot{"RightLowerArm", {arms * 0.4f, 0, 0}}},
            {{"Hips", {0, 0.95f, 0}}}};
  // The breath is in: the chest tips back by breath, the head comes forward by half of it to keep
  // the gaze steadier, and the arms lift 3 degrees and spread 2 more.
  KeyPose b{0.5f,
            {Rot{"Chest", {-breath, 0, 0}}, Rot{"Head", {breath * 0.5f, sway, 0}}, Rot{"Spine", {0, 0, -sway * 0.3f}},
             Rot{"LeftUpperArm", {arms + 3, 0, -6}}, Rot{"RightUpperArm", {arms + 3, 0, 6}},
             Rot{"LeftLowerArm", {arms * 0.4f + 3, 0, 0}}, Rot{"RightLowerArm", {arms * 0.4f + 3, 0, 0}}},
            {{"Hips", {0, 0.945f, 0}}}};
  r.poses = {a, b};
  return finishMannequin(r, p);
}

std::shared_ptr<AnimationClip> crawl(ClipParams& p) {
  PoseClipRecipe r;
  r.name = "mannequin_crawl";
  r.length = p.number("length", 1.6f, 0.2f, 10);
  float v = p.number("speed", 0.45f, 0, 5);
  // The shared parameter names get another meaning here: "arms" is how far an arm pulls through in
  // degrees, and "stride" how far the legs trail.
  float reach = p.number("arms", 40, 0, 90);
  float drag = p.number("stride", 10, 0, 60);
  r.mirror = true;
  // At the defaults 0.45 m/s over 1.6 s moves the body 0.72 m per cycle, both arms having pulled
  // once.
  r.rootVelocity = {0, 0, v};
  // Prone: the hips pitch forward so the body lies along +z.
  KeyPose a{0,
            {Rot{"Hips", {80, 0, 0}}, Rot{"Head", {-60, 10, 0}}, Rot{"Chest", {0, 0, 5}},
             Rot{"LeftUpperArm", {170 - reach * 0.5f, 0, -10}}, Rot{"RightUpperArm", {170 - reach * 1.5f, 0, 10}},
             Rot{"LeftLowerArm", {10, 0, 0}}, Rot{"RightLowerArm", {60, 0, 0}},
             Rot{"LeftUpperLeg", {-drag, 0, -5}}, Rot{"RightUpperLeg", {drag * 0.5f, 0, 5}},
             Rot{"LeftLowerLeg", {-10, 0, 0}}, Rot{"RightLowerLeg", {-25, 0, 0}}},
            {{"Hips", {0, 0.22f, 0}}}};
  // Midway through the pull. With reach 40 the left arm goes from 150 to 130 and the right from
  // 110 to 130; the mirrored half carries on to 110 and 150, so each arm sweeps exactly reach
  // degrees. The base of 170 is nearly overhead, which for a prone body means ahead.
  KeyPose b{0.25f,
            {Rot{"Hips", {80, 0, 0}}, Rot{"Head", {-60, 0, 0}}, Rot{"Chest", {0, 0, 0}},
             Rot{"LeftUpperArm", {170 - reach, 0, -10}}, Rot{"RightUpperArm", {170 - reach, 0, 10}},
             Rot{"LeftLowerArm", {30, 0, 0}}, Rot{"RightLowerArm", {30, 0, 0}},
             Rot{"LeftUpperLeg", {0, 0, -5}}, Rot{"RightUpperLeg", {0, 0, 5}},
             Rot{"LeftLowerLeg", {-15, 0, 0}}, Rot{"RightLowerLeg", {-15, 0, 0}}},
            {{"Hips", {0, 0.25f, 0}}}};
  r.poses = {a, b};
  return finishMannequin(r, p);
}

// Four poses: arms half raised, drawn up, brought down at the strike fraction, and back. The
// damage curve is placed from the same fraction, so moving strike moves the blow and its damage
// window together.
std::shared_ptr<AnimationClip> attack(ClipParams& p) {
  PoseClipRecipe r;
  r.name = "mannequin_attack";
  r.length = p.number("length", 1.2f, 0.2f, 10);
  r.loop = p.flag("loop", false);
  float arms = p.number("arms", 60, 0, 120);
  float strike = p.number("strike", 0.45f, 0.05f, 0.95f);  // fraction where the blow lands
  std::string curve = p.text("damageCurve", "AttackCurve");
  std::string side = p.text("hand", "both");  // "both", "left", "right"
  // A weight for each arm: the one that does not strike still follows at 0.3, so the body does not
  // look split. Any text other than "left" or "right" gives both arms full weight.
  float l = side == "right" ? 0.3f : 1.0f, rgt = side == "left" ? 0.3f : 1.0f;
  KeyPose rest{0, {Rot{"LeftUpperArm", {40, 0, 0}}, Rot{"RightUpperArm", {40, 0, 0}}, Rot{"Chest", {0, 0, 0}}}, {}};
  // The windup peaks at 0.6 of the way to the blow, by default 0.27 of the clip or 0.324 s, with
  // the blow at 0.54 s. A full-weight arm rises to 40 + 100 = 140 degrees, a following one to 70.
  KeyPose windup{strike * 0.6f,
                 {Rot{"LeftUpperArm", {40 + 100 * l, 0, -20 * l}}, Rot{"RightUpperArm", {40 + 100 * rgt, 0, 20 * rgt}},
                  Rot{"LeftLowerArm", {40 * l, 0, 0}}, Rot{"RightLowerArm", {40 * rgt, 0, 0}},
                  Rot{"Chest", {-12, 0, 0}}, Rot{"Spine", {-6, 0, 0}}, Rot{"Head", {10, 0, 0}}},
                 {}};
  // Blends each arm between the strike angle and the resting 40 by its weight: with arms at 60 a
  // striking arm ends at 60 and a following one at 60 * 0.3 + 40 * 0.7 = 46.
  KeyPose blow{strike,
               {Rot{"LeftUpperArm", {arms * l + 40 * (1 - l), 0, 0}}, Rot{"RightUpperArm", {arms * rgt + 40 * (1 - rgt), 0, 0}},
                Rot{"LeftLowerArm", {5, 0, 0}}, Rot{"RightLowerArm", {5, 0, 0}},
                Rot{"Chest", {20, 0, 0}}, Rot{"Spine", {10, 0, 0}}, Rot{"Head", {-15, 0, 0}}},
               {}};
  KeyPose back{1, {Rot{"LeftUpperArm", {40, 0, 0}}, Rot{"RightUpperArm", {40, 0, 0}}, Rot{"LeftLowerArm", {10, 0, 0}},
                   Rot{"RightLowerArm", {10, 0, 0}}, Rot{"Chest", {0, 0, 0}}, Rot{"Spine", {0, 0, 0}}, Rot{"Head", {0, 0, 0}}},
               {}};
  r.poses = {rest, windup, blow, back};
  auto clip = finishMannequin(r, p);
  // The curve is added to the finished clip, and an empty name leaves it out. At the defaults it
  // starts to rise at 0.444 s, is 1 from 0.516 s to 0.684 s and is 0 again from 0.78 s, so the
  // window opens just before the blow and lasts past it.
  if (clip && !curve.empty())
    clip->curves.push_back({curve, pulse(clip->length, strike - 0.08f, strike - 0.02f, strike + 0.12f, strike + 0.2f, 1)});
  return clip;
}

std::shared_ptr<AnimationClip> hit(ClipParams& p) {
  PoseClipRecipe r;
  r.name = "mannequin_hit";
  r.length = p.number("length", 0.6f, 0.1f, 5);
  r.loop = false;
  float force = p.number("force", 25, 0, 80);
  float side = p.number("side", 0, -1, 1);  // -1 hit from the left, 1 from the right
  float high = p.number("height", 1, 0, 1);  // 1 head and chest, 0 the legs
  KeyPose a{0, {Rot{"Chest", {0, 0, 0}}, Rot{"Head", {0, 0, 0}}, Rot{"Spine", {0, 0, 0}}, Rot{"LeftUpperLeg", {0, 0, 0}},
                Rot{"RightUpperLeg", {0, 0, 0}}}, {}};
  // The recoil peaks early, at 0.12 s of 0.6, and the rest of the clip is recovery. height shifts
  // the x turns between the upper body and the legs: force 25 gives chest -25 and head -20 at
  // height 1, but thighs -15 and 7.5 at height 0. The spine's -10 and the turns from side do not
  // depend on height, so a low blow still rocks and twists the trunk.
  KeyPose b{0.2f,
            {Rot{"Chest", {-force * high, side * force * 0.6f, side * force * 0.3f}},
             Rot{"Head", {-force * 0.8f * high, side * force * 0.5f, 0}},
             Rot{"Spine", {-force * 0.4f, 0, side * force * 0.2f}},
             Rot{"LeftUpperLeg", {-force * (1 - high) * 0.6f, 0, 0}},
             Rot{"RightUpperLeg", {force * (1 - high) * 0.3f, 0, 0}}},
            {}};
  // Ends on a copy of the opening rotations, so the clip adds no lasting offset. Each pose owns
  // its rotations, and finishMannequin therefore flips each set once.
  KeyPose c{1, a.rotations, {}};
  r.poses = {a, b, c};
  return finishMannequin(r, p);
}

std::shared_ptr<AnimationClip> scream(ClipParams& p) {
  PoseClipRecipe r;
  r.name = "mannequin_scream";
  r.length = p.number("length", 2.2f, 0.3f, 10);
  r.loop = false;
  float arch = p.number("arch", 25, 0, 60);
  std::string curve = p.text("curve", "Screaming");
  KeyPose a{0, {Rot{"Chest", {0, 0, 0}}, Rot{"Head", {0, 0, 0}}, Rot{"LeftUpperArm", {10, 0, 0}}, Rot{"RightUpperArm", {10, 0, 0}}}, {}};
  // Negative x tips chest and head back. The head bends 1.2 times as far as the chest, with arch
  // 25 that is -30 on top of -25, so the face points up while the arms open to the sides.
  KeyPose b{0.2f,
            {Rot{"Chest", {-arch, 0, 0}}, Rot{"Head", {-arch * 1.2f, 0, 0}}, Rot{"LeftUpperArm", {20, 0, -50}},
             Rot{"RightUpperArm", {20, 0, 50}}, Rot{"LeftLowerArm", {40, 0, 0}}, Rot{"RightLowerArm", {40, 0, 0}}},
            {}};
  // Almost the same pose again, which holds the scream from 0.2 to 0.75 of the clip; the small
  // differences keep the body from freezing.
  KeyPose c{0.75f,
            {Rot{"Chest", {-arch * 0.9f, 0, 0}}, Rot{"Head", {-arch, 5, 0}}, Rot{"LeftUpperArm", {25, 0, -45}},
             Rot{"RightUpperArm", {25, 0, 45}}},
            {}};
  KeyPose d{1, {Rot{"Chest", {0, 0, 0}}, Rot{"Head", {0, 0, 0}}, Rot{"LeftUpperArm", {10, 0, 0}}, Rot{"RightUpperArm", {10, 0, 0}},
                Rot{"LeftLowerArm", {0, 0, 0}}, Rot{"RightLowerArm", {0, 0, 0}}}, {}};
  r.poses = {a, b, c, d};
  auto clip = finishMannequin(r, p);
  // The curve follows the held pose: at 2.2 s it rises from 0.22 s, is 1 from 0.44 s to 1.76 s and
  // drops to 0 by 2.024 s. An empty name leaves the clip without it.
  if (clip && !curve.empty()) clip->curves.push_back({curve, pulse(clip->length, 0.1f, 0.2f, 0.8f, 0.92f, 1)});
  return clip;
}

std::shared_ptr<AnimationClip> eat(ClipParams& p) {
  PoseClipRecipe r;
  r.name = "mannequin_eat";
  r.length = p.number("length", 2.5f, 0.3f, 10);
  r.loop = true;
  float bend = p.number("bend", 55, 0, 90);
  std::string channel = p.text("soundChannel", "");
  float command = p.number("soundCommand", 1, 1, 16);
  // Kneeling over the food, tearing at it with alternate hands.
  auto kneel = [&](float at, float bite, float leftReach, float rightReach) {
    // bend is shared equally by spine and chest. The elbow opens as the arm reaches: a reach of 30
    // leaves the forearm at 61 degrees, 60 leaves it at 52. The legs stay folded in every pose, so
    // the knees do not move.
    return KeyPose{at,
                   {Rot{"Spine", {bend * 0.5f, 0, 0}}, Rot{"Chest", {bend * 0.5f, 0, 0}}, Rot{"Head", {bite, 0, 0}},
                    Rot{"LeftUpperLeg", {95, 0, 0}}, Rot{"RightUpperLeg", {95, 0, 0}},
                    Rot{"LeftLowerLeg", {-150, 0, 0}}, Rot{"RightLowerLeg", {-150, 0, 0}},
                    Rot{"LeftUpperArm", {leftReach, 0, 0}}, Rot{"RightUpperArm", {rightReach, 0, 0}},
                    Rot{"LeftLowerArm", {70 - leftReach * 0.3f, 0, 0}}, Rot{"RightLowerArm", {70 - rightReach * 0.3f, 0, 0}}},
                   {{"Hips", {0, 0.45f, 0}}}};
  };
  // Both halves are written out, as this recipe sets no mirroring. The hands swap between 30 and
  // 60 at 0 and 0.5, and the head dips to 25 at 0.25 and 0.75 while they pass each other.
  r.poses = {kneel(0, 0, 30, 60), kneel(0.25f, 25, 45, 45), kneel(0.5f, 0, 60, 30), kneel(0.75f, 25, 45, 45)};
  auto clip = finishMannequin(r, p);
  if (clip && !channel.empty()) {
    // One bite sound per half cycle.
    AnimationCurve c({{0, 0, 0, 0}});
    // A gap of 1 ms between two keys makes the curve step instead of glide, so a reader of the
    // command does not linger on values between 0 and command.
    const float eps = 1e-3f, len = clip->length;
    // Each sound window is a tenth of the clip around a dip of the head: at 2.5 s they run from
    // 0.5 s to 0.75 s and from 1.75 s to 2 s. The curve returns to 0 between them, so the second
    // bite shows as a new rise.
    for (float at : {0.2f, 0.7f}) {
      c.addKey({at * len, 0, 0, 0});
      c.addKey({at * len + eps, command, 0, 0});
      c.addKey({(at + 0.1f) * len, command, 0, 0});
      c.addKey({(at + 0.1f) * len + eps, 0, 0, 0});
    }
    clip->curves.push_back({channel, c});
  }
  return clip;
}

// Lying on the back (hips pitched back) or the front, then sitting or
// pushing up, kneeling and standing.
std::shared_ptr<AnimationClip> getUp(ClipParams& p, bool fromBack) {
  PoseClipRecipe r;
  r.name = fromBack ? "mannequin_getup_back" : "mannequin_getup_front";
  r.length = p.number("length", 2.4f, 0.3f, 10);
  r.loop = false;
  // The sign alone decides which way the body lies: a negative pitch of the hips puts it on its
  // back, a positive one on its front.
  float lie = fromBack ? -88.0f : 88.0f;
  KeyPose lying{0,
                {Rot{"Hips", {lie, 0, 0}}, Rot{"Spine", {0, 0, 0}}, Rot{"Chest", {0, 0, 0}}, Rot{"Head", {0, 0, 0}},
                 Rot{"LeftUpperLeg", {0, 0, -8}}, Rot{"RightUpperLeg", {0, 0, 8}}, Rot{"LeftLowerLeg", {0, 0, 0}},
                 Rot{"RightLowerLeg", {0, 0, 0}}, Rot{"LeftUpperArm", {0, 0, -30}}, Rot{"RightUpperArm", {0, 0, 30}}},
                {{"Hips", {0, 0.12f, 0}}}};
  // The one pose where the two ways differ in kind; both meet again at kneel. From the back the
  // body sits up: the hips are still pitched -30, but spine and chest add 30 + 25, so the trunk
  // leans 25 forward over drawn-up knees. From the front the arms swing to 80 to push the chest
  // off the ground while the knees fold under.
  KeyPose up1 = fromBack
                    ? KeyPose{0.35f,
                              {Rot{"Hips", {-30, 0, 0}}, Rot{"Spine", {30, 0, 0}}, Rot{"Chest", {25, 0, 0}},
                               Rot{"LeftUpperLeg", {80, 0, -8}}, Rot{"RightUpperLeg", {80, 0, 8}},
                               Rot{"LeftLowerLeg", {-110, 0, 0}}, Rot{"RightLowerLeg", {-110, 0, 0}},
                               Rot{"LeftUpperArm", {-30, 0, -20}}, Rot{"RightUpperArm", {-30, 0, 20}}},
                              {{"Hips", {0, 0.2f, 0}}}}
                    : KeyPose{0.35f,
                              {Rot{"Hips", {60, 0, 0}}, Rot{"Spine", {0, 0, 0}}, Rot{"Chest", {-10, 0, 0}},
                               Rot{"LeftUpperLeg", {20, 0, -8}}, Rot{"RightUpperLeg", {20, 0, 8}},
                               Rot{"LeftLowerLeg", {-90, 0, 0}}, Rot{"RightLowerLeg", {-90, 0, 0}},
                               Rot{"LeftUpperArm", {80, 0, -10}}, Rot{"RightUpperArm", {80, 0, 10}}},
                              {{"Hips", {0, 0.4f, 0}}}};
  // A half kneel with the left thigh level in front and the right knee under the body, which lets
  // the figure rise over one foot. At 2.4 s it comes at 1.56 s.
  KeyPose kneel{0.65f,
                {Rot{"Hips", {20, 0, 0}}, Rot{"Spine", {15, 0, 0}}, Rot{"Chest", {10, 0, 0}},
                 Rot{"LeftUpperLeg", {90, 0, 0}}, Rot{"RightUpperLeg", {10, 0, 0}}, Rot{"LeftLowerLeg", {-100, 0, 0}},
                 Rot{"RightLowerLeg", {-120, 0, 0}}, Rot{"LeftUpperArm", {20, 0, -10}}, Rot{"RightUpperArm", {40, 0, 10}}},
                {{"Hips", {0, 0.55f, 0}}}};
  // Puts all the bones turned earlier back to 0, except the upper arms at 8. That swing and the
  // hip height of 0.95 are what the idle clip opens with at its defaults, so going over to it
  // moves the body little.
  KeyPose stand{1,
                {Rot{"Hips", {0, 0, 0}}, Rot{"Spine", {0, 0, 0}}, Rot{"Chest", {0, 0, 0}}, Rot{"Head", {0, 0, 0}},
                 Rot{"LeftUpperLeg", {0, 0, 0}}, Rot{"RightUpperLeg", {0, 0, 0}}, Rot{"LeftLowerLeg", {0, 0, 0}},
                 Rot{"RightLowerLeg", {0, 0, 0}}, Rot{"LeftUpperArm", {8, 0, 0}}, Rot{"RightUpperArm", {8, 0, 0}}},
                {{"Hips", {0, 0.95f, 0}}}};
  r.poses = {lying, up1, kneel, stand};
  return finishMannequin(r, p);
}
// The direction is fixed by the registered name, unlike in death, where the clip's "forward" flag
// picks it.
std::shared_ptr<AnimationClip> getUpBack(ClipParams& p) { return getUp(p, true); }
std::shared_ptr<AnimationClip> getUpFront(ClipParams& p) { return getUp(p, false); }

std::shared_ptr<AnimationClip> death(ClipParams& p) {
  PoseClipRecipe r;
  r.name = "mannequin_death";
  r.length = p.number("length", 1.2f, 0.2f, 10);
  r.loop = false;
  bool forward = p.flag("forward", false);
  // Same signs as in getUp: negative falls on the back, positive on the face.
  float fall = forward ? 85.0f : -85.0f;
  KeyPose a{0, {Rot{"Hips", {0, 0, 0}}, Rot{"LeftUpperLeg", {0, 0, 0}}, Rot{"RightUpperLeg", {0, 0, 0}}}, {{"Hips", {0, 0.95f, 0}}}};
  // The knees give way before the body tips: the hips have dropped from 0.95 to 0.55 but pitched
  // only 25.5 of 85 degrees. The thighs swing forward when falling back and slightly backward when
  // falling forward.
  KeyPose b{0.4f,
            {Rot{"Hips", {fall * 0.3f, 0, 0}}, Rot{"LeftUpperLeg", {forward ? -10.0f : 40.0f, 0, 0}},
             Rot{"RightUpperLeg", {forward ? -5.0f : 20.0f, 0, 0}}, Rot{"LeftLowerLeg", {-60, 0, 0}},
             Rot{"RightLowerLeg", {-40, 0, 0}}},
            {{"Hips", {0, 0.55f, 0}}}};
  // Ends with the hips at 0.12, the height at which getUp starts, and with limbs spread to the
  // sides.
  KeyPose c{1,
            {Rot{"Hips", {fall, 0, 0}}, Rot{"LeftUpperLeg", {0, 0, -10}}, Rot{"RightUpperLeg", {0, 0, 10}},
             Rot{"LeftLowerLeg", {0, 0, 0}}, Rot{"RightLowerLeg", {0, 0, 0}}, Rot{"LeftUpperArm", {0, 0, -60}},
             Rot{"RightUpperArm", {0, 0, 60}}},
            {{"Hips", {0, 0.12f, 0}}}};
  r.poses = {a, b, c};
  return finishMannequin(r, p);
}

// Registered when the game's AI library loads, before any clip is read.
[[maybe_unused]] const bool registered = [] {
  // The constant exists so that this function runs during static initialisation. Each string is
  // the name by which clip content asks for a generator and equals the r.name that the generator
  // sets, so rename both together.
  registerClipGenerator("mannequin_idle", idle);
  registerClipGenerator("mannequin_walk", walk);
  registerClipGenerator("mannequin_run", run);
  registerClipGenerator("mannequin_crawl", crawl);
  registerClipGenerator("mannequin_attack", attack);
  registerClipGenerator("mannequin_hit", hit);
  registerClipGenerator("mannequin_scream", scream);
  registerClipGenerator("mannequin_eat", eat);
  registerClipGenerator("mannequin_getup_back", getUpBack);
  registerClipGenerator("mannequin_getup_front", getUpFront);
  registerClipGenerator("mannequin_death", death);
  return true;
}();

}  // namespace
}  // namespace gs
