// Clips from key poses, and the game's named motion generators for the
// mannequin and the first-person hands. Angles are local Euler degrees of
// the bone (core/math.h order): a positive x turn tips an upright bone
// (spine, head) forward and points a forward bone (weapon) down.
//
// The mannequin poses below write limb angles as swings: a positive x swings
// an arm or leg forward, a negative one bends a knee back. A hanging limb
// turns the other way about x, so finishMannequin flips them into bone turns.
#include "engine/anim/clip_generators.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

#include "engine/anim/state_behaviour.h"

namespace gs {

// Only a prefix counts, so "LeftFoot" becomes "RightFoot" while "Hips" comes back unchanged.
// Applying it twice gives the first name again, which is what lets one half of a cycle stand for
// the other.
std::string mirrorBoneName(std::string_view bone) {
  std::string b(bone);
  if (b.rfind("Left", 0) == 0) return "Right" + b.substr(4);
  if (b.rfind("Right", 0) == 0) return "Left" + b.substr(5);
  return b;
}

// Turns key poses, which list bones per moment, into tracks, which list moments per bone. The
// order matters: mirrored poses are added first, then all are sorted, so that the first and last
// key of each track can be trusted when a loop is closed.
std::shared_ptr<AnimationClip> buildPoseClip(const PoseClipRecipe& r) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = r.name;
  // A zero or negative length becomes one second, which keeps the clip's rule that length is above
  // zero.
  clip->length = r.length > 0 ? r.length : 1.0f;
  clip->loop = r.loop;
  clip->smooth = r.smooth;

  // A working copy, because the mirror loop walks r.poses while it appends here; appending to the
  // vector being walked would invalidate the loop.
  std::vector<KeyPose> poses = r.poses;
  if (r.mirror) {
    // The first half again with left and right exchanged, mirrored in x.
    for (const KeyPose& p : r.poses) {
      // A pose at or past the middle gets no copy, since adding half a cycle would put it at the
      // end or beyond. It still stays in the list as written.
      if (p.at >= 0.5f) continue;
      KeyPose m;
      m.at = p.at + 0.5f;
      // Mirroring in x keeps the pitch and negates the y and z turns. With the walk's defaults the
      // spine's {2, -5, 0} at 0 comes back as {2, 5, 0} at 0.5, so the torso twists the other way
      // on the second step.
      for (const auto& [bone, e] : p.rotations) m.rotations.emplace_back(mirrorBoneName(bone), Vec3{e.x, -e.y, -e.z});
      for (const auto& [bone, v] : p.positions) m.positions.emplace_back(mirrorBoneName(bone), Vec3{-v.x, v.y, v.z});
      poses.push_back(std::move(m));
    }
  }
  // Stable, so poses at the same fraction keep their order: one written in the recipe stays ahead
  // of a mirrored one.
  std::stable_sort(poses.begin(), poses.end(), [](const KeyPose& a, const KeyPose& b) { return a.at < b.at; });

  // A bone gets keys only from the poses that name it; leaving a bone out of a pose means it
  // passes straight from its previous key to its next one. The map also makes the track order
  // alphabetical, whatever order the poses use.
  std::map<std::string, BoneTrack> tracks;
  for (const KeyPose& p : poses) {
    // Fractions become seconds here: 0.25 of a 1.1 second walk is a key at 0.275.
    float t = clamp01(p.at) * clip->length;
    for (const auto& [bone, e] : p.rotations) tracks[bone].rotation.push_back({t, Quat::euler(e)});
    for (const auto& [bone, v] : p.positions) tracks[bone].position.push_back({t, v});
  }
  for (auto& [bone, track] : tracks) {
    track.bone = bone;
    // A cycle ends where it began.
    if (r.loop) {
      // The closing key repeats the bone's first value. It is skipped when a key already sits at
      // the end, as in a looped "hands_fire", whose last pose is at 1, so no two keys share that
      // time.
      if (!track.rotation.empty() && track.rotation.back().time < clip->length)
        track.rotation.push_back({clip->length, track.rotation.front().value});
      if (!track.position.empty() && track.position.back().time < clip->length)
        track.position.push_back({clip->length, track.position.front().value});
    }
    clip->tracks.push_back(std::move(track));
  }
  // Without speed or turning both root tracks stay empty, and hasRootMotion() is then false. A
  // walk with "speed" 0 therefore has no root motion at all.
  if (r.rootVelocity != Vec3() || r.rootTurnRate != 0) {
    // The root turns and moves steadily; the move of each instant follows
    // the heading of that instant.
    const int steps = r.rootTurnRate != 0 ? 8 : 1;
    // The position reached so far. A straight move needs two keys: at 1 m/s for 1.1 seconds they
    // are 0 and 1.1 m along z. A turning one is cut into eight pieces, so its nine keys follow the
    // arc.
    Vec3 p;
    for (int i = 0; i <= steps; ++i) {
      float t = clip->length * i / steps;
      Quat heading = Quat::euler(0, r.rootTurnRate * t, 0);
      clip->rootPosition.push_back({t, p});
      clip->rootRotation.push_back({t, heading});
      // The last pass only writes its key; moving on from there would leave the clip.
      if (i < steps) {
        // Each piece moves along the heading at its middle, which keeps the chords close to the
        // true arc. At 90 degrees per second over one second a piece lasts 0.125 seconds, and the
        // first one heads 5.625 degrees, halfway between 0 and 11.25.
        Quat mid = Quat::euler(0, r.rootTurnRate * (t + clip->length / steps * 0.5f), 0);
        p += mid * r.rootVelocity * (clip->length / steps);
      }
    }
  }
  clip->finish();
  return clip;
}

