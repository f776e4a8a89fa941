// Clips from key poses, the parameter reader of generators, the "poses"
// generator and the table of named generators. Angles are local Euler
// degrees of the bone (core/math.h order).
#include "engine/anim/clip_generators.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

#include "engine/anim/state_behaviour.h"

namespace gs {

// Turns key poses into animation clips and keeps a table of named generators that make clips from
// JSON parameters. The built-in "poses" generator decodes its data into a recipe and passes it to
// buildPoseClip, which mirrors, sorts and splits the poses into one track per bone. Other
// generators read their values through ClipParams, which remembers the first problem and goes on
// with fallbacks, so the verdict comes from ok() after the last read. One mutex guards the table
// for registration and lookup.
std::string mirrorBoneName(std::string_view bone) {
  std::string b(bone);
  if (b.rfind("Left", 0) == 0) return "Right" + b.substr(4);
  if (b.rfind("Right", 0) == 0) return "Left" + b.substr(5);
  return b;
}

std::shared_ptr<AnimationClip> buildPoseClip(const PoseClipRecipe& r) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = r.name;
  // A length of zero or less becomes one second, so the key times and root steps below use
  // clip->length, not r.length.
  clip->length = r.length > 0 ? r.length : 1.0f;
  clip->loop = r.loop;
  clip->smooth = r.smooth;

  std::vector<KeyPose> poses = r.poses;
  if (r.mirror) {
    // The first half again with left and right exchanged, mirrored in x.
    for (const KeyPose& p : r.poses) {
      // Only poses before the middle are repeated: one at 0.2 comes back at 0.7, while one at 0.5
      // or later stays as written and gets no copy.
      if (p.at >= 0.5f) continue;
      KeyPose m;
      m.at = p.at + 0.5f;
      // A mirror in x keeps the turn about x and reverses those about y and z: LeftFoot [25, 10,
      // 5] becomes RightFoot [25, -10, -5]. Positions reverse only x.
      for (const auto& [bone, e] : p.rotations) m.rotations.emplace_back(mirrorBoneName(bone), Vec3{e.x, -e.y, -e.z});
      for (const auto& [bone, v] : p.positions) m.positions.emplace_back(mirrorBoneName(bone), Vec3{-v.x, v.y, v.z});
      poses.push_back(std::move(m));
    }
  }
  // Keys are appended to the tracks in this order, so that their times rise. Being stable, the
  // sort keeps poses with equal "at" in order, written ones ahead of mirrored ones.
  std::stable_sort(poses.begin(), poses.end(), [](const KeyPose& a, const KeyPose& b) { return a.at < b.at; });

  std::map<std::string, BoneTrack> tracks;
  for (const KeyPose& p : poses) {
    float t = clamp01(p.at) * clip->length;
    for (const auto& [bone, e] : p.rotations) tracks[bone].rotation.push_back({t, Quat::euler(e)});
    for (const auto& [bone, v] : p.positions) tracks[bone].position.push_back({t, v});
  }
  for (auto& [bone, track] : tracks) {
    track.bone = bone;
    // A cycle ends where it began.
    if (r.loop) {
      // A pose at 1 already supplies the last key, so nothing is added then. Otherwise the bone's
      // first value returns at the end, even if its first key lies later than 0.
      if (!track.rotation.empty() && track.rotation.back().time < clip->length)
        track.rotation.push_back({clip->length, track.rotation.front().value});
      if (!track.position.empty() && track.position.back().time < clip->length)
        track.position.push_back({clip->length, track.position.front().value});
    }
    clip->tracks.push_back(std::move(track));
  }
  if (r.rootVelocity != Vec3() || r.rootTurnRate != 0) {
    // The root turns and moves steadily; the move of each instant follows
    // the heading of that instant.
    const int steps = r.rootTurnRate != 0 ? 8 : 1;
    Vec3 p;
    for (int i = 0; i <= steps; ++i) {
      float t = clip->length * i / steps;
      Quat heading = Quat::euler(0, r.rootTurnRate * t, 0);
      clip->rootPosition.push_back({t, p});
      clip->rootRotation.push_back({t, heading});
      if (i < steps) {
        // Turning at 90 degrees per second over one second gives steps of 0.125 s; the first moves
        // along the heading at 0.0625 s, 5.625 degrees, the middle of that step.
        Quat mid = Quat::euler(0, r.rootTurnRate * (t + clip->length / steps * 0.5f), 0);
        p += mid * r.rootVelocity * (clip->length / steps);
      }
    }
  }
  clip->finish();
  return clip;
}

