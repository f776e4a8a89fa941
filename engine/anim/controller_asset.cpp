// Reading animation controller assets and the controller cache.
#include "engine/anim/controller_asset.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <numeric>

#include "engine/anim/asset_path.h"
#include "engine/core/json_file.h"
#include "engine/core/paths.h"

namespace gs {

// Reads animation controllers from JSON and keeps the loaded ones in a cache by name. load looks
// in the cache, then finds, reads and parses the file and hands the JSON to fromJson, where a
// ControllerReader fills the controller. The reader turns names into indices: parameters first,
// since clips, conditions and blend trees refer to them, then layer by layer the states and their
// transitions. Bone slots grow as clips are bound, so masks are worked out last. An empty string
// from a reading step means success, and the first error ends the read.
int AnimatorLayerDef::findState(int hash) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].shortNameHash == hash || states[i].fullPathHash == hash) return static_cast<int>(i);
  return -1;
}

// Compares hashes, not names, and gives -1 when none matches. Conditions, blend trees and clip
// curves store the index returned, so the list must keep its order once layers are being read.
int AnimatorController::findParameter(int hash) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].nameHash == hash) return static_cast<int>(i);
  return -1;
}

// Gives -1 for a name not yet in the list. readLayer uses that to catch duplicates, which works
// because a layer is added only once it has been read in full.
int AnimatorController::findLayer(std::string_view layerName) const {
  for (std::size_t i = 0; i < layers.size(); ++i)
    if (layers[i].name == layerName) return static_cast<int>(i);
  return -1;
}

namespace {

// Reads one controller; every error names where in the file it is.
class ControllerReader {
 public:
  ControllerReader(AnimatorController& c, const std::string& file) : c_(c), file_(file), ctx_(file) {}

  // Returns an empty string on success, otherwise what is wrong and where. An error can leave the
  // controller partly filled, and fromJson then throws it away.
  std::string read(const Json& j) {
    if (!j.is_object()) return "expected an object";
    for (const auto& [key, v] : j.items())
      if (key != "parameters" && key != "layers" && key != "clips") return "unknown key \"" + key + "\"";
    if (j.contains("clips")) {
      if (!j["clips"].is_object()) return "\"clips\": expected an object of clip names to clips";
      // Only the address is kept, so j must outlive the reader's work. The clip is parsed when a
      // motion first names it.
      for (const auto& [name, cj] : j["clips"].items()) inlineClips_[name] = &cj;
    }
    if (j.contains("parameters")) {
      std::string err = readParameters(j["parameters"]);
      if (!err.empty()) return err;
    }
    if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty())
      return "\"layers\": a controller needs a list of at least one layer";
    for (std::size_t i = 0; i < j["layers"].size(); ++i) {
      std::string err = readLayer(j["layers"][i], i);
      if (!err.empty()) return err;
    }
    return "";
  }