namespace {

// Guards the generator map. The accessors below take no lock themselves, so the public functions
// at the end hold this one before they touch the map.
std::mutex& generatorMutex() {
  static std::mutex m;
  return m;
}
// A function-local static is built on first use, so registering works even during another file's
// static initialization. std::less<> allows lookup by string_view without building a string.
std::map<std::string, ClipGenerator, std::less<>>& generators() {
  static std::map<std::string, ClipGenerator, std::less<>> g;
  return g;
}

// Reads the generator parameters; unknown names are errors so typos show.
class Params {
 public:
  // Keeps a reference to the JSON, not a copy, so `j` must outlive this object. `error` may be
  // null; the failure is then known only from ok() and message().
  Params(const Json& j, std::string* error) : j_(j), error_(error) {}
  // Both bounds are inclusive. A bad value records the failure but still returns the fallback, so
  // a generator can read on without checks and learn of it at ok(). The fallback itself is not
  // checked against the range.
  float number(const char* name, float fallback, float lo, float hi) {
    // Noted before the lookup, so that a parameter which is present but bad counts as known and is
    // not reported a second time as unknown.
    used_.insert(name);
    if (!j_.contains(name)) return fallback;
    const Json& v = j_[name];
    // The type test comes first, so the conversion to float runs only on a number.
    if (!v.is_number() || v.get<float>() < lo || v.get<float>() > hi) {
      fail(std::string("\"") + name + "\" must be a number in [" + std::to_string(lo) + ", " + std::to_string(hi) + "]");
      return fallback;
    }
    return v.get<float>();
  }
  // Takes only a JSON boolean; 0, 1 or "true" in quotes is an error.
  bool flag(const char* name, bool fallback) {
    used_.insert(name);
    if (!j_.contains(name)) return fallback;
    if (!j_[name].is_boolean()) {
      fail(std::string("\"") + name + "\" must be true or false");
      return fallback;
    }
    return j_[name].get<bool>();
  }
  // An empty text is a valid value; the callers below use it to leave a curve out.
  std::string text(const char* name, std::string fallback) {
    used_.insert(name);
    if (!j_.contains(name)) return fallback;
    if (!j_[name].is_string()) {
      fail(std::string("\"") + name + "\" must be a text");
      return fallback;
    }
    return j_[name].get<std::string>();
  }
  // After reading: any parameter not read is unknown.
  bool ok() {
    // Compares the JSON with the names read so far, so it must run after the last read. A
    // parameter read later than this would be reported as unknown.
    for (const auto& [key, v] : j_.items())
      if (!used_.count(key)) fail("unknown parameter \"" + key + "\"");
    return failed_.empty();
  }
  std::string message() const { return failed_; }