namespace {

// Built on first use, so a registration during another file's static initialisation finds it
// ready; the map below works the same way.
std::mutex& generatorMutex() {
  static std::mutex m;
  return m;
}
std::map<std::string, ClipGenerator, std::less<>>& generators() {
  static std::map<std::string, ClipGenerator, std::less<>> g;
  return g;
}

// "poses": the general recipe written out in data.
std::shared_ptr<AnimationClip> fromPoses(const Json& j, std::string* error) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<AnimationClip> {
    if (error) *error = why;
    return nullptr;
  };
  PoseClipRecipe r;
  r.name = "poses";
  AssetLoadContext ctx("clip generator \"poses\"");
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
      // A known key with an unfit value falls through to here as well, such as a "length" of 0 or
      // a "mirror" of 1.
      return fail("bad or unknown parameter \"" + key + "\"");
    }
  }
  if (r.poses.empty()) return fail("\"poses\" needs at least one pose");
  return buildPoseClip(r);
}

std::map<std::string, ClipGenerator, std::less<>>& table() {
  // Adds "poses" on the first call, before a caller can look it up or replace it. It writes to
  // generators() directly because callers already hold generatorMutex, which registerClipGenerator
  // would lock again.
  static bool once = (generators()["poses"] = fromPoses, true);
  (void)once;
  return generators();
}

}  // namespace

float ClipParams::number(const char* name, float fallback, float lo, float hi) {
  // Marked as known before the checks, so ok() does not call it unknown when the value is bad. The
  // fallback itself is not checked against the range.
  used_.insert(name);
  if (!j_.contains(name)) return fallback;
  const Json& v = j_[name];
  if (!v.is_number() || v.get<float>() < lo || v.get<float>() > hi) {
    fail(std::string("\"") + name + "\" must be a number in [" + std::to_string(lo) + ", " + std::to_string(hi) + "]");
    return fallback;
  }
  return v.get<float>();
}

bool ClipParams::flag(const char* name, bool fallback) {
  used_.insert(name);
  if (!j_.contains(name)) return fallback;
  if (!j_[name].is_boolean()) {
    fail(std::string("\"") + name + "\" must be true or false");
    return fallback;
  }
  return j_[name].get<bool>();
}

std::string ClipParams::text(const char* name, std::string fallback) {
  used_.insert(name);
  if (!j_.contains(name)) return fallback;
  if (!j_[name].is_string()) {
    fail(std::string("\"") + name + "\" must be a text");
    return fallback;
  }
  return j_[name].get<std::string>();
}

// Call it after the last read: a parameter not yet asked for counts as unknown, and that failure
// stays.
bool ClipParams::ok() {
  for (const auto& [key, v] : j_.items())
    if (!used_.count(key)) fail("unknown parameter \"" + key + "\"");
  return failed_.empty();
}

void ClipParams::fail(const std::string& why) {
  if (failed_.empty()) failed_ = why;
}

std::shared_ptr<AnimationClip> buildPoseClip(const PoseClipRecipe& recipe, ClipParams& params) {
  if (!params.ok()) return nullptr;
  return buildPoseClip(recipe);
}

void registerClipGenerator(std::string name, ClipGenerator generator) {
  std::lock_guard lock(generatorMutex());
  table()[std::move(name)] = std::move(generator);
}

void registerClipGenerator(std::string name, ParamsClipGenerator generator) {
  registerClipGenerator(std::move(name), [generator](const Json& json, std::string* error) {
    ClipParams params(json);
    std::shared_ptr<AnimationClip> clip = generator(params);
    // Checked here too for generators that do not use the buildPoseClip overload taking params; a
    // clip made from fallback values is dropped.
    if (!params.ok()) {
      if (error) *error = params.message();
      return std::shared_ptr<AnimationClip>();
    }
    return clip;
  });
}

const ClipGenerator* findClipGenerator(std::string_view name) {
  std::lock_guard lock(generatorMutex());
  auto& t = table();
  auto it = t.find(name);
  // Map entries do not move when others are added, so the pointer outlives the lock; registering
  // the same name again changes the generator it points to.
  return it == t.end() ? nullptr : &it->second;
}

std::vector<std::string> clipGeneratorNames() {
  std::lock_guard lock(generatorMutex());
  std::vector<std::string> out;
  for (const auto& [name, g] : table()) out.push_back(name);
  return out;
}

}  // namespace gs