 private:
  std::string readParameters(const Json& ps) {
    if (!ps.is_array()) return "\"parameters\": expected a list";
    for (std::size_t i = 0; i < ps.size(); ++i) {
      const Json& p = ps[i];
      std::string where = "parameter " + std::to_string(i);
      if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || !p.contains("type") ||
          !p["type"].is_string())
        return where + ": expected {\"name\": ..., \"type\": \"float\"|\"int\"|\"bool\"|\"trigger\"}";
      AnimatorParameter a;
      a.name = p["name"].get<std::string>();
      a.nameHash = stringToHash(a.name);
      where = "parameter \"" + a.name + "\"";
      // Two names with one hash also count as declared twice, since later lookups could not tell
      // them apart.
      if (c_.findParameter(a.nameHash) >= 0) return where + " is declared twice";
      std::string type = p["type"].get<std::string>();
      if (type == "float") a.type = AnimatorParameterType::Float;
      else if (type == "int") a.type = AnimatorParameterType::Int;
      else if (type == "bool") a.type = AnimatorParameterType::Bool;
      else if (type == "trigger") a.type = AnimatorParameterType::Trigger;
      else return where + ": type must be \"float\", \"int\", \"bool\" or \"trigger\"";
      for (const auto& [key, v] : p.items())
        if (key != "name" && key != "type" && key != "default") return where + ": unknown key \"" + key + "\"";
      // A trigger has no branch here, so giving one a default is an error, as is a value of the
      // wrong kind.
      if (p.contains("default")) {
        const Json& d = p["default"];
        if (a.type == AnimatorParameterType::Float && fitsNumber<float>(d)) a.defaultFloat = d.get<float>();
        else if (a.type == AnimatorParameterType::Int && fitsNumber<int>(d)) a.defaultInt = d.get<int>();
        else if (a.type == AnimatorParameterType::Bool && d.is_boolean()) a.defaultBool = d.get<bool>();
        else return where + ": \"default\" does not fit the type " + type;
      }
      c_.parameters.push_back(std::move(a));
    }
    return "";
  }

  // One slot per bone name for the whole controller. Slots are only appended, so numbers given out
  // earlier hold: after a clip with Hips and Spine (0, 1), one with Spine and Head gets 1 and 2.
  int slotFor(const std::string& bone) {
    auto it = std::find(c_.boneSlots.begin(), c_.boneSlots.end(), bone);
    if (it != c_.boneSlots.end()) return static_cast<int>(it - c_.boneSlots.begin());
    c_.boneSlots.push_back(bone);
    return static_cast<int>(c_.boneSlots.size()) - 1;
  }

  // Finds the clip by name and works out where its tracks and curves go. A clip written in the
  // controller wins over a library clip of the same name.
  std::string bindClip(const Json& name, BoundClip& out) {
    if (!name.is_string()) return "\"clip\" must be a clip name";
    std::string n = name.get<std::string>();
    ClipRef clip;
    if (auto it = inlineClips_.find(n); it != inlineClips_.end()) {
      // The first use parses the inline clip; states that name it later share that one object.
      auto made = loadedInline_.find(n);
      if (made == loadedInline_.end()) {
        std::string err;
        auto c = AnimationClip::fromJson(*it->second, n, file_, &err);
        if (!c) return err;
        made = loadedInline_.emplace(n, c).first;
      }
      clip = made->second;
    } else {
      std::string err;
      clip = AnimationClip::load(n, &err);
      if (!clip) return err;
    }
    out.clip = clip;
    out.trackSlots.clear();
    for (const auto& t : clip->tracks) out.trackSlots.push_back(slotFor(t.bone));
    out.curveParameters.clear();
    for (const auto& cv : clip->curves) {
      // A curve without a matching float parameter is no error. It gets -1, which keeps
      // curveParameters in step with the clip's curves: a curve for float parameter 2 and an
      // unknown one give {2, -1}.
      int p = c_.findParameter(stringToHash(cv.parameter));
      if (p >= 0 && c_.parameters[p].type == AnimatorParameterType::Float) {
        // The mark belongs to the parameter, not the clip: one bound clip with such a curve is
        // enough to set it for the whole controller.
        c_.parameters[p].curveDriven = true;
        out.curveParameters.push_back(p);
      } else {
        out.curveParameters.push_back(-1);
      }
    }
    return "";
  }

  // Fills either a single clip, without thresholds or a blend parameter, or a blend tree whose
  // clips and thresholds run in parallel.
  std::string readMotion(const Json& s, Motion& m) {
    bool hasClip = s.contains("clip"), hasTree = s.contains("blendTree");
    if (hasClip == hasTree) return "needs either \"clip\" or \"blendTree\"";
    if (hasClip) {
      m.clips.resize(1);
      return bindClip(s["clip"], m.clips[0]);
    }
    const Json& bt = s["blendTree"];
    if (!bt.is_object() || !bt.contains("parameter") || !bt["parameter"].is_string() || !bt.contains("motions") ||
        !bt["motions"].is_array() || bt["motions"].empty())
      return "\"blendTree\": expected {\"parameter\": float name, \"motions\": [{\"clip\": ..., \"threshold\": n}]}";
    std::string pname = bt["parameter"].get<std::string>();
    int p = c_.findParameter(stringToHash(pname));
    if (p < 0 || c_.parameters[p].type != AnimatorParameterType::Float)
      return "\"blendTree\": \"" + pname + "\" is not a float parameter";
    m.blendParameter = p;
    // Threshold and clip are held as pairs so that sorting moves them together.
    std::vector<std::pair<float, BoundClip>> children;
    for (std::size_t i = 0; i < bt["motions"].size(); ++i) {
      const Json& mj = bt["motions"][i];
      if (!mj.is_object() || !mj.contains("clip") || !mj.contains("threshold") || !fitsNumber<float>(mj["threshold"]))
        return "blend motion " + std::to_string(i) + ": expected {\"clip\": name, \"threshold\": number}";
      BoundClip bc;
      std::string err = bindClip(mj["clip"], bc);
      if (!err.empty()) return "blend motion " + std::to_string(i) + ": " + err;
      children.emplace_back(mj["threshold"].get<float>(), std::move(bc));
    }
    // Thresholds written as 4, 0, 2 come out as 0, 2, 4, each with its clip; equal ones keep the
    // order of the file. readState takes its loop default from the first clip, so from the lowest
    // threshold.
    std::stable_sort(children.begin(), children.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [t, bc] : children) {
      m.thresholds.push_back(t);
      m.clips.push_back(std::move(bc));
    }
    return "";
  }

  std::string readCondition(const Json& cj, TransitionCondition& c) {
    if (!cj.is_object() || !cj.contains("parameter") || !cj["parameter"].is_string() || !cj.contains("mode") ||
        !cj["mode"].is_string())
      return "a condition is {\"parameter\": name, \"mode\": ..., \"value\": n}";
    std::string pname = cj["parameter"].get<std::string>();
    c.parameter = c_.findParameter(stringToHash(pname));
    if (c.parameter < 0) return "condition on \"" + pname + "\", which is not a parameter";
    std::string mode = cj["mode"].get<std::string>();
    static const std::pair<const char*, ConditionMode> modes[] = {
        {"if", ConditionMode::If},           {"ifNot", ConditionMode::IfNot},   {"greater", ConditionMode::Greater},
        {"less", ConditionMode::Less},       {"equals", ConditionMode::Equals}, {"notEqual", ConditionMode::NotEqual}};
    auto it = std::find_if(std::begin(modes), std::end(modes), [&](const auto& m) { return mode == m.first; });
    if (it == std::end(modes)) return "condition mode \"" + mode + "\" is not one of if, ifNot, greater, less, equals, notEqual";
    c.mode = it->second;
    AnimatorParameterType type = c_.parameters[c.parameter].type;
    // Bools and triggers hold a flag, floats and ints a number. The mode must be of the same sort:
    // "if" on a float fails, and so does "greater" on a bool.
    bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    bool flagMode = c.mode == ConditionMode::If || c.mode == ConditionMode::IfNot;
    if (flag != flagMode) return "condition \"" + mode + "\" does not fit parameter \"" + pname + "\"";
    if (type == AnimatorParameterType::Trigger && c.mode == ConditionMode::IfNot)
      return "a trigger condition on \"" + pname + "\" can only be \"if\"";
    if (type == AnimatorParameterType::Float && (c.mode == ConditionMode::Equals || c.mode == ConditionMode::NotEqual))
      return "float \"" + pname + "\" compares with \"greater\" or \"less\" only";
    // A flag condition needs no "value", and one that is given is not read. For an int parameter
    // the value is kept as a float too.
    if (!flag) {
      if (!cj.contains("value") || !fitsNumber<float>(cj["value"])) return "condition on \"" + pname + "\" needs a \"value\"";
      c.value = cj["value"].get<float>();
    }
    return "";
  }

  // Reads one transition. names lists the layer's states in the order of layer.states, so the
  // index found is the state index, and a destination is limited to the same layer.
  std::string readTransition(const Json& tj, const AnimatorLayerDef& layer, const std::vector<std::string>& names,
                             StateTransition& t) {
    if (!tj.is_object() || !tj.contains("to") || !tj["to"].is_string())
      return "a transition needs \"to\": state name";
    std::string to = tj["to"].get<std::string>();
    auto it = std::find(names.begin(), names.end(), to);
    if (it == names.end()) return "transition to \"" + to + "\", which is not a state of layer \"" + layer.name + "\"";
    t.destination = static_cast<int>(it - names.begin());
    for (const auto& [key, v] : tj.items()) {
      std::string err;
      if (key == "to") continue;
      if (key == "conditions") {
        if (!v.is_array()) return "\"conditions\" must be a list";
        for (const auto& cj : v) {
          TransitionCondition c;
          err = readCondition(cj, c);
          if (!err.empty()) return err;
          t.conditions.push_back(c);
        }
      } else if (key == "hasExitTime" && v.is_boolean()) t.hasExitTime = v.get<bool>();
      else if (key == "exitTime" && fitsNumber<float>(v) && v.get<float>() >= 0) t.exitTime = v.get<float>();
      else if (key == "duration" && fitsNumber<float>(v) && v.get<float>() >= 0) t.duration = v.get<float>();
      else if (key == "fixedDuration" && v.is_boolean()) t.fixedDuration = v.get<bool>();
      else if (key == "offset" && fitsNumber<float>(v)) t.offset = clamp01(v.get<float>());
      else if (key == "orderedInterruption" && v.is_boolean()) t.orderedInterruption = v.get<bool>();
      else if (key == "canTransitionToSelf" && v.is_boolean()) t.canTransitionToSelf = v.get<bool>();
      else if (key == "interruption" && v.is_string()) {
        std::string s = v.get<std::string>();
        if (s == "none") t.interruption = InterruptionSource::None;
        else if (s == "source") t.interruption = InterruptionSource::Source;
        else if (s == "destination") t.interruption = InterruptionSource::Destination;
        else if (s == "sourceThenDestination") t.interruption = InterruptionSource::SourceThenDestination;
        else if (s == "destinationThenSource") t.interruption = InterruptionSource::DestinationThenSource;
        else return "\"interruption\" must be none, source, destination, sourceThenDestination or destinationThenSource";
      } else {
        // Known keys with an unfit value arrive here too: a "duration" of -1 is refused, whereas
        // an "offset" of 1.5 was clamped to 1.
        return "transition to \"" + to + "\": bad or unknown key \"" + key + "\"";
      }
    }
    // Tested after the loop because the keys can come in any order. An empty "conditions" list
    // counts as no conditions.
    if (!t.hasExitTime && t.conditions.empty())
      return "transition to \"" + to + "\" has neither conditions nor an exit time, so it would fire every frame";
    return "";
  }

  // readLayer has already checked that s is an object with a text "name", so it is read here
  // without a test.
  std::string readState(const Json& s, AnimatorLayerDef& layer, AnimatorStateDef& st) {
    st.name = s["name"].get<std::string>();
    // In a layer "Base" the state "Walk" gets the full name "Base.Walk"; findState accepts the
    // hash of either form.
    st.fullName = layer.name + "." + st.name;
    st.shortNameHash = stringToHash(st.name);
    st.fullPathHash = stringToHash(st.fullName);
    std::string err = readMotion(s, st.motion);
    if (!err.empty()) return err;
    // The clip's own setting is the default, taken before the loop so that a "loop" key can
    // override it. A successful readMotion leaves at least one clip, so front() is valid.
    st.loop = st.motion.clips.front().clip->loop;
    for (const auto& [key, v] : s.items()) {
      if (key == "name" || key == "clip" || key == "blendTree" || key == "transitions" || key == "behaviours") continue;
      if (key == "speed" && fitsNumber<float>(v)) st.speed = v.get<float>();
      else if (key == "loop" && v.is_boolean()) st.loop = v.get<bool>();
      else if (key == "tag" && v.is_string()) st.tagHash = stringToHash(v.get<std::string>());
      else if (key == "speedParameter" && v.is_string()) {
        st.speedParameter = c_.findParameter(stringToHash(v.get<std::string>()));
        if (st.speedParameter < 0 || c_.parameters[st.speedParameter].type != AnimatorParameterType::Float)
          return "\"speedParameter\" must name a float parameter";
      } else {
        return "bad or unknown key \"" + key + "\"";
      }
    }
    if (s.contains("behaviours")) {
      if (!s["behaviours"].is_array()) return "\"behaviours\" must be a list";
      for (const auto& bj : s["behaviours"]) {
        // Made once here to prove the data, then once per animated object.
        std::string why;
        if (!BehaviourType::createFromJson(bj, ctx_, &why)) return "behaviour: " + why;
        st.behaviours.push_back(bj);
      }
    }
    return "";
  }

  std::string readLayer(const Json& lj, std::size_t index) {
    std::string where = "layer " + std::to_string(index);
    if (!lj.is_object() || !lj.contains("name") || !lj["name"].is_string())
      return where + ": a layer needs a \"name\"";
    AnimatorLayerDef layer;
    layer.name = lj["name"].get<std::string>();
    where = "layer \"" + layer.name + "\"";
    if (c_.findLayer(layer.name) >= 0) return where + " is declared twice";
    if (!lj.contains("states") || !lj["states"].is_array() || lj["states"].empty())
      return where + ": needs a list of at least one state";
    // Names are gathered first, so that the default state and transitions can point to states that
    // come later in the list.
    std::vector<std::string> names;
    for (const auto& s : lj["states"]) {
      if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
        return where + ": every state needs a \"name\"";
      std::string n = s["name"].get<std::string>();
      if (std::find(names.begin(), names.end(), n) != names.end()) return where + ": state \"" + n + "\" twice";
      names.push_back(n);
    }
    for (const auto& [key, v] : lj.items()) {
      if (key == "name" || key == "states" || key == "anyStateTransitions" || key == "mask") continue;
      if (key == "weight" && fitsNumber<float>(v)) layer.defaultWeight = clamp01(v.get<float>());
      else if (key == "ikPass" && v.is_boolean()) layer.ikPass = v.get<bool>();
      else if (key == "blending" && v == "override") layer.blending = LayerBlending::Override;
      else if (key == "blending" && v == "additive") layer.blending = LayerBlending::Additive;
      else if (key == "defaultState" && v.is_string()) {
        auto it = std::find(names.begin(), names.end(), v.get<std::string>());
        if (it == names.end()) return where + ": default state \"" + v.get<std::string>() + "\" is not a state";
        layer.defaultState = static_cast<int>(it - names.begin());
      } else {
        return where + ": bad or unknown key \"" + key + "\"";
      }
    }
    // The first layer has full weight whatever its "weight" says, so this must follow the loop.
    if (index == 0) layer.defaultWeight = 1;
    // Sized once, so states[i] matches names[i] and the references handed to readState stay valid.
    layer.states.resize(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
      std::string err = readState(lj["states"][i], layer, layer.states[i]);
      if (!err.empty()) return where + ", state \"" + names[i] + "\": " + err;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
      const Json& s = lj["states"][i];
      if (!s.contains("transitions")) continue;
      if (!s["transitions"].is_array()) return where + ", state \"" + names[i] + "\": \"transitions\" must be a list";
      for (const auto& tj : s["transitions"]) {
        StateTransition t;
        std::string err = readTransition(tj, layer, names, t);
        if (!err.empty()) return where + ", state \"" + names[i] + "\": " + err;
        layer.states[i].transitions.push_back(std::move(t));
      }
    }
    if (lj.contains("anyStateTransitions")) {
      if (!lj["anyStateTransitions"].is_array()) return where + ": \"anyStateTransitions\" must be a list";
      for (const auto& tj : lj["anyStateTransitions"]) {
        StateTransition t;
        std::string err = readTransition(tj, layer, names, t);
        if (!err.empty()) return where + ", any state: " + err;
        // Together with the rule in readTransition this means that an any-state transition has at
        // least one condition.
        if (t.hasExitTime) return where + ", any state: a transition from any state cannot wait for an exit time";
        layer.anyStateTransitions.push_back(std::move(t));
      }
    }
    if (lj.contains("mask")) {
      if (!lj["mask"].is_array()) return where + ": \"mask\" must be a list of bone names";
      // The layer is not in the list yet, so the current size is the index it gets from the
      // push_back below. Names are kept for now because later clips can still add bone slots.
      maskNames_.emplace_back(c_.layers.size(), std::vector<std::string>());
      for (const auto& b : lj["mask"]) {
        if (!b.is_string()) return where + ": \"mask\" must be a list of bone names";
        maskNames_.back().second.push_back(b.get<std::string>());
      }
    }
    c_.layers.push_back(std::move(layer));
    return "";
  }

 public:
  // Masks become per-slot flags once every clip has named its bones.
  void finishMasks() {
    // Layers without "mask" have no entry and are left alone, while an empty list gives a mask of
    // zeros.
    for (auto& [layer, names] : maskNames_) {
      auto& mask = c_.layers[layer].mask;
      mask.assign(c_.boneSlots.size(), 0);
      // With slots Hips, Spine, Head, the list [Spine, Tail] gives 0, 1, 0. A name that no clip
      // animates has no slot and is passed over without an error.
      for (std::size_t s = 0; s < c_.boneSlots.size(); ++s)
        if (std::find(names.begin(), names.end(), c_.boneSlots[s]) != names.end()) mask[s] = 1;
    }
  }

 private:
  AnimatorController& c_;
  const std::string& file_;
  AssetLoadContext ctx_;
  std::map<std::string, const Json*> inlineClips_;
  std::map<std::string, ClipRef> loadedInline_;
  std::vector<std::pair<std::size_t, std::vector<std::string>>> maskNames_;
};

