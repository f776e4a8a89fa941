// Motions of a simple first-person hands rig, made by clip generators from a
// few tunable numbers: "hands_idle", "hands_fire", "hands_reload",
// "hands_aim", "hands_draw", "hands_putaway" (parameters: "length" (s),
// "recoil" (m), "kick" (degrees) and those below, each optional). The
// example hands controller plays them; the weapons the player carries have
// key-pose clips of their own, written by tools/weapons/hands_clips.py.
// Angles are local Euler degrees of the bone: a positive x turn points a
// forward bone (the weapon) down.
//
// Depends on: anim/clip_generators.h.
#include <string>
#include <utility>

#include "engine/anim/clip_generators.h"

namespace gs {
namespace {

using Rot = std::pair<std::string, Vec3>;

// The "Hands" root sits at the camera; the weapon is held in the right hand
// and the left hand steadies it.
KeyPose handsRest(float at) {
  return KeyPose{at,
                 {Rot{"Hands", {0, 0, 0}}, Rot{"Weapon", {0, 0, 0}}, Rot{"LeftUpperArm", {0, 0, 0}},
                  Rot{"LeftLowerArm", {0, 0, 0}}},
                 {{"Hands", {0, 0, 0}}, {"Weapon", {0, 0.06f, 0.04f}}, {"Magazine", {0, -0.09f, 0.06f}}}};
}

std::shared_ptr<AnimationClip> handsIdle(ClipParams& p) {
  PoseClipRecipe r;
  r.name = "hands_idle";
  r.length = p.number("length", 3, 0.2f, 20);
  float sway = p.number("sway", 0.006f, 0, 0.05f);
  KeyPose a = handsRest(0);
  KeyPose b = handsRest(0.5f);
  b.positions[0].second = {sway * 0.5f, -sway, 0};
  b.rotations[0].second = {1, 0.5f, 0};
  r.poses = {a, b};
  return buildPoseClip(r, p);
}

std::shared_ptr<AnimationClip> handsFire(ClipParams& p) {
  PoseClipRecipe r;
  r.name = "hands_fire";
  r.length = p.number("length", 0.15f, 0.03f, 5);
  r.loop = p.flag("loop", true);
  r.smooth = false;
  float recoil = p.number("recoil", 0.04f, 0, 0.3f);
  float kick = p.number("kick", 6, 0, 45);
  KeyPose a = handsRest(0);
  KeyPose b = handsRest(0.2f);
  b.rotations[1].second = {-kick, 0, 0};
  b.positions[1].second = {0, 0.06f + recoil * 0.2f, 0.04f - recoil};
  b.positions[0].second = {0, 0, -recoil * 0.3f};
  r.poses = {a, b, handsRest(1)};
  return buildPoseClip(r, p);
}

std::shared_ptr<AnimationClip> handsReload(ClipParams& p) {
  PoseClipRecipe r;
  r.name = "hands_reload";
  r.length = p.number("length", 2.0f, 0.2f, 10);
  r.loop = false;
  float tilt = p.number("tilt", 30, 0, 90);
  auto pose = [&](float at, float roll, float dip, float magDrop, float leftDown) {
    KeyPose k = handsRest(at);
    k.rotations[1].second = {dip * 60, 0, roll};
    k.positions[2].second = {0, -0.09f - magDrop, 0.06f};
    k.rotations[2].second = {leftDown, 0, 0};
    k.rotations[3].second = {-leftDown * 0.5f, 0, 0};
    k.positions[0].second = {0, -dip * 0.05f, 0};
    return k;
  };
  r.poses = {pose(0, 0, 0, 0, 0), pose(0.2f, tilt, 0.3f, 0, 0), pose(0.35f, tilt, 0.3f, 0.3f, 30),
             pose(0.55f, tilt, 0.3f, 0.3f, 50), pose(0.7f, tilt, 0.3f, 0, 10), pose(0.85f, tilt * 0.3f, 0.1f, 0, 0),
             pose(1, 0, 0, 0, 0)};
  return buildPoseClip(r, p);
}

std::shared_ptr<AnimationClip> handsAim(ClipParams& p) {
  PoseClipRecipe r;
  r.name = "hands_aim";
  r.length = p.number("length", 0.3f, 0.05f, 5);
  r.loop = p.flag("loop", false);
  float across = p.number("across", 0.22f, 0, 0.5f);  // metres the weapon moves to the centre
  KeyPose a = handsRest(0);
  KeyPose b = handsRest(1);
  b.positions[0].second = {-across, 0.08f, 0.02f};
  r.poses = {a, b};
  if (r.loop) {
    // An aimed hold: the centred pose all through.
    a.positions[0].second = b.positions[0].second;
    r.poses = {a, b};
  }
  return buildPoseClip(r, p);
}

std::shared_ptr<AnimationClip> handsDrawOrPutAway(ClipParams& p, bool draw) {
  PoseClipRecipe r;
  r.name = draw ? "hands_draw" : "hands_putaway";
  r.length = p.number("length", draw ? 0.6f : 0.5f, 0.05f, 5);
  r.loop = false;
  float drop = p.number("drop", 0.45f, 0, 2);
  float pitch = p.number("pitch", 40, 0, 90);
  KeyPose away = handsRest(draw ? 0.0f : 1.0f);
  away.positions[0].second = {0, -drop, -0.1f};
  away.rotations[0].second = {pitch, 0, 0};
  KeyPose ready = handsRest(draw ? 1.0f : 0.0f);
  r.poses = {away, ready};
  return buildPoseClip(r, p);
}
std::shared_ptr<AnimationClip> handsDraw(ClipParams& p) { return handsDrawOrPutAway(p, true); }
std::shared_ptr<AnimationClip> handsPutAway(ClipParams& p) { return handsDrawOrPutAway(p, false); }

// Registered when the game's weapons library loads, before any clip is read.
[[maybe_unused]] const bool registered = [] {
  registerClipGenerator("hands_idle", handsIdle);
  registerClipGenerator("hands_fire", handsFire);
  registerClipGenerator("hands_reload", handsReload);
  registerClipGenerator("hands_aim", handsAim);
  registerClipGenerator("hands_draw", handsDraw);
  registerClipGenerator("hands_putaway", handsPutAway);
  return true;
}();

}  // namespace
}  // namespace gs