 private:
  void fail(const std::string& why) {
    // The first failure wins. If "length" is out of range and another name is misspelt, the
    // message is about "length".
    if (failed_.empty()) failed_ = why;
    if (error_) *error_ = failed_;
  }
  const Json& j_;
  std::string* error_;
  std::set<std::string> used_;
  std::string failed_;
};

using Rot = std::pair<std::string, Vec3>;

// A curve that rises to `value` between the fractions a and b of the clip,
// holds until c and falls back to 0 at d.
AnimationCurve pulse(float length, float a, float b, float c, float d, float value) {
  // The keys at 0 and at the end pin the curve to zero outside the pulse. The fractions must rise
  // from a to d. With the scream's 0.1, 0.2, 0.8, 0.92 over 2.2 seconds, the value climbs from
  // 0.22 to 0.44, holds until 1.76 and is back at zero by 2.024.
  return AnimationCurve({{0, 0, 0, 0},
                         {a * length, 0, 0, 0},
                         {b * length, value, 0, 0},
                         {c * length, value, 0, 0},
                         {d * length, 0, 0, 0},
                         {length, 0, 0, 0}});
}

using Gen = std::shared_ptr<AnimationClip> (*)(Params&);

// The common last step of the built-in generators. It must follow all parameter reads, because
// ok() judges by what was read; a failure gives null, so no clip is built from fallback values.
std::shared_ptr<AnimationClip> finishGen(PoseClipRecipe& r, Params& p) {
  if (!p.ok()) return nullptr;
  return buildPoseClip(r);
}

// Matches anywhere in the name, so "LeftUpperArm" and "RightFoot" are limbs while "Hips", "Spine"
// and "Head" are not. "Hands" matches too, which is why the first-person clips call finishGen
// directly: their root would be flipped here.
bool isLimb(const std::string& bone) {
  for (const char* part : {"Arm", "Leg", "Foot", "Hand"})
    if (bone.find(part) != std::string::npos) return true;
  return false;
}

// Changes the recipe in place, so it may run only once per recipe; a second pass would undo the
// first. Only x is flipped: y and z in the mannequin poses are already bone turns.
std::shared_ptr<AnimationClip> finishMannequin(PoseClipRecipe& r, Params& p) {
  for (KeyPose& k : r.poses)
    for (auto& [bone, e] : k.rotations)
      if (isLimb(bone)) e.x = -e.x;
  return finishGen(r, p);
}

// Walking and running share one gait: two key poses per step, mirrored.
std::shared_ptr<AnimationClip> gait(Params& p, float length, float speed, float stride, float knee, float arms,
                                    float lean, float bob, const char* name) {
  PoseClipRecipe r;
  r.name = name;
  // The argument serves as the default, so walk and run differ only in their numbers, and content
  // can still override each one.
  r.length = p.number("length", length, 0.1f, 10);
  float v = p.number("speed", speed, 0, 10);
  stride = p.number("stride", stride, 0, 80);
  knee = p.number("knee", knee, 0, 120);
  arms = p.number("arms", arms, 0, 90);
  // Shifts both upper arms by the same amount, so they swing around the raised angle: with
  // "armsRaise" 80 and arms 15 they move between 65 and 95.
  float raise = p.number("armsRaise", 0, 0, 100);  // zombies reach forward
  lean = p.number("lean", lean, -30, 60);
  bob = p.number("bob", bob, 0, 0.2f);
  // Only the poses at 0 and 0.25 are written below; buildPoseClip adds those at 0.5 and 0.75 with
  // the legs exchanged.
  r.mirror = true;
  // Speed alone sets the distance covered, length times speed: 1.1 m a cycle for the default walk,
  // 2.45 m for the run. It does not change the stride, so a new speed needs a matching "stride" or
  // "length" or the feet will slide.
  r.rootVelocity = {0, 0, v};
  // The left leg is ahead and the body at its lowest. With a stride of 25 the left thigh is
  // written as 25 and stored as -25; the mirrored pose half a cycle later gives it 25. The lean is
  // split evenly between spine and chest, and the head turns back by 0.6 of it to keep looking
  // ahead.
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
  // The right leg swings through with its knee fully bent, and the hips rise: with a bob of 0.02
  // they go from 0.93 to 0.96 m. The mirrored copies repeat this, so the body bobs twice a cycle.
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

// The numbers are length, speed, stride, knee, arms, lean and bob, in the order of gait's
// parameters.
std::shared_ptr<AnimationClip> walk(Params& p) { return gait(p, 1.1f, 1.0f, 25, 35, 15, 4, 0.02f, "mannequin_walk"); }
std::shared_ptr<AnimationClip> run(Params& p) { return gait(p, 0.7f, 3.5f, 40, 80, 40, 12, 0.04f, "mannequin_run"); }

// Breathes between two poses half a cycle apart, with no root motion. The arms stay near one
// angle, moving only 3 degrees, so a large "arms" value gives a stance with the arms held out.
std::shared_ptr<AnimationClip> idle(Params& p) {
  PoseClipRecipe r;
  r.name = "mannequin_idle";
  r.length = p.number("length", 2.4f, 0.2f, 20);
  float breath = p.number("breath", 2.5f, 0, 15);
  float arms = p.number("arms", 8, -30, 100);
  float sway = p.number("sway", 2, 0, 15);
  KeyPose a{0,
            {Rot{"Chest", {0, 0, 0}}, Rot{"Head", {0, -sway, 0}}, Rot{"Spine", {0, 0, sway * 0.3f}},
             Rot{"LeftUpperArm", {arms, 0, -4}}, Rot{"RightUpperArm", {arms, 0, 4}},
             Rot{"LeftLowerArm", {arms * 0.4f, 0, 0}}, Rot{"RightLowerArm", {arms * 0.4f, 0, 0}}},
            {{"Hips", {0, 0.95f, 0}}}};
  KeyPose b{0.5f,
            {Rot{"Chest", {-breath, 0, 0}}, Rot{"Head", {breath * 0.5f, sway, 0}}, Rot{"Spine", {0, 0, -sway * 0.3f}},
             Rot{"LeftUpperArm", {arms + 3, 0, -6}}, Rot{"RightUpperArm", {arms + 3, 0, 6}},
             Rot{"LeftLowerArm", {arms * 0.4f + 3, 0, 0}}, Rot{"RightLowerArm", {arms * 0.4f + 3, 0, 0}}},
            {{"Hips", {0, 0.945f, 0}}}};
  r.poses = {a, b};
  return finishMannequin(r, p);
}

std::shared_ptr<AnimationClip> crawl(Params& p) {
  PoseClipRecipe r;
  r.name = "mannequin_crawl";
  r.length = p.number("length", 1.6f, 0.2f, 10);
  float v = p.number("speed", 0.45f, 0, 5);
  float reach = p.number("arms", 40, 0, 90);
  float drag = p.number("stride", 10, 0, 60);
  r.mirror = true;
  // As in the gait, two poses cover half a cycle and the mirror supplies the rest.
  r.rootVelocity = {0, 0, v};
  // Prone: the hips pitch forward so the body lies along +z.
  KeyPose a{0,
            {Rot{"Hips", {80, 0, 0}}, Rot{"Head", {-60, 10, 0}}, Rot{"Chest", {0, 0, 5}},
             Rot{"LeftUpperArm", {170 - reach * 0.5f, 0, -10}}, Rot{"RightUpperArm", {170 - reach * 1.5f, 0, 10}},
             Rot{"LeftLowerArm", {10, 0, 0}}, Rot{"RightLowerArm", {60, 0, 0}},
             Rot{"LeftUpperLeg", {-drag, 0, -5}}, Rot{"RightUpperLeg", {drag * 0.5f, 0, 5}},
             Rot{"LeftLowerLeg", {-10, 0, 0}}, Rot{"RightLowerLeg", {-25, 0, 0}}},
            {{"Hips", {0, 0.22f, 0}}}};
  // The middle of the pull, where both arms pass 170 - reach. With a reach of 40 the left arm goes
  // from 150 through 130 to 110 while the right does the opposite. The hips' pitch of 80 is not a
  // limb angle, so it is not flipped.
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

std::shared_ptr<AnimationClip> attack(Params& p) {
  PoseClipRecipe r;
  r.name = "mannequin_attack";
  r.length = p.number("length", 1.2f, 0.2f, 10);
  r.loop = p.flag("loop", false);
  float arms = p.number("arms", 60, 0, 120);
  float strike = p.number("strike", 0.45f, 0.05f, 0.95f);  // fraction where the blow lands
  std::string curve = p.text("damageCurve", "AttackCurve");
  std::string side = p.text("hand", "both");  // "both", "left", "right"
  // The weight of each arm: the one not striking still moves, at 0.3. Any text other than "left"
  // or "right" acts as "both".
  float l = side == "right" ? 0.3f : 1.0f, rgt = side == "left" ? 0.3f : 1.0f;
  KeyPose rest{0, {Rot{"LeftUpperArm", {40, 0, 0}}, Rot{"RightUpperArm", {40, 0, 0}}, Rot{"Chest", {0, 0, 0}}}, {}};
  // The arms are raised at 0.6 of the strike time, so moving "strike" keeps the proportions of the
  // swing. By default that is 0.27 of the clip, with the blow at 0.45.
  KeyPose windup{strike * 0.6f,
                 {Rot{"LeftUpperArm", {40 + 100 * l, 0, -20 * l}}, Rot{"RightUpperArm", {40 + 100 * rgt, 0, 20 * rgt}},
                  Rot{"LeftLowerArm", {40 * l, 0, 0}}, Rot{"RightLowerArm", {40 * rgt, 0, 0}},
                  Rot{"Chest", {-12, 0, 0}}, Rot{"Spine", {-6, 0, 0}}, Rot{"Head", {10, 0, 0}}},
                 {}};
  // Blends between the rest angle of 40 and the full blow by the arm's weight. With arms 60 the
  // striking arm reaches 60, the other 18 + 28 = 46.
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
  // The curve comes after the clip because it needs the final length, and a failed clip is null.
  // It is tied to the same `strike` as the pose: by default it holds 1 from 0.516 to 0.684
  // seconds, around the blow at 0.54.
  if (clip && !curve.empty())
    clip->curves.push_back({curve, pulse(clip->length, strike - 0.08f, strike - 0.02f, strike + 0.12f, strike + 0.2f, 1)});
  return clip;
}

std::shared_ptr<AnimationClip> hit(Params& p) {
  PoseClipRecipe r;
  r.name = "mannequin_hit";
  r.length = p.number("length", 0.6f, 0.1f, 5);
  r.loop = false;
  float force = p.number("force", 25, 0, 80);
  float side = p.number("side", 0, -1, 1);  // -1 hit from the left, 1 from the right
  float high = p.number("height", 1, 0, 1);  // 1 head and chest, 0 the legs
  KeyPose a{0, {Rot{"Chest", {0, 0, 0}}, Rot{"Head", {0, 0, 0}}, Rot{"Spine", {0, 0, 0}}, Rot{"LeftUpperLeg", {0, 0, 0}},
                Rot{"RightUpperLeg", {0, 0, 0}}}, {}};
  // "height" moves the pitch of the blow between torso and legs, while "side" sets the sign of the
  // twist. With force 25, side 1 and height 1 the chest gets {-25, 15, 7.5} and the legs nothing;
  // with height 0 the chest loses its pitch and the thighs get -15 and 7.5.
  KeyPose b{0.2f,
            {Rot{"Chest", {-force * high, side * force * 0.6f, side * force * 0.3f}},
             Rot{"Head", {-force * 0.8f * high, side * force * 0.5f, 0}},
             Rot{"Spine", {-force * 0.4f, 0, side * force * 0.2f}},
             Rot{"LeftUpperLeg", {-force * (1 - high) * 0.6f, 0, 0}},
             Rot{"RightUpperLeg", {force * (1 - high) * 0.3f, 0, 0}}},
            {}};
  // Reuses the first pose's angles, so the clip ends exactly where it began and blends back
  // without a jump.
  KeyPose c{1, a.rotations, {}};
  r.poses = {a, b, c};
  return finishMannequin(r, p);
}

std::shared_ptr<AnimationClip> scream(Params& p) {
  PoseClipRecipe r;
  r.name = "mannequin_scream";
  r.length = p.number("length", 2.2f, 0.3f, 10);
  r.loop = false;
  float arch = p.number("arch", 25, 0, 60);
  std::string curve = p.text("curve", "Screaming");
  KeyPose a{0, {Rot{"Chest", {0, 0, 0}}, Rot{"Head", {0, 0, 0}}, Rot{"LeftUpperArm", {10, 0, 0}}, Rot{"RightUpperArm", {10, 0, 0}}}, {}};
  KeyPose b{0.2f,
            {Rot{"Chest", {-arch, 0, 0}}, Rot{"Head", {-arch * 1.2f, 0, 0}}, Rot{"LeftUpperArm", {20, 0, -50}},
             Rot{"RightUpperArm", {20, 0, 50}}, Rot{"LeftLowerArm", {40, 0, 0}}, Rot{"RightLowerArm", {40, 0, 0}}},
            {}};
  // The lower arms are not named here, so they sink steadily from 40 at 0.2 to 0 at the end while
  // the rest of the body holds the scream.
  KeyPose c{0.75f,
            {Rot{"Chest", {-arch * 0.9f, 0, 0}}, Rot{"Head", {-arch, 5, 0}}, Rot{"LeftUpperArm", {25, 0, -45}},
             Rot{"RightUpperArm", {25, 0, 45}}},
            {}};
  KeyPose d{1, {Rot{"Chest", {0, 0, 0}}, Rot{"Head", {0, 0, 0}}, Rot{"LeftUpperArm", {10, 0, 0}}, Rot{"RightUpperArm", {10, 0, 0}},
                Rot{"LeftLowerArm", {0, 0, 0}}, Rot{"RightLowerArm", {0, 0, 0}}}, {}};
  r.poses = {a, b, c, d};
  auto clip = finishMannequin(r, p);
  if (clip && !curve.empty()) clip->curves.push_back({curve, pulse(clip->length, 0.1f, 0.2f, 0.8f, 0.92f, 1)});
  return clip;
}

std::shared_ptr<AnimationClip> eat(Params& p) {
  PoseClipRecipe r;
  r.name = "mannequin_eat";
  r.length = p.number("length", 2.5f, 0.3f, 10);
  r.loop = true;
  float bend = p.number("bend", 55, 0, 90);
  std::string channel = p.text("soundChannel", "");
  float command = p.number("soundCommand", 1, 1, 16);
  // Kneeling over the food, tearing at it with alternate hands.
  auto kneel = [&](float at, float bite, float leftReach, float rightReach) {
    return KeyPose{at,
                   {Rot{"Spine", {bend * 0.5f, 0, 0}}, Rot{"Chest", {bend * 0.5f, 0, 0}}, Rot{"Head", {bite, 0, 0}},
                    Rot{"LeftUpperLeg", {95, 0, 0}}, Rot{"RightUpperLeg", {95, 0, 0}},
                    Rot{"LeftLowerLeg", {-150, 0, 0}}, Rot{"RightLowerLeg", {-150, 0, 0}},
                    Rot{"LeftUpperArm", {leftReach, 0, 0}}, Rot{"RightUpperArm", {rightReach, 0, 0}},
                    Rot{"LeftLowerArm", {70 - leftReach * 0.3f, 0, 0}}, Rot{"RightLowerArm", {70 - rightReach * 0.3f, 0, 0}}},
                   {{"Hips", {0, 0.45f, 0}}}};
  };
  // All four poses are written out and no mirror is used; the reaches swap from 30/60 to 60/30 at
  // half time, and the head dips in between.
  r.poses = {kneel(0, 0, 30, 60), kneel(0.25f, 25, 45, 45), kneel(0.5f, 0, 60, 30), kneel(0.75f, 25, 45, 45)};
  auto clip = finishMannequin(r, p);
  if (clip && !channel.empty()) {
    // One bite sound per half cycle.
    AnimationCurve c({{0, 0, 0, 0}});
    const float eps = 1e-3f, len = clip->length;
    // Paired keys a millisecond apart make steps; with single keys the curve would slope through
    // the values in between. At the default 2.5 seconds the command holds from 0.501 to 0.75 and
    // from 1.751 to 2.0.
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
std::shared_ptr<AnimationClip> getUp(Params& p, bool fromBack) {
  PoseClipRecipe r;
  r.name = fromBack ? "mannequin_getup_back" : "mannequin_getup_front";
  r.length = p.number("length", 2.4f, 0.3f, 10);
  r.loop = false;
  // The hips are not a limb, so the sign is used as written: negative lies on the back, positive
  // on the front.
  float lie = fromBack ? -88.0f : 88.0f;
  KeyPose lying{0,
                {Rot{"Hips", {lie, 0, 0}}, Rot{"Spine", {0, 0, 0}}, Rot{"Chest", {0, 0, 0}}, Rot{"Head", {0, 0, 0}},
                 Rot{"LeftUpperLeg", {0, 0, -8}}, Rot{"RightUpperLeg", {0, 0, 8}}, Rot{"LeftLowerLeg", {0, 0, 0}},
                 Rot{"RightLowerLeg", {0, 0, 0}}, Rot{"LeftUpperArm", {0, 0, -30}}, Rot{"RightUpperArm", {0, 0, 30}}},
                {{"Hips", {0, 0.12f, 0}}}};
  // The two ways up differ here and in the lying pose; kneeling and standing are shared, so both
  // clips end in the same stance, with the hips at the 0.95 m that the idle also uses.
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
  KeyPose kneel{0.65f,
                {Rot{"Hips", {20, 0, 0}}, Rot{"Spine", {15, 0, 0}}, Rot{"Chest", {10, 0, 0}},
                 Rot{"LeftUpperLeg", {90, 0, 0}}, Rot{"RightUpperLeg", {10, 0, 0}}, Rot{"LeftLowerLeg", {-100, 0, 0}},
                 Rot{"RightLowerLeg", {-120, 0, 0}}, Rot{"LeftUpperArm", {20, 0, -10}}, Rot{"RightUpperArm", {40, 0, 10}}},
                {{"Hips", {0, 0.55f, 0}}}};
  KeyPose stand{1,
                {Rot{"Hips", {0, 0, 0}}, Rot{"Spine", {0, 0, 0}}, Rot{"Chest", {0, 0, 0}}, Rot{"Head", {0, 0, 0}},
                 Rot{"LeftUpperLeg", {0, 0, 0}}, Rot{"RightUpperLeg", {0, 0, 0}}, Rot{"LeftLowerLeg", {0, 0, 0}},
                 Rot{"RightLowerLeg", {0, 0, 0}}, Rot{"LeftUpperArm", {8, 0, 0}}, Rot{"RightUpperArm", {8, 0, 0}}},
                {{"Hips", {0, 0.95f, 0}}}};
  r.poses = {lying, up1, kneel, stand};
  return finishMannequin(r, p);
}
// Gen is a plain function pointer taking only Params, so the extra argument of getUp is fixed in a
// small function for each direction.
std::shared_ptr<AnimationClip> getUpBack(Params& p) { return getUp(p, true); }
std::shared_ptr<AnimationClip> getUpFront(Params& p) { return getUp(p, false); }

std::shared_ptr<AnimationClip> death(Params& p) {
  PoseClipRecipe r;
  r.name = "mannequin_death";
  r.length = p.number("length", 1.2f, 0.2f, 10);
  r.loop = false;
  bool forward = p.flag("forward", false);
  // The hips tip 30 percent of the way by 0.4 of the clip and the rest by the end, so the body
  // buckles first and then drops.
  float fall = forward ? 85.0f : -85.0f;
  KeyPose a{0, {Rot{"Hips", {0, 0, 0}}, Rot{"LeftUpperLeg", {0, 0, 0}}, Rot{"RightUpperLeg", {0, 0, 0}}}, {{"Hips", {0, 0.95f, 0}}}};
  KeyPose b{0.4f,
            {Rot{"Hips", {fall * 0.3f, 0, 0}}, Rot{"LeftUpperLeg", {forward ? -10.0f : 40.0f, 0, 0}},
             Rot{"RightUpperLeg", {forward ? -5.0f : 20.0f, 0, 0}}, Rot{"LeftLowerLeg", {-60, 0, 0}},
             Rot{"RightLowerLeg", {-40, 0, 0}}},
            {{"Hips", {0, 0.55f, 0}}}};
  // Ends with the hips at 0.12 m, the height at which getUp starts, and pitched 85 degrees against
  // its 88, so a get-up can follow with little visible change.
  KeyPose c{1,
            {Rot{"Hips", {fall, 0, 0}}, Rot{"LeftUpperLeg", {0, 0, -10}}, Rot{"RightUpperLeg", {0, 0, 10}},
             Rot{"LeftLowerLeg", {0, 0, 0}}, Rot{"RightLowerLeg", {0, 0, 0}}, Rot{"LeftUpperArm", {0, 0, -60}},
             Rot{"RightUpperArm", {0, 0, 60}}},
            {{"Hips", {0, 0.12f, 0}}}};
  r.poses = {a, b, c};
  return finishMannequin(r, p);
}

// First-person hands: the "Hands" root sits at the camera; the weapon is held
// in the right hand and the left hand steadies it.
KeyPose handsRest(float at) {
  return KeyPose{at,
                 {Rot{"Hands", {0, 0, 0}}, Rot{"Weapon", {0, 0, 0}}, Rot{"LeftUpperArm", {0, 0, 0}},
                  Rot{"LeftLowerArm", {0, 0, 0}}},
                 {{"Hands", {0, 0, 0}}, {"Weapon", {0, 0.06f, 0.04f}}, {"Magazine", {0, -0.09f, 0.06f}}}};
}

std::shared_ptr<AnimationClip> handsIdle(Params& p) {
  PoseClipRecipe r;
  r.name = "hands_idle";
  r.length = p.number("length", 3, 0.2f, 20);
  float sway = p.number("sway", 0.006f, 0, 0.05f);
  KeyPose a = handsRest(0);
  KeyPose b = handsRest(0.5f);
  b.positions[0].second = {sway * 0.5f, -sway, 0};
  b.rotations[0].second = {1, 0.5f, 0};
  r.poses = {a, b};
  return finishGen(r, p);
}

std::shared_ptr<AnimationClip> handsFire(Params& p) {
  PoseClipRecipe r;
  r.name = "hands_fire";
  r.length = p.number("length", 0.15f, 0.03f, 5);
  r.loop = p.flag("loop", true);
  // Linear keys keep the kick sharp; easing would soften its start.
  r.smooth = false;
  float recoil = p.number("recoil", 0.04f, 0, 0.3f);
  float kick = p.number("kick", 6, 0, 45);
  KeyPose a = handsRest(0);
  KeyPose b = handsRest(0.2f);
  // A negative x lifts the muzzle. The peak comes at 0.2 of the clip, 0.03 seconds by default, and
  // the rest of the time is recovery.
  b.rotations[1].second = {-kick, 0, 0};
  // Positions replace the rest value, so its 0.06 and 0.04 are repeated here. With a recoil of
  // 0.04 the weapon moves to {0, 0.068, 0}.
  b.positions[1].second = {0, 0.06f + recoil * 0.2f, 0.04f - recoil};
  b.positions[0].second = {0, 0, -recoil * 0.3f};
  r.poses = {a, b, handsRest(1)};
  return finishGen(r, p);
}

std::shared_ptr<AnimationClip> handsReload(Params& p) {
  PoseClipRecipe r;
  r.name = "hands_reload";
  r.length = p.number("length", 2.0f, 0.2f, 10);
  r.loop = false;
  float tilt = p.number("tilt", 30, 0, 90);
  // Starts from a full rest pose each time, so all arguments at zero give handsRest itself and the
  // clip begins and ends there. A dip of 0.3 pitches the weapon 18 degrees and lowers the hands
  // 1.5 cm.
  auto pose = [&](float at, float roll, float dip, float magDrop, float leftDown) {
    KeyPose k = handsRest(at);
    k.rotations[1].second = {dip * 60, 0, roll};
    k.positions[2].second = {0, -0.09f - magDrop, 0.06f};
    k.rotations[2].second = {leftDown, 0, 0};
    k.rotations[3].second = {-leftDown * 0.5f, 0, 0};
    k.positions[0].second = {0, -dip * 0.05f, 0};
    return k;
  };
  // The weapon tilts, the magazine drops 0.3 m by 0.35, stays down while the left arm works, and
  // is back by 0.7. At the default 2 seconds that is 0.7 to 1.4.
  r.poses = {pose(0, 0, 0, 0, 0), pose(0.2f, tilt, 0.3f, 0, 0), pose(0.35f, tilt, 0.3f, 0.3f, 30),
             pose(0.55f, tilt, 0.3f, 0.3f, 50), pose(0.7f, tilt, 0.3f, 0, 10), pose(0.85f, tilt * 0.3f, 0.1f, 0, 0),
             pose(1, 0, 0, 0, 0)};
  return finishGen(r, p);
}

std::shared_ptr<AnimationClip> handsAim(Params& p) {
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
    // The list holds copies of the poses, so it must be filled again after `a` changes. With both
    // ends equal the looped clip stands still.
    r.poses = {a, b};
  }
  return finishGen(r, p);
}

std::shared_ptr<AnimationClip> handsDrawOrPutAway(Params& p, bool draw) {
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
  // Putting away is the draw with the two times exchanged. The order of the list does not matter,
  // as buildPoseClip sorts by fraction.
  r.poses = {away, ready};
  return finishGen(r, p);
}
std::shared_ptr<AnimationClip> handsDraw(Params& p) { return handsDrawOrPutAway(p, true); }
std::shared_ptr<AnimationClip> handsPutAway(Params& p) { return handsDrawOrPutAway(p, false); }

// "poses": the general recipe written out in data.
std::shared_ptr<AnimationClip> fromPoses(const Json& j, std::string* error) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<AnimationClip> {
    if (error) *error = why;
    return nullptr;
  };
  PoseClipRecipe r;
  r.name = "poses";
  AssetLoadContext ctx("clip generator \"poses\"");
  // Each branch tests name and type together, so a known name with a wrong value, such as a length
  // of 0, drops to the last branch. That is why its message says "bad or unknown".
  for (const auto& [key, v] : j.items()) {
    if (key == "length" && v.is_number() && v.get<float>() > 0) r.length = v.get<float>();
    else if (key == "loop" && v.is_boolean()) r.loop = v.get<bool>();
    else if (key == "mirror" && v.is_boolean()) r.mirror = v.get<bool>();
    else if (key == "interpolation" && (v == "smooth" || v == "linear")) r.smooth = v == "smooth";
    else if (key == "rootTurnRate" && v.is_number()) r.rootTurnRate = v.get<float>();
    else if (key == "rootVelocity") {
      std::string err = FieldCodec<Vec3>::decode(v, r.rootVelocity, ctx);
      if (!err.empty()) return fail("\"rootVelocity\": " + err);
    } else if (key == "poses" && v.is_array()) {
      for (std::size_t i = 0; i < v.size(); ++i) {
        const Json& pj = v[i];
        std::string where = "pose " + std::to_string(i);
        if (!pj.is_object() || !pj.contains("at") || !pj["at"].is_number())
          return fail(where + ": needs \"at\" (a fraction of the clip)");
        KeyPose k;
        k.at = pj["at"].get<float>();
        // Rejected here, because buildPoseClip would silently clamp it to the nearest end.
        if (k.at < 0 || k.at > 1) return fail(where + ": \"at\" must lie in [0, 1]");
        for (const auto& [pk, pv] : pj.items()) {
          if (pk == "at") continue;
          if ((pk != "rotation" && pk != "position") || !pv.is_object())
            return fail(where + ": \"" + pk + "\" is not \"rotation\" or \"position\" (objects of bone names)");
          for (const auto& [bone, bv] : pv.items()) {
            Vec3 val;
            std::string err = FieldCodec<Vec3>::decode(bv, val, ctx);
            if (!err.empty()) return fail(where + " " + pk + " of \"" + bone + "\": " + err);
            (pk == "rotation" ? k.rotations : k.positions).emplace_back(bone, val);
          }
        }
        r.poses.push_back(std::move(k));
      }
    } else {
      return fail("bad or unknown parameter \"" + key + "\"");
    }
  }
  // Checked after the loop, which covers both a missing "poses" and an empty list.
  if (r.poses.empty()) return fail("\"poses\" needs at least one pose");
  // Goes straight to buildPoseClip without the limb flip, so angles in data are true bone turns: a
  // leg swung 25 degrees forward is written as x = -25 here, unlike in the mannequin functions
  // above.
  return buildPoseClip(r);
}

void registerBuiltIns() {
  // Uses generators() and not table(): table() calls this while its static is being initialized,
  // and entering it again from here would be undefined.
  auto& g = generators();
  // Adapts a Gen to the public signature. The Params object lives for one call, so used names and
  // failures do not carry over to the next clip.
  auto wrap = [](Gen fn) {
    return [fn](const Json& params, std::string* error) -> std::shared_ptr<AnimationClip> {
      Params p(params, error);
      return fn(p);
    };
  };
  // Not wrapped, since it reads its JSON itself and reports its own unknown names.
  g["poses"] = fromPoses;
  g["mannequin_idle"] = wrap(idle);
  g["mannequin_walk"] = wrap(walk);
  g["mannequin_run"] = wrap(run);
  g["mannequin_crawl"] = wrap(crawl);
  g["mannequin_attack"] = wrap(attack);
  g["mannequin_hit"] = wrap(hit);
  g["mannequin_scream"] = wrap(scream);
  g["mannequin_eat"] = wrap(eat);
  g["mannequin_getup_back"] = wrap(getUpBack);
  g["mannequin_getup_front"] = wrap(getUpFront);
  g["mannequin_death"] = wrap(death);
  g["hands_idle"] = wrap(handsIdle);
  g["hands_fire"] = wrap(handsFire);
  g["hands_reload"] = wrap(handsReload);
  g["hands_aim"] = wrap(handsAim);
  g["hands_draw"] = wrap(handsDraw);
  g["hands_putaway"] = wrap(handsPutAway);
}

std::map<std::string, ClipGenerator, std::less<>>& table() {
  // The comma expression runs the registration once, on first use, and yields true to initialize
  // the flag. Built-ins are thus in place before any outside entry is added.
  static bool once = (registerBuiltIns(), true);
  (void)once;
  return generators();
}

}  // namespace

void registerClipGenerator(std::string name, ClipGenerator generator) {
  std::lock_guard lock(generatorMutex());
  // Assigns, so registering a name again replaces the earlier generator, a built-in one included.
  table()[std::move(name)] = std::move(generator);
}

const ClipGenerator* findClipGenerator(std::string_view name) {
  std::lock_guard lock(generatorMutex());
  auto& t = table();
  auto it = t.find(name);
  // Map nodes do not move when others are added, so the pointer stays valid after the lock is
  // released. Registering the same name later changes the object it points to.
  return it == t.end() ? nullptr : &it->second;
}

std::vector<std::string> clipGeneratorNames() {
  std::lock_guard lock(generatorMutex());
  std::vector<std::string> out;
  // The names are copied in the map's alphabetical order, so the caller can use the list without
  // the lock.
  for (const auto& [name, g] : table()) out.push_back(name);
  return out;
}

}  // namespace gs