std::mutex& cacheMutex() {
  static std::mutex m;
  return m;
}
// Ordered with std::less<> so that load can look up a string_view without making a string. Touch
// it only with cacheMutex held.
std::map<std::string, ControllerRef, std::less<>>& controllerCache() {
  static std::map<std::string, ControllerRef, std::less<>> cache;
  return cache;
}

}  // namespace

// Builds a controller from parsed JSON without touching the controller cache. On an error it
// returns null and puts the file name before the reader's message.
std::shared_ptr<AnimatorController> AnimatorController::fromJson(const Json& j, std::string name,
                                                                 const std::string& file, std::string* error) {
  auto c = std::make_shared<AnimatorController>();
  c->name = std::move(name);
  c->file = file;
  ControllerReader reader(*c, file);
  std::string err = reader.read(j);
  if (!err.empty()) {
    if (error) *error = file + ": " + err;
    return nullptr;
  }
  reader.finishMasks();
  return c;
}

ControllerRef AnimatorController::load(std::string_view name, std::string* error) {
  {
    // Held just for the lookup, so reading the file and its clips does not block other loads.
    std::lock_guard lock(cacheMutex());
    auto& cache = controllerCache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
  }
  std::string why;
  std::string path = anim::assetPath("controllers", name, &why);
  if (path.empty()) {
    if (error) *error = "animation controller " + why;
    return nullptr;
  }
  auto text = readFile(path);
  if (!text) {
    if (error) *error = "no animation controller \"" + std::string(name) + "\" (" + path + ")";
    return nullptr;
  }
  Json j;
  if (std::string err = parseJson(*text, path, j); !err.empty()) {
    if (error) *error = err;
    return nullptr;
  }
  ControllerRef c = fromJson(j, std::string(name), path, error);
  if (!c) return nullptr;
  std::lock_guard lock(cacheMutex());
  // Another thread may have loaded the same name meanwhile; emplace then leaves its entry in
  // place, and this call returns the controller it read itself.
  controllerCache().emplace(std::string(name), c);
  return c;
}

// Drops the cache's own references; controllers still held elsewhere live on, and the next load of
// a name reads its file again.
void AnimatorController::clearCache() {
  std::lock_guard lock(cacheMutex());
  controllerCache().clear();
}

// Null clears the reference. On an error v keeps its old value, because it is assigned only after
// a successful load.
std::string FieldCodec<ControllerRef>::decode(const Json& j, ControllerRef& v, LoadContext&) {
  if (j.is_null()) {
    v.reset();
    return "";
  }
  if (!j.is_string()) return "expected the name of an animation controller, got " + jsonKind(j);
  std::string err;
  ControllerRef c = AnimatorController::load(j.get<std::string>(), &err);
  if (!c) return err;
  v = std::move(c);
  return "";
}

}  // namespace gs
