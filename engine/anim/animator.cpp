// The animation controller component: parameters, layers, state machines,
// pose, root motion and look-at. The per-frame pipeline is Animator::Update.
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator_runtime.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace gs {

// Holds the state of one animation controller and the calls that game code makes on it.
// setController builds a fresh Runtime from the asset, with parameter values, layers and state
// behaviours in the asset's own order, so an index found in the asset also indexes the Runtime.
// Parameter setters write straight into those values, while Play and CrossFade only leave a
// pending request on a layer. Bones are looked up lazily by ensureBound and kept until rebind or a
// new controller. While enabled, the component is registered with AnimationSystem, which updates
// it each frame.
GS_REGISTER_COMPONENT(Animator)

namespace {

// kindOf casts the enum directly, so the first four numbers must match the order of
// AnimatorParameterType. kKindAny stands for no parameter type and makes parameterIndex accept
// whichever it finds.
constexpr int kKindFloat = 0, kKindInt = 1, kKindBool = 2, kKindTrigger = 3, kKindAny = 4;

const char* kindName(int kind) {
  switch (kind) {
    case kKindFloat: return "float";
    case kKindInt: return "int";
    case kKindBool: return "bool";
    case kKindTrigger: return "trigger";
    default: return "any";
  }
}

int kindOf(AnimatorParameterType t) { return static_cast<int>(t); }

}  // namespace

namespace anim {
// Seconds of one pass of a motion, with its blend weights.
float motionLength(const Motion& m, const float* weights) {
  // A plain motion uses its first clip, so a motion must have at least one.
  if (!m.isBlendTree()) return m.clips[0].clip->length;
  float len = 0;
  // Clip lengths are averaged by weight: clips of 1.0 s and 0.6 s weighted 0.25 and 0.75 give 0.7
  // s. The limit of 16 matches the one in motionWeights.
  for (std::size_t i = 0; i < m.clips.size() && i < 16; ++i) len += weights[i] * m.clips[i].clip->length;
  // A total of zero falls back to the first clip's length.
  return len > 0 ? len : m.clips[0].clip->length;
}

// Gives weight to at most two neighbouring clips, chosen by where the value falls among the
// thresholds, which must be in ascending order and cover each counted clip. Values outside the
// range give the end clip full weight. Clips past the sixteenth are ignored.
MotionWeights motionWeights(const Motion& m, float value) {
  MotionWeights out;
  out.count = static_cast<int>(std::min<std::size_t>(m.clips.size(), 16));
  if (!m.isBlendTree() || out.count == 1) {
    out.w[0] = 1;
    return out;
  }
  const auto& t = m.thresholds;
  int n = out.count;
  if (value <= t[0]) {
    out.w[0] = 1;
  } else if (value >= t[n - 1]) {
    out.w[n - 1] = 1;
  } else {
    for (int i = 0; i + 1 < n; ++i) {
      if (value <= t[i + 1]) {
        // With thresholds 0, 2 and 6, a value of 3 lands in the second interval: b = (3 - 2) / 4 =
        // 0.25, so clip 1 gets 0.75 and clip 2 gets 0.25. The span test keeps equal thresholds
        // from causing a division by zero.
        float span = t[i + 1] - t[i];
        float b = span > 0 ? (value - t[i]) / span : 1;
        out.w[i] = 1 - b;
        out.w[i + 1] = b;
        break;
      }
    }
  }
  return out;
}

}  // namespace anim
using anim::MotionWeights;
using anim::motionWeights;
using anim::motionLength;

// The Runtime exists from construction, so parameter calls made before any controller is set find
// an empty one instead of a null pointer.
Animator::Animator() : rt_(std::make_unique<Runtime>()) {}
Animator::~Animator() {
  if (bonePoses_) bonePoses_->detach();
}

// The controller and speed go through their accessors, while the other two are written directly. A
// change to humanBones therefore reaches the bound bones only at the next binding.
void Animator::describe(Describe<Animator>& d) {
  d.property("controller", &Animator::controller, &Animator::assignController)
      .field("applyRootMotion", &Animator::applyRootMotion)
      .property("speed", &Animator::speed, &Animator::setSpeed)
      .field("humanBones", &Animator::humanBones);
}

void Animator::setController(ControllerRef controller) {
  controller_ = std::move(controller);
  // Changes on each call, even one with a null controller, so a remembered value shows whether the
  // Runtime has been replaced since.
  ++generation_;
  // stateBehaviours in the old Runtime holds raw pointers to these objects, so the store and the
  // Runtime must be replaced together.
  behaviourStore_.clear();
  // Root motion left from the old controller must not be applied under the new one.
  deltaPosition_ = {};
  deltaRotation_ = {};
  // A new asset starts afresh; code listeners of clip events stay.
  auto listeners = std::move(rt_->listeners);
  // The token counter moves along with the listeners. If it restarted, a new listener could
  // receive a token already in use, and removing one would remove both.
  int nextListener = rt_->nextListener;
  rt_ = std::make_unique<Runtime>();
  rt_->listeners = std::move(listeners);
  rt_->nextListener = nextListener;
  // A null controller is allowed and leaves an empty Runtime that keeps only the listeners.
  if (!controller_) return;
  const AnimatorController& c = *controller_;
  for (const auto& p : c.parameters) {
    Runtime::Value v{};
    // Only the member matching the parameter's type gets the default. Triggers start unset
    // whatever defaultBool says.
    if (p.type == AnimatorParameterType::Float) v.f = p.defaultFloat;
    else if (p.type == AnimatorParameterType::Int) v.i = p.defaultInt;
    else v.b = p.type == AnimatorParameterType::Bool && p.defaultBool;
    // One value is pushed per parameter, with no skipping, because findParameter's result is used
    // directly as an index into values.
    rt_->values.push_back(v);
    if (p.curveDriven) rt_->curveDriven.push_back(static_cast<int>(rt_->values.size()) - 1);
  }
  rt_->layers.resize(c.layers.size());
  rt_->stateBehaviours.resize(c.layers.size());
  AssetLoadContext ctx(c.file);
  for (std::size_t l = 0; l < c.layers.size(); ++l) {
    const auto& ld = c.layers[l];
    auto& lr = rt_->layers[l];
    // The base layer starts at full weight whatever its asset says, in line with SetLayerWeight,
    // which refuses to change it.
    lr.weight = l == 0 ? 1 : ld.defaultWeight;
    lr.current = ld.defaultState;
    rt_->stateBehaviours[l].resize(ld.states.size());
    for (std::size_t s = 0; s < ld.states.size(); ++s) {
      for (const Json& bj : ld.states[s].behaviours) {
        std::string err;
        auto b = BehaviourType::createFromJson(bj, ctx, &err);
        if (!b) {
          // The asset was checked when it loaded; a behaviour type can only
          // vanish if its library is not linked into this program.
          logs("ANIM: ", c.file, ": ", err);
          continue;
        }
        // The raw pointer has to be taken before the move on the next line empties b. The store
        // owns the behaviour, and the per-state list only refers to it.
        rt_->stateBehaviours[l][s].push_back(b.get());
        behaviourStore_.push_back(std::move(b));
      }
    }
  }
}

// Returns an empty string on success and the error text on failure. A failed load returns before
// anything is touched, so the previous controller stays in place.
std::string Animator::setController(std::string_view assetName) {
  std::string err;
  ControllerRef c = AnimatorController::load(assetName, &err);
  if (!c) {
    logs("ANIM: ", err);
    return err;
  }
  setController(std::move(c));
  return "";
}

void Animator::onEnabled() { world().system<AnimationSystem>().add(*this); }

// findSystem can give null, in which case there is no list to leave. Removal during the animation
// phase is allowed, since AnimationSystem then blanks the entry instead of erasing it.
void Animator::onDisabled() {
  if (auto* s = world().findSystem<AnimationSystem>()) s->remove(*this);
}

// ---------------------------------------------------------------- parameters

int Animator::parameterIndex(int hash, int kind, std::string_view name) const {
  // The single lookup behind the getters and setters: it returns an index valid for both the
  // asset's parameters and the Runtime's values, or -1. Asking for a bool also accepts a trigger,
  // so SetBool and GetBool work on triggers, but SetTrigger does not accept a bool.
  int i = controller_ ? controller_->findParameter(hash) : -1;
  if (i >= 0 && (kind == kKindAny || kindOf(controller_->parameters[i].type) == kind ||
                 (kind == kKindBool && controller_->parameters[i].type == AnimatorParameterType::Trigger)))
    return i;
  // Each hash is reported once per Runtime, which keeps a call repeated every frame from flooding
  // the log. Setting a controller clears the list, so the same hash can be reported again.
  if (std::find(rt_->warned.begin(), rt_->warned.end(), hash) != rt_->warned.end()) return -1;
  rt_->warned.push_back(hash);
  std::string what = name.empty() ? "with hash " + std::to_string(hash) : "\"" + std::string(name) + "\"";
  std::string owner = "\"" + gameObject().name() + "\"";
  if (!controller_)
    logs("ANIM: the animation controller on ", owner, " has no controller asset; parameter ", what, " ignored");
  else if (i < 0)
    logs("ANIM: controller \"", controller_->name, "\" on ", owner, " has no parameter ", what);
  else
    logs("ANIM: parameter ", what, " of controller \"", controller_->name, "\" on ", owner, " is not a ",
         kindName(kind));
  return -1;
}

// A missing or mistyped parameter is logged and the write dropped. The getters return zero or
// false in the same case.
void Animator::SetFloat(int hash, float value) {
  if (int i = parameterIndex(hash, kKindFloat, {}); i >= 0) rt_->values[i].f = value;
}
// The name is hashed on each call and then passed on only so that the warning can show it. The
// overloads taking a hash skip that work.
void Animator::SetFloat(std::string_view name, float value) {
  if (int i = parameterIndex(stringToHash(name), kKindFloat, name); i >= 0) rt_->values[i].f = value;
}
float Animator::GetFloat(int hash) const {
  int i = parameterIndex(hash, kKindFloat, {});
  return i >= 0 ? rt_->values[i].f : 0.0f;
}
float Animator::GetFloat(std::string_view name) const {
  int i = parameterIndex(stringToHash(name), kKindFloat, name);
  return i >= 0 ? rt_->values[i].f : 0.0f;
}
void Animator::SetInteger(int hash, int value) {
  if (int i = parameterIndex(hash, kKindInt, {}); i >= 0) rt_->values[i].i = value;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (int i = parameterIndex(stringToHash(name), kKindInt, name); i >= 0) rt_->values[i].i = value;
}
int Animator::GetInteger(int hash) const {
  int i = parameterIndex(hash, kKindInt, {});
  return i >= 0 ? rt_->values[i].i : 0;
}
int Animator::GetInteger(std::string_view name) const {
  int i = parameterIndex(stringToHash(name), kKindInt, name);
  return i >= 0 ? rt_->values[i].i : 0;
}
void Animator::SetBool(int hash, bool value) {
  if (int i = parameterIndex(hash, kKindBool, {}); i >= 0) rt_->values[i].b = value;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (int i = parameterIndex(stringToHash(name), kKindBool, name); i >= 0) rt_->values[i].b = value;
}
bool Animator::GetBool(int hash) const {
  int i = parameterIndex(hash, kKindBool, {});
  return i >= 0 && rt_->values[i].b;
}
bool Animator::GetBool(std::string_view name) const {
  int i = parameterIndex(stringToHash(name), kKindBool, name);
  return i >= 0 && rt_->values[i].b;
}
// A trigger is stored in the same flag as a bool, so setting it twice before it is cleared leaves
// no more trace than setting it once.
void Animator::SetTrigger(int hash) {
  if (int i = parameterIndex(hash, kKindTrigger, {}); i >= 0) rt_->values[i].b = true;
}
void Animator::SetTrigger(std::string_view name) {
  if (int i = parameterIndex(stringToHash(name), kKindTrigger, name); i >= 0) rt_->values[i].b = true;
}
void Animator::ResetTrigger(int hash) {
  if (int i = parameterIndex(hash, kKindTrigger, {}); i >= 0) rt_->values[i].b = false;
}
void Animator::ResetTrigger(std::string_view name) {
  if (int i = parameterIndex(stringToHash(name), kKindTrigger, name); i >= 0) rt_->values[i].b = false;
}
// Bypasses parameterIndex, so probing for an optional parameter neither logs nor uses up that
// hash's one warning.
bool Animator::HasParameter(int hash) const { return controller_ && controller_->findParameter(hash) >= 0; }

// -------------------------------------------------------------------- layers

int Animator::GetLayerIndex(std::string_view layerName) const {
  return controller_ ? controller_->findLayer(layerName) : -1;
}

std::string Animator::GetLayerName(int layerIndex) const {
  // The range check also protects the controller access below it, which relies on layerCount()
  // being 0 when no controller is set.
  if (layerIndex < 0 || layerIndex >= layerCount()) return "";
  return controller_->layers[layerIndex].name;
}

float Animator::GetLayerWeight(int layerIndex) const {
  if (layerIndex < 0 || layerIndex >= layerCount()) return 0;
  return rt_->layers[layerIndex].weight;
}

void Animator::SetLayerWeight(int layerIndex, float weight) {
  if (layerIndex < 0 || layerIndex >= layerCount()) {
    logs("ANIM: \"", gameObject().name(), "\": no animation layer ", layerIndex, " to weigh");
    return;
  }
  // The base layer always plays fully.
  if (layerIndex == 0) return;
  // Weights are limited to 0 to 1, so 1.7 becomes 1, and NaN or infinity becomes 0 rather than
  // spreading into the pose.
  rt_->layers[layerIndex].weight = std::isfinite(weight) ? clamp01(weight) : 0.0f;
}

// -------------------------------------------------------------------- states

AnimatorStateInfo anim::makeInfo(const AnimatorController& c, const Animator::Runtime& rt, int layer, int state,
                                  float time) {
  AnimatorStateInfo info;
  const AnimatorStateDef& st = c.layers[layer].states[state];
  info.fullPathHash = st.fullPathHash;
  info.shortNameHash = st.shortNameHash;
  info.tagHash = st.tagHash;
  info.normalizedTime = time;
  info.loop = st.loop;
  info.speed = st.speed;
  // A negative index means that the state has no speed parameter, which leaves its speed unscaled.
  info.speedMultiplier = st.speedParameter >= 0 ? rt.values[st.speedParameter].f : 1.0f;
  // The weights come from the parameter's present value, so the reported length of a blend tree
  // changes as that parameter moves.
  float blend = st.motion.isBlendTree() ? rt.values[st.motion.blendParameter].f : 0.0f;
  MotionWeights w = motionWeights(st.motion, blend);
  float len = motionLength(st.motion, w.w);
  // The sign is dropped so that a state playing backwards still has a positive length. A 1.2 s
  // motion at speed 1.5 with multiplier 2 lasts 1.2 / 3 = 0.4 s. Near zero speed the unscaled
  // length is returned to avoid the division. The animator's own speed is not part of this figure.
  float sp = std::fabs(info.speed * info.speedMultiplier);
  info.length = sp > 1e-6f ? len / sp : len;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
  if (layerIndex < 0 || layerIndex >= layerCount()) return {};
  const auto& l = rt_->layers[layerIndex];
  return anim::makeInfo(*controller_, *rt_, layerIndex, l.current, l.currentTime);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layerIndex) const {
  if (layerIndex < 0 || layerIndex >= layerCount()) return {};
  const auto& l = rt_->layers[layerIndex];
  // A negative next state means that no transition is running, the same test IsInTransition uses.
  if (l.next < 0) return {};
  return anim::makeInfo(*controller_, *rt_, layerIndex, l.next, l.nextTime);
}

bool Animator::IsInTransition(int layerIndex) const {
  return layerIndex >= 0 && layerIndex < layerCount() && rt_->layers[layerIndex].next >= 0;
}

float Animator::GetTransitionProgress(int layerIndex) const {
  if (layerIndex < 0 || layerIndex >= layerCount()) return 0;
  return rt_->layers[layerIndex].fade();
}

bool Animator::HasState(int layerIndex, int stateHash) const {
  return layerIndex >= 0 && layerIndex < layerCount() && controller_->layers[layerIndex].findState(stateHash) >= 0;
}

// The fade of -1 sets a plain Play apart from CrossFade, which passes zero or more. The time goes
// through unchecked because request gives a non-finite one a meaning of its own.
void Animator::Play(int stateHash, int layer, float normalizedTime) { request(stateHash, layer, normalizedTime, -1); }

void Animator::CrossFade(int stateHash, float durationSeconds, int layer, float normalizedTime) {
  // A non-finite time becomes 0 here, so a cross-fade never asks to keep the current time as Play
  // can.
  float t = std::isfinite(normalizedTime) ? normalizedTime : 0.0f;
  request(stateHash, layer, t, std::isfinite(durationSeconds) ? std::max(0.0f, durationSeconds) : 0.0f);
}

void Animator::request(int stateHash, int layer, float normalizedTime, float fadeSeconds) {
  if (!controller_) {
    logs("ANIM: \"", gameObject().name(), "\": no controller asset to play a state of");
    return;
  }
  int state = -1;
  // A negative layer means the first layer that has the state, and layer is then set to the one
  // found. A layer past the end leaves state at -1 and ends in the log message below.
  if (layer < 0) {
    for (int l = 0; l < layerCount() && state < 0; ++l)
      if ((state = controller_->layers[l].findState(stateHash)) >= 0) layer = l;
  } else if (layer < layerCount()) {
    state = controller_->layers[layer].findState(stateHash);
  }
  if (state < 0) {
    logs("ANIM: controller \"", controller_->name, "\" on \"", gameObject().name(), "\" has no state with hash ",
         stateHash, layer >= 0 ? " on layer " + std::to_string(layer) : std::string());
    return;
  }
  // Each layer has one pending slot, so a later request replaces an earlier one that has not been
  // taken up yet. GetCurrentAnimatorStateInfo still reports the old state right after this call.
  auto& l = rt_->layers[layer];
  l.pendingState = state;
  // A NaN or infinite time asks to keep the playing time, and pendingTime is then stored as 0 so
  // that no non-finite number gets further.
  l.pendingKeepTime = !std::isfinite(normalizedTime);
  l.pendingTime = l.pendingKeepTime ? 0.0f : normalizedTime;
  l.pendingFade = fadeSeconds;
}

// --------------------------------------------------------------------- bones

void Animator::rebind() {
  // Only marks the binding as stale; the search runs at the next ensureBound. Call it after bones
  // are added, renamed or replaced, or after humanBones changes.
  if (rt_) rt_->bound = false;
}

void Animator::ensureBound() {
  if (!rt_ || rt_->bound) return;
  Runtime& rt = *rt_;
  // Set before the search and regardless of its result, so missing bones are not searched for
  // again until rebind.
  rt.bound = true;
  // Every bone below this object, by name; the nearest of equal names wins.
  std::vector<std::pair<std::string_view, Transform*>> byName;
  // Breadth-first order lists shallower bones first, and find returns the first match, which is
  // how the nearest one wins. The search starts at the children, so this object itself is never
  // matched.
  std::deque<Transform*> open(transform().children().begin(), transform().children().end());
  while (!open.empty()) {
    Transform* t = open.front();
    open.pop_front();
    byName.emplace_back(t->gameObject().name(), t);
    for (Transform* c : t->children()) open.push_back(c);
  }
  auto find = [&](std::string_view n) -> Transform* {
    for (auto& [name, t] : byName)
      if (name == n) return t;
    return nullptr;
  };
  std::size_t slots = controller_ ? controller_->boneSlots.size() : 0;
  // Slots with no matching bone keep an empty reference, so the other arrays stay aligned with the
  // controller's slot numbers.
  rt.bones.assign(slots, Ref<Transform>());
  rt.bindPosition.assign(slots, Vec3());
  rt.bindRotation.assign(slots, Quat());
  rt.writesPosition.assign(slots, 0);
  rt.writesRotation.assign(slots, 0);
  for (std::size_t s = 0; s < slots; ++s) {
    if (Transform* t = find(controller_->boneSlots[s])) {
      rt.bones[s].reset(t);
      // The bind pose is whatever the bone holds at this moment, so rebinding in the middle of an
      // animation captures the animated pose.
      rt.bindPosition[s] = t->localPosition();
      rt.bindRotation[s] = t->localRotation();
    }
  }
  if (controller_) {
    for (const auto& layer : controller_->layers)
      for (const auto& st : layer.states)
        for (const auto& bc : st.motion.clips)
          for (std::size_t k = 0; k < bc.trackSlots.size(); ++k) {
            // A slot is marked if at least one clip in the controller has keys for it, separately
            // for position and rotation. trackSlots runs parallel to the clip's tracks and maps
            // track k to its slot.
            if (!bc.clip->tracks[k].position.empty()) rt.writesPosition[bc.trackSlots[k]] = 1;
            if (!bc.clip->tracks[k].rotation.empty()) rt.writesRotation[bc.trackSlots[k]] = 1;
          }
  }
  for (int b = 0; b < kHumanBoneCount; ++b)
    rt.human[b].reset(find(humanBones.boneNameFor(static_cast<HumanBodyBones>(b))));
  // Look-at aims the direction the character faces at bind time.
  Vec3 ahead = transform().forward();
  // Undoing the head's rotation stores the facing direction in the bone's own space. Multiplying
  // it by the bone's later rotation gives where the face points then, however the rig's axes are
  // laid out.
  if (Transform* head = rt.human[static_cast<int>(HumanBodyBones::Head)].get())
    rt.headFacing = head->rotation().inverse() * ahead;
  Transform* chest = rt.human[static_cast<int>(HumanBodyBones::Chest)].get();
  // Rigs without a chest bone use the spine instead. With neither, chestFacing is left as it was.
  if (!chest) chest = rt.human[static_cast<int>(HumanBodyBones::Spine)].get();
  if (chest) rt.chestFacing = chest->rotation().inverse() * ahead;
}

// Binds on first use, so it can be called before the first animated frame. The result is null for
// an index out of range or a bone that was not found.
Transform* Animator::GetBoneTransform(HumanBodyBones bone) {
  int i = static_cast<int>(bone);
  if (!rt_ || i < 0 || i >= kHumanBoneCount) return nullptr;
  ensureBound();
  return rt_->human[i].get();
}

// Walks the live hierarchy on each call instead of using the bound bones, so it also finds objects
// added since binding, at the cost of a full search. The nearest match wins here too.
Transform* Animator::findBone(std::string_view boneName) {
  if (boneName.empty()) return nullptr;
  std::deque<Transform*> open(transform().children().begin(), transform().children().end());
  while (!open.empty()) {
    Transform* t = open.front();
    open.pop_front();
    if (t->gameObject().name() == boneName) return t;
    for (Transform* c : t->children()) open.push_back(c);
  }
  return nullptr;
}

// --------------------------------------------------------------- root motion

Quat Animator::rootRotation() const { return (transform().rotation() * deltaRotation_).normalized(); }
// The position change is added in world axes, whereas rootRotation multiplies its change on the
// right, which applies it in the object's own frame.
Vec3 Animator::rootPosition() const { return transform().position() + deltaPosition_; }

void Animator::ApplyBuiltinRootMotion() {
  Transform& t = transform();
  // Both arguments are computed from the old transform before it is written. The deltas are not
  // cleared, so a second call in the same frame would move the object again.
  t.setPositionAndRotation(t.position() + deltaPosition_, rootRotation());
}

// ------------------------------------------------------------------- look-at

void Animator::SetLookAtPosition(Vec3 worldPosition) {
  // A non-finite target is ignored and the last good one stays.
  if (worldPosition.isFinite()) lookAtPosition_ = worldPosition;
}

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                               float clampWeight) {
  // Each weight is limited to 0 to 1, and a non-finite one becomes 0, which turns that part off.
  auto unit = [](float v) { return std::isfinite(v) ? clamp01(v) : 0.0f; };
  lookAtWeight_ = unit(weight);
  lookAtBody_ = unit(bodyWeight);
  lookAtHead_ = unit(headWeight);
  lookAtClamp_ = unit(clampWeight);
  (void)eyesWeight;
}

// -------------------------------------------------------------------- events

int Animator::addEventListener(EventListener fn) {
  // Tokens only count up and are not reused after a removal, so an old token cannot remove a newer
  // listener.
  int token = rt_->nextListener++;
  rt_->listeners.emplace_back(token, std::move(fn));
  return token;
}

void Animator::removeEventListener(int token) {
  // An unknown or already removed token matches nothing and does no harm.
  if (rt_) std::erase_if(rt_->listeners, [token](const auto& p) { return p.first == token; });
}

}  // namespace gs
