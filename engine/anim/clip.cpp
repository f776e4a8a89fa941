// Animation clips: reading, sampling, root motion and the clip cache.
#include "engine/anim/clip.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "engine/anim/asset_path.h"
#include "engine/anim/clip_generators.h"
#include "engine/anim/state_behaviour.h"
#include "engine/core/json_file.h"
#include "engine/core/paths.h"

namespace gs {

namespace {

// The index counts from zero in file order, because keys are sorted only later, in finish().
std::string keyError(const std::string& where, std::size_t i, const std::string& what) {
  return where + " key " + std::to_string(i) + ": " + what;
}

// Key supplies the time and value members, and Value picks the FieldCodec that decodes them.
// Returns "" on success. On failure `out` keeps the keys read so far, which does no harm because
// fromJson drops the whole clip.
template <class Key, class Value>
std::string readKeys(const Json& j, const std::string& where, std::vector<Key>& out, LoadContext& ctx) {
  if (!j.is_array()) return where + ": expected a list of [time, value] keys, got " + jsonKind(j);
  out.clear();
  for (std::size_t i = 0; i < j.size(); ++i) {
    const Json& k = j[i];
    if (!k.is_array() || k.size() != 2 || !k[0].is_number())
      return keyError(where, i, "expected [time, value]");
    Key key;
    key.time = k[0].get<float>();
    // There is no upper bound here or in finish(): a key past the clip's length is kept, and
    // sampling inside the clip still blends towards it.
    if (!std::isfinite(key.time) || key.time < 0) return keyError(where, i, "time must be a number >= 0");
    std::string err = FieldCodec<Value>::decode(k[1], key.value, ctx);
    if (!err.empty()) return keyError(where, i, err);
    out.push_back(key);
  }
  return "";
}

// Stable, so keys with equal times keep their file order. Two keys at 0.5 between others make a
// step: just before 0.5 the blend runs towards the first, and from 0.5 on bracket() picks the
// second.
template <class Key>
void sortKeys(std::vector<Key>& keys) {
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Index of the last key at or before t, and the blend towards the next.
template <class Key>
int bracket(const std::vector<Key>& keys, float t, float& blend) {
  // Needs sorted, non-empty keys; callers return early on an empty track. Whenever the result is
  // the last key the blend is 0, and callers rely on that to avoid reading keys[i + 1] past the
  // end.
  int n = static_cast<int>(keys.size());
  if (n == 1 || t <= keys.front().time) {
    blend = 0;
    return 0;
  }
  if (t >= keys.back().time) {
    blend = 0;
    return n - 1;
  }
  int lo = 0, hi = n - 1;  // keys[lo].time <= t < keys[hi].time
  // With key times 0, 0.5, 1 and t = 0.6: mid is 1 and 0.5 <= 0.6, so lo becomes 1 and the loop
  // ends with hi = 2. The blend is 0.1 / 0.5 = 0.2 from key 1.
  while (hi - lo > 1) {
    int mid = (lo + hi) / 2;
    if (keys[mid].time <= t) lo = mid;
    else hi = mid;
  }
  float span = keys[hi].time - keys[lo].time;
  blend = span > 0 ? (t - keys[lo].time) / span : 0;
  return lo;
}

Json vec3Json(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
// Four numbers are the quaternion form the reader accepts beside Euler degrees, so saving needs no
// conversion back to angles.
Json quatJson(Quat q) { return Json::array({q.x, q.y, q.z, q.w}); }

// A rigid move that takes a point x to r * x + p.
struct PoseXf {
  Vec3 p;
  Quat r;
};
// Applies b in the frame reached by a, so the order matters once a turns. Normalizing keeps
// rounding errors from building up when rootDelta chains many passes.
PoseXf compose(const PoseXf& a, const PoseXf& b) { return {a.p + a.r * b.p, (a.r * b.r).normalized()}; }
// Solves y = r * x + p for x, giving ri * y - ri * p; composing a pose with its inverse cancels
// out.
PoseXf invert(const PoseXf& a) {
  Quat ri = a.r.inverse();
  return {-(ri * a.p), ri};
}

}  // namespace

// With length 2, 5 seconds gives 1 when looping and 2 when not. The first test covers a clip that
// has not passed finish(), which rejects such lengths.
float AnimationClip::localTime(float seconds) const {
  if (length <= 0) return 0;
  if (loop) return repeat(seconds, length);
  return clamp(seconds, 0.0f, length);
}

// Expects a time already mapped by localTime(); it does not wrap. An empty track yields a default
// value, not "leave the bone alone", so a caller has to check for empty keys itself to tell the
// two apart.
Vec3 AnimationClip::samplePosition(const BoneTrack& track, float t) const {
  const auto& keys = track.position;
  if (keys.empty()) return {};
  float b;
  int i = bracket(keys, t, b);
  if (b <= 0) return keys[i].value;
  // Eases in and out of each key: 0.25 becomes 0.0625 * 2.5 = 0.15625, while 0, 0.5 and 1 stay
  // put.
  if (smooth) b = b * b * (3 - 2 * b);
  return lerpUnclamped(keys[i].value, keys[i + 1].value, b);
}

Quat AnimationClip::sampleRotation(const BoneTrack& track, float t) const {
  const auto& keys = track.rotation;
  if (keys.empty()) return {};
  float b;
  int i = bracket(keys, t, b);
  if (b <= 0) return keys[i].value;
  if (smooth) b = b * b * (3 - 2 * b);
  return lerp(keys[i].value, keys[i + 1].value, b);
}

// `smooth` is not applied to the root track, so the root moves at a constant speed between two
// keys even in an eased clip.
Vec3 AnimationClip::rootPositionAt(float t) const {
  if (rootPosition.empty()) return {};
  float b;
  int i = bracket(rootPosition, t, b);
  if (b <= 0) return rootPosition[i].value;
  return lerpUnclamped(rootPosition[i].value, rootPosition[i + 1].value, b);
}

Quat AnimationClip::rootRotationAt(float t) const {
  if (rootRotation.empty()) return {};
  float b;
  int i = bracket(rootRotation, t, b);
  if (b <= 0) return rootRotation[i].value;
  return slerp(rootRotation[i].value, rootRotation[i + 1].value, b);
}

// Both outputs are reset first, so every early return reports no movement. The times are unwrapped
// seconds since the start; passing localTime() results would lose the loop crossings.
void AnimationClip::rootDelta(float from, float to, Vec3& position, Quat& rotation) const {
  position = {};
  rotation = {};
  if (!hasRootMotion() || length <= 0 || from == to) return;
  // A backwards move is worked out forwards and inverted at the end. The inverse of "to, then on
  // to from" is expressed in the frame at the original `from`, as the forward case is.
  bool backwards = to < from;
  if (backwards) std::swap(from, to);
  auto pose = [&](float t) { return PoseXf{rootPositionAt(t), rootRotationAt(t)}; };
  // The move from a to b inside one pass, in the frame of the root at a.
  auto within = [&](float a, float b) { return compose(invert(pose(a)), pose(b)); };
  PoseXf d;
  if (!loop) {
    // Once both times are past the end they clamp to the same pose, so a finished clip adds no
    // more movement.
    d = within(clamp(from, 0.0f, length), clamp(to, 0.0f, length));
  } else {
    // With length 1, from 0.8 to 2.3 gives passes 0 and 2 with local times 0.8 and 0.3: the move
    // is 0.8 to 1, one full pass, then 0 to 0.3. floor() also handles negative times: -0.2 is pass
    // -1 at 0.8.
    float c0 = std::floor(from / length), c1 = std::floor(to / length);
    float l0 = from - c0 * length, l1 = to - c1 * length;
    if (c0 == c1) {
      d = within(l0, l1);
    } else {
      // Moves are measured inside single passes and chained, because the jump from the end pose
      // back to the start pose is not movement.
      PoseXf full = within(0, length);
      d = within(l0, length);
      // Whole passes between the two; a frame longer than many passes is
      // clamped so a stalled clock cannot spin here.
      int passes = static_cast<int>(std::min(c1 - c0 - 1, 1000.0f));
      // Each pass goes on the right, in the frame reached so far, so a clip that turns 90 degrees
      // per pass walks round a square.
      for (int i = 0; i < passes; ++i) d = compose(d, full);
      // When `to` falls exactly on a pass boundary l1 is 0 and this adds nothing.
      d = compose(d, within(0, l1));
    }
  }
  if (backwards) d = invert(d);
  position = d.p;
  rotation = d.r;
}

// Null means the clip has no track for the bone. The pointer goes into `tracks`, so it lasts only
// while the clip lives and that vector is unchanged.
const BoneTrack* AnimationClip::track(std::string_view bone) const {
  for (const auto& t : tracks)
    if (t.bone == bone) return &t;
  return nullptr;
}

const FloatCurve* AnimationClip::curve(std::string_view parameter) const {
  for (const auto& c : curves)
    if (c.parameter == parameter) return &c;
  return nullptr;
}

// Sampling depends on this having run: bracket() searches sorted keys. Call it again after
// changing keys or events. On an error the clip may already be partly or wholly sorted.
std::string AnimationClip::finish() {
  if (!std::isfinite(length) || length <= 0) return "\"length\" must be a number of seconds above 0";
  for (auto& t : tracks) {
    sortKeys(t.position);
    sortKeys(t.rotation);
    // Keys may be given as raw quaternions of any scale, so they are brought to unit length before
    // blending.
    for (auto& k : t.rotation) k.value = k.value.normalized();
  }
  sortKeys(rootPosition);
  sortKeys(rootRotation);
  for (auto& k : rootRotation) k.value = k.value.normalized();
  // Events at the same time keep the order in which they were added.
  std::stable_sort(events.begin(), events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  // An event exactly at 0 or at `length` is accepted.
  for (const auto& e : events)
    if (e.time < 0 || e.time > length) return "event \"" + e.function + "\" lies outside the clip";
  return "";
}

namespace {

// Runs for both keyed and generated clips, before finish(), which then sorts the events and checks
// them against the length.
std::string readExtras(const Json& j, AnimationClip& clip, LoadContext& ctx) {
  if (j.contains("curves")) {
    const Json& cs = j["curves"];
    if (!cs.is_object()) return "\"curves\": expected an object of parameter names to curves";
    for (const auto& [param, cj] : cs.items()) {
      FloatCurve fc{param, {}};
      std::string err = decodeCurve(cj, fc.curve);
      if (!err.empty()) return "curve \"" + param + "\": " + err;
      // A curve in the file replaces a generated one for the same parameter. Events have no such
      // rule and are appended to the generated ones.
      std::erase_if(clip.curves, [&](const FloatCurve& c) { return c.parameter == param; });
      clip.curves.push_back(std::move(fc));
    }
  }
  if (j.contains("events")) {
    const Json& es = j["events"];
    if (!es.is_array()) return "\"events\": expected a list";
    for (std::size_t i = 0; i < es.size(); ++i) {
      const Json& e = es[i];
      std::string where = "event " + std::to_string(i);
      if (!e.is_object() || !e.contains("time") || !fitsNumber<float>(e["time"]) || !e.contains("function") ||
          !e["function"].is_string())
        return where + ": expected {\"time\": seconds, \"function\": name}";
      AnimationEvent ev;
      ev.time = e["time"].get<float>();
      ev.function = e["function"].get<std::string>();
      // Counts argument keys so that an event with, say, both "int" and "string" is refused below
      // rather than keeping whichever came last.
      int kinds = 0;
      for (const auto& [key, value] : e.items()) {
        if (key == "time" || key == "function") continue;
        ++kinds;
        // The key decides the stored type, not the way the number is written. "int": 1.5 fails its
        // test and falls through to the error.
        if (key == "int" && value.is_number_integer() && fitsNumber<int>(value)) ev.argument = value.get<int>();
        else if (key == "float" && fitsNumber<float>(value)) ev.argument = value.get<float>();
        else if (key == "string" && value.is_string()) ev.argument = value.get<std::string>();
        else return where + ": \"" + key + "\" is not an argument (\"int\", \"float\" or \"string\" of that kind)";
      }
      if (kinds > 1) return where + ": takes one argument at most";
      clip.events.push_back(std::move(ev));
    }
  }
  (void)ctx;
  return "";
}

}  // namespace

// Either a generator or the keyed form fills the clip; both then share the tail that adds extras,
// sets the name and runs finish(). A failure at any point returns null, and `error` may itself be
// null.
std::shared_ptr<AnimationClip> AnimationClip::fromJson(const Json& j, std::string name, const std::string& file,
                                                       std::string* error) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<AnimationClip> {
    if (error) *error = file + ": clip \"" + name + "\": " + why;
    return nullptr;
  };
  if (!j.is_object()) return fail("expected an object, got " + jsonKind(j));
  AssetLoadContext ctx(file);
  std::shared_ptr<AnimationClip> clip;

  if (j.contains("generator")) {
    if (!j["generator"].is_string()) return fail("\"generator\" must be a name");
    std::string gen = j["generator"].get<std::string>();
    const ClipGenerator* g = findClipGenerator(gen);
    if (!g) return fail("no clip generator \"" + gen + "\"");
    // Length, looping and bones come from the generator, so a "loop" or "bones" key beside it is
    // an error instead of being silently ignored.
    for (const auto& [key, v] : j.items())
      if (key != "generator" && key != "params" && key != "curves" && key != "events")
        return fail("unknown key \"" + key + "\" beside a generator (\"params\", \"curves\", \"events\")");
    Json params = j.contains("params") ? j["params"] : Json::object();
    if (!params.is_object()) return fail("\"params\" must be an object");
    std::string err;
    clip = (*g)(params, &err);
    if (!clip) return fail("generator \"" + gen + "\": " + err);
  } else {
    clip = std::make_shared<AnimationClip>();
    // Unknown keys are refused before anything is read, so a misspelt optional key such as "lop"
    // is reported instead of leaving the default in force.
    for (const auto& [key, v] : j.items()) {
      static const char* known[] = {"length", "loop", "interpolation", "bones", "root", "curves", "events"};
      if (std::none_of(std::begin(known), std::end(known), [&](const char* k) { return key == k; }))
        return fail("unknown key \"" + key + "\"");
    }
    // Only presence and type are checked here; a length of 0 gets through and is refused by
    // finish().
    if (!j.contains("length") || !fitsNumber<float>(j["length"])) return fail("\"length\" (seconds) is required");
    clip->length = j["length"].get<float>();
    if (j.contains("loop")) {
      if (!j["loop"].is_boolean()) return fail("\"loop\" must be true or false");
      clip->loop = j["loop"].get<bool>();
    }
    if (j.contains("interpolation")) {
      const Json& ip = j["interpolation"];
      // Comparing the JSON value directly means a value that is not a string matches neither word
      // and ends in the error.
      if (ip == "smooth") clip->smooth = true;
      else if (ip == "linear") clip->smooth = false;
      else return fail("\"interpolation\" must be \"linear\" or \"smooth\"");
    }
    if (j.contains("bones")) {
      const Json& bones = j["bones"];
      if (!bones.is_object()) return fail("\"bones\": expected an object of bone names to tracks");
      for (const auto& [bone, tj] : bones.items()) {
        if (!tj.is_object()) return fail("bone \"" + bone + "\": expected {\"rotation\": keys, \"position\": keys}");
        BoneTrack t;
        t.bone = bone;
        for (const auto& [key, kj] : tj.items()) {
          std::string err;
          if (key == "rotation") err = readKeys<QuatKey, Quat>(kj, "bone \"" + bone + "\" rotation", t.rotation, ctx);
          else if (key == "position") err = readKeys<Vec3Key, Vec3>(kj, "bone \"" + bone + "\" position", t.position, ctx);
          else err = "bone \"" + bone + "\": unknown key \"" + key + "\"";
          if (!err.empty()) return fail(err);
        }
        clip->tracks.push_back(std::move(t));
      }
    }
    if (j.contains("root")) {
      const Json& r = j["root"];
      if (!r.is_object()) return fail("\"root\": expected {\"position\": keys, \"rotation\": keys}");
      for (const auto& [key, kj] : r.items()) {
        std::string err;
        if (key == "position") err = readKeys<Vec3Key, Vec3>(kj, "root position", clip->rootPosition, ctx);
        else if (key == "rotation") err = readKeys<QuatKey, Quat>(kj, "root rotation", clip->rootRotation, ctx);
        else err = "root: unknown key \"" + key + "\"";
        if (!err.empty()) return fail(err);
      }
    }
  }
  std::string err = readExtras(j, *clip, ctx);
  if (!err.empty()) return fail(err);
  // Replaces any name the generator gave, so the clip carries the name it was asked for by.
  clip->name = name;
  err = clip->finish();
  if (!err.empty()) return fail(err);
  return clip;
}

// A generated clip is written out as its resulting keys, without the generator or its parameters.
// The name is not written either; fromJson takes it as an argument.
Json AnimationClip::toJson() const {
  Json j;
  j["length"] = length;
  j["loop"] = loop;
  j["interpolation"] = smooth ? "smooth" : "linear";
  Json bones = Json::object();
  for (const auto& t : tracks) {
    Json tj = Json::object();
    if (!t.rotation.empty()) {
      Json keys = Json::array();
      for (const auto& k : t.rotation) keys.push_back(Json::array({k.time, quatJson(k.value)}));
      tj["rotation"] = keys;
    }
    if (!t.position.empty()) {
      Json keys = Json::array();
      for (const auto& k : t.position) keys.push_back(Json::array({k.time, vec3Json(k.value)}));
      tj["position"] = keys;
    }
    bones[t.bone] = tj;
  }
  j["bones"] = bones;
  if (hasRootMotion()) {
    Json r = Json::object();
    if (!rootPosition.empty()) {
      Json keys = Json::array();
      for (const auto& k : rootPosition) keys.push_back(Json::array({k.time, vec3Json(k.value)}));
      r["position"] = keys;
    }
    if (!rootRotation.empty()) {
      Json keys = Json::array();
      for (const auto& k : rootRotation) keys.push_back(Json::array({k.time, quatJson(k.value)}));
      r["rotation"] = keys;
    }
    j["root"] = r;
  }
  if (!curves.empty()) {
    Json cs = Json::object();
    for (const auto& c : curves) cs[c.parameter] = FieldCodec<AnimationCurve>::encode(c.curve);
    j["curves"] = cs;
  }
  if (!events.empty()) {
    Json es = Json::array();
    for (const auto& e : events) {
      Json ej{{"time", e.time}, {"function", e.function}};
      // The key records the argument's type for reading back. An event without an argument of
      // these kinds gets no extra key.
      if (std::holds_alternative<int>(e.argument)) ej["int"] = std::get<int>(e.argument);
      else if (std::holds_alternative<float>(e.argument)) ej["float"] = std::get<float>(e.argument);
      else if (std::holds_alternative<std::string>(e.argument)) ej["string"] = std::get<std::string>(e.argument);
      es.push_back(ej);
    }
    j["events"] = es;
  }
  return j;
}

namespace {
std::mutex& cacheMutex() {
  static std::mutex m;
  return m;
}
// std::less<> lets load() search with a string_view without building a string first.
std::map<std::string, ClipRef, std::less<>>& clipCache() {
  static std::map<std::string, ClipRef, std::less<>> cache;
  return cache;
}
}  // namespace

// The lock is held through reading, parsing and generating, so two threads asking for one clip
// load it once. The mutex is not recursive: nothing run from fromJson, generators included, may
// call load() or clearCache().
ClipRef AnimationClip::load(std::string_view name, std::string* error) {
  std::lock_guard lock(cacheMutex());
  auto& cache = clipCache();
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::string why;
  std::string path = anim::assetPath("clips", name, &why);
  if (path.empty()) {
    if (error) *error = "clip " + why;
    return nullptr;
  }
  auto text = readFile(path);
  if (!text) {
    if (error) *error = "no clip \"" + std::string(name) + "\" (" + path + ")";
    return nullptr;
  }
  Json j;
  if (std::string err = parseJson(*text, path, j); !err.empty()) {
    if (error) *error = err;
    return nullptr;
  }
  auto clip = fromJson(j, std::string(name), path, error);
  if (!clip) return nullptr;
  // Only successes are stored, so a failed name is tried again on the next call. The key is the
  // name as given; a plain name and a ".json" path to the same file make two separate clips.
  cache.emplace(std::string(name), clip);
  return clip;
}

// Drops only the cache's own references: clips still held elsewhere stay alive, and a later load()
// returns a new object beside them.
void AnimationClip::clearCache() {
  std::lock_guard lock(cacheMutex());
  clipCache().clear();
}

}  // namespace gs
