// One animation phase of an animation controller component: states and
// cross-fades, curve parameters, state behaviours and clip events, the pose,
// root motion and the IK passes.
#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/anim/animator_runtime.h"
#include "engine/anim/clip_sample_cache.h"
#include "engine/anim/pose_buffers.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace gs {

namespace {

using Runtime = Animator::Runtime;

// The speed parameter multiplies the authored speed; an index below 0 means the state has none,
// and 1 is used. The result may be negative: advanceLayer takes its size for the length of a pass
// and its sign for the direction.
float stateSpeed(const AnimatorStateDef& st, const Runtime& rt) {
  return st.speed * (st.speedParameter >= 0 ? rt.values[st.speedParameter].f : 1.0f);
}

float blendValue(const AnimatorStateDef& st, const Runtime& rt) {
  return st.motion.isBlendTree() ? rt.values[st.motion.blendParameter].f : 0.0f;
}

// Seconds since the start of the clip's pass for a state's normalised time:
// wrapped for looping states, held at the end otherwise.
float clipTimeFor(const AnimatorStateDef& st, const AnimationClip& clip, float normalizedTime) {
  // A state at 1.25 of a 2-second clip gives 2.5 seconds: a looping state reads the clip at 0.5,
  // any other holds at 2.
  float t = normalizedTime * clip.length;
  return st.loop ? repeat(t, clip.length) : clamp(t, 0.0f, clip.length);
}

// Whether a state's time went past the exit time in this phase. Below 1 the exit time comes round
// once per pass: with 0.75, going from 1.7 to 1.8 gives k = 1, which is above 0.95, so it passes;
// from 1.8 to 1.9 gives k = 1 against 1.05, so it does not pass again.
bool passedExitTime(float before, float now, float exitTime) {
  // Time running backwards passes no exit time.
  if (now < before) return false;
  // From 1 up it is a plain threshold on the unwrapped time. It goes on holding in later phases,
  // so a transition whose conditions come true late can still fire.
  if (exitTime >= 1) return now >= exitTime;
  float k = std::floor(now - exitTime);
  return k >= 0 && k > before - exitTime;
}

// Values sit in a union without a tag, so the parameter's declared type picks the member to read
// for Greater and Less. The other modes read a fixed member: the bool for If and IfNot, the int
// for Equals and NotEqual.
bool conditionHolds(const TransitionCondition& c, const AnimatorController& ctl, const Runtime& rt) {
  const Runtime::Value& v = rt.values[c.parameter];
  bool isInt = ctl.parameters[c.parameter].type == AnimatorParameterType::Int;
  switch (c.mode) {
    case ConditionMode::If: return v.b;
    case ConditionMode::IfNot: return !v.b;
    case ConditionMode::Greater: return isInt ? v.i > c.value : v.f > c.value;
    case ConditionMode::Less: return isInt ? v.i < c.value : v.f < c.value;
    // The threshold is stored as a float and rounded to the nearest integer: 2.6 compares as 3.
    case ConditionMode::Equals: return v.i == static_cast<int>(std::lround(c.value));
    case ConditionMode::NotEqual: return v.i != static_cast<int>(std::lround(c.value));
  }
  return false;
}

// Weighted blend of rotations, kept on one hemisphere so opposite signs of
// the same turn do not cancel.
void accumulate(Quat& sum, float& weight, Quat q, float w) {
  // The first rotation sets the hemisphere; later ones are negated when they point away from the
  // sum so far. The sum is not of unit length, so callers pass it through normalisedOr before
  // using it.
  if (weight > 0 && dot(sum, q) < 0) q = {-q.x, -q.y, -q.z, -q.w};
  sum = {sum.x + q.x * w, sum.y + q.y * w, sum.z + q.z * w, sum.w + q.w * w};
  weight += w;
}

Quat normalisedOr(Quat q, Quat fallback) {
  float n = std::sqrt(dot(q, q));
  // Rotations can still sum to almost nothing; dividing by that length would give garbage, so the
  // fallback is returned.
  return n > 1e-8f ? Quat{q.x / n, q.y / n, q.z / n, q.w / n} : fallback;
}

}  // namespace

// For running one controller on its own: the samples and buffers live for this call only, while
// update() can share them across controllers.
void Animator::Update(float deltaSeconds) {
  ClipSampleCache samples;
  PoseBuffers buffers;
  update(deltaSeconds, samples, buffers);
}

void Animator::update(float deltaSeconds, ClipSampleCache& samples, PoseBuffers& buffers) {
  if (!controller_ || !isActiveAndEnabled()) return;
  // Bones must be bound before anything below reads the slot arrays; writePose sizes its buffers
  // by them.
  if (!rt_->bound) ensureBound();
  float dt = deltaSeconds * speed_;
  // State times add up from phase to phase, so a single NaN or infinite step would stay in them;
  // it counts as no time passing.
  if (!std::isfinite(dt)) dt = 0;
  rt_->calls.clear();
  rt_->events.clear();

  // Advance every layer's states and cross-fades; fire transitions.
  for (int l = 0; l < layerCount(); ++l) advanceLayer(l, dt);
  // Curve parameters follow the clips now playing.
  driveCurves();
  // Events are gathered before any callback runs, so the list depends only on the times the layers
  // have just reached.
  collectEvents();
  // Behaviours and event receivers may change anything, even the asset.
  unsigned generation = generation_;
  runCallbacks();
  // After a change of asset the layer times computed above no longer belong to what is playing,
  // and a controller disabled by a callback must leave the bones alone, so the phase ends here.
  if (generation_ != generation || !isActiveAndEnabled()) return;
  // The pose, then root motion, then IK on top of the pose.
  const bool posing = phasesUntilPose_ <= 0;
  if (posing) {
    // With an interval of 3 this leaves 2: the next two phases count down to 0 without posing, and
    // the one after poses.
    phasesUntilPose_ = poseInterval_ - 1;
    writePose(samples, buffers);
  } else {
    --phasesUntilPose_;
  }
  // Worked out on every phase, posing or not, because each covers only the time that passed in its
  // own phase.
  computeRootMotion(samples);
  handOverRootMotion();
  // The after-animation handlers are game code too, so the same check is needed before the IK
  // passes.
  if (generation_ != generation || !isActiveAndEnabled()) return;
  // IK turns the bones on top of a fresh pose. On a phase without one they would be turned a
  // second time from where the last IK left them.
  if (posing) runIkPasses();
  if (!bonePoses_) {
    bonePoses_ = std::make_shared<BonePoses>(transform());
    bonePoses_->refresh();  // lists the bones, so that readers find them
  }
}

void Animator::setPoseInterval(int frames) {
  frames = std::max(frames, 1);
  // Setting the same interval again keeps the countdown, so a caller may do it every frame without
  // holding up the next pose.
  if (frames == poseInterval_) return;
  poseInterval_ = frames;
  // Spread a crowd's posing phases by identity; back to the full rate, the
  // next phase poses.
  phasesUntilPose_ = frames == 1 ? 0 : static_cast<int>(static_cast<unsigned>(id()) % static_cast<unsigned>(frames));
}

// Moves one layer on by dt: a pending Play or CrossFade first, then time, then the end of a fade,
// then at most one transition. Behaviours are not called here; their calls are queued with the
// state info of that moment and made by runCallbacks once all layers have advanced.
void Animator::advanceLayer(int li, float dt) {
  Runtime& rt = *rt_;
  const AnimatorController& ctl = *controller_;
  const AnimatorLayerDef& ld = ctl.layers[li];
  Runtime::Layer& L = rt.layers[li];
  // These mark states entered in this phase. Such a state gets no time and no Update call until
  // the next one.
  bool currentEntered = false, nextEntered = false;
  auto schedule = [&](Runtime::CallKind kind, int state, float time) {
    if (!rt.stateBehaviours[li][state].empty())
      rt.calls.push_back({kind, li, state, anim::makeInfo(ctl, rt, li, state, time)});
  };
  // Seconds one pass takes at the state's present blend and speed, direction left out: a 2-second
  // motion at speed 0.5 takes 4.
  auto seconds = [&](int state) {
    const AnimatorStateDef& st = ld.states[state];
    anim::MotionWeights w = anim::motionWeights(st.motion, blendValue(st, rt));
    float sp = std::fabs(stateSpeed(st, rt));
    float len = anim::motionLength(st.motion, w.w);
    return sp > 1e-6f ? len / sp : len;
  };
  // Makes the incoming state the current one. The Exit call is queued first, while the layer still
  // holds the old state and its time, and the entered mark moves along with the state.
  auto finishFade = [&]() {
    schedule(Runtime::CallKind::Exit, L.current, L.currentTime);
    L.current = L.next;
    L.currentTime = L.nextTime;
    L.currentPrev = L.nextPrev;
    currentEntered = nextEntered;
    L.next = -1;
    nextEntered = false;
  };
  // Expects no fade under way: it overwrites the incoming state without queuing an Exit for it, so
  // callers exit or promote that state first.
  auto beginFade = [&](int destination, float offset, float durationSeconds, InterruptionSource interruption) {
    L.next = destination;
    // Equal times mean the state has covered no ground yet, so it adds no events or root motion in
    // this phase.
    L.nextTime = L.nextPrev = offset;
    L.elapsed = 0;
    L.duration = durationSeconds;
    L.interruption = interruption;
    nextEntered = true;
    schedule(Runtime::CallKind::Enter, destination, offset);
    // A fade of no length ends at once; the destination's Enter is then queued before the source's
    // Exit.
    if (durationSeconds <= 0) finishFade();
  };

  // The span from these to the new times is what exit times, events and root motion are later
  // measured over.
  L.currentPrev = L.currentTime;
  L.nextPrev = L.nextTime;

  // The first phase enters the default state (or the one asked for) and the
  // phase of a Play enters its state; neither advances time.
  if (!L.started || (L.pendingState >= 0 && L.pendingFade < 0)) {
    // Before the layer has started, a pending CrossFade is taken here as well: there is nothing to
    // fade from, so its state is entered at once.
    int target = L.pendingState >= 0 ? L.pendingState : L.current;
    // Time is kept only when the state asked for is already playing with no fade under way. The
    // phase then runs on as usual; in all other cases the state is entered anew.
    bool keep = L.pendingState >= 0 && L.pendingKeepTime && L.started && target == L.current && L.next < 0;
    // A request to keep the time that names another state has no time to keep, and starts at 0.
    float time = L.pendingState >= 0 && !L.pendingKeepTime ? L.pendingTime : 0.0f;
    L.pendingState = -1;
    if (!keep) {
      // On the first phase no state has been entered, so none may get an Exit.
      if (L.started) {
        if (L.next >= 0) schedule(Runtime::CallKind::Exit, L.next, L.nextTime);
        schedule(Runtime::CallKind::Exit, L.current, L.currentTime);
      }
      L.started = true;
      L.next = -1;
      L.current = target;
      L.currentTime = L.currentPrev = time;
      schedule(Runtime::CallKind::Enter, target, time);
      return;
    }
  }
  if (L.pendingState >= 0) {
    // A cross-fade asked for by code.
    int target = L.pendingState;
    L.pendingState = -1;
    // The new fade starts from the current state, so a state still fading in is dropped and told
    // so.
    if (L.next >= 0) schedule(Runtime::CallKind::Exit, L.next, L.nextTime);
    L.next = -1;
    // With no interruption source, the two states' own transitions cannot cut this fade short;
    // those from any state still can.
    beginFade(target, L.pendingTime, L.pendingFade, InterruptionSource::None);
  }

  // Advance the playing states.
  if (dt != 0) {
    // A 0.1-second step in a state with a 2-second pass adds 0.05. The pass length carries no
    // sign, so the direction is put back here. The time is not wrapped: 2.5 means halfway through
    // the third pass.
    L.currentTime += dt / seconds(L.current) * (stateSpeed(ld.states[L.current], rt) < 0 ? -1.0f : 1.0f);
    if (L.next >= 0 && !nextEntered) {
      L.nextTime += dt / seconds(L.next) * (stateSpeed(ld.states[L.next], rt) < 0 ? -1.0f : 1.0f);
      // Fades progress by the size of the step, so they also finish when the controller plays
      // backwards.
      L.elapsed += std::fabs(dt);
    }
  }
  if (L.next >= 0 && !nextEntered && L.elapsed >= L.duration) finishFade();

  // Look for a transition: from any state first, then those the play state allows.
  const StateTransition* fired = nullptr;
  bool firedFromNext = false;
  // Fires the first transition in list order that passes every test, so the order is the priority.
  // One without an exit time or conditions passes at once.
  auto tryList = [&](const std::vector<StateTransition>& list, bool fromAny, bool fromNext) {
    // Exit times are measured on the state that owns the transition, hence the incoming state's
    // times for its own list.
    float before = fromNext ? L.nextPrev : L.currentPrev;
    float now = fromNext ? L.nextTime : L.currentTime;
    for (const StateTransition& t : list) {
      // The state already fading in is not asked for again.
      if (L.next >= 0 && t.destination == L.next) continue;
      if (fromAny) {
        // During a fade the incoming state was already skipped above, so this matters when no fade
        // is under way: it stops the current state from restarting itself.
        if (!t.canTransitionToSelf && t.destination == (L.next >= 0 ? L.next : L.current)) continue;
      }
      if (t.hasExitTime && !passedExitTime(before, now, t.exitTime)) continue;
      bool ok = true;
      for (const auto& c : t.conditions)
        if (!conditionHolds(c, ctl, rt)) {
          ok = false;
          break;
        }
      if (ok) {
        fired = &t;
        firedFromNext = fromNext;
        return true;
      }
    }
    return false;
  };
  // These are tried even in the middle of a fade, whatever its interruption source, and their exit
  // times are measured on the current state.
  if (!tryList(ld.anyStateTransitions, true, false)) {
    const auto& fromCurrent = ld.states[L.current].transitions;
    if (L.next < 0) {
      // Without a fade the interruption source plays no part.
      tryList(fromCurrent, false, false);
    } else if (!nextEntered) {
      const auto& fromNext = ld.states[L.next].transitions;
      switch (L.interruption) {
        case InterruptionSource::None: break;
        case InterruptionSource::Source: tryList(fromCurrent, false, false); break;
        case InterruptionSource::Destination: tryList(fromNext, false, true); break;
        case InterruptionSource::SourceThenDestination:
          if (!tryList(fromCurrent, false, false)) tryList(fromNext, false, true);
          break;
        case InterruptionSource::DestinationThenSource:
          if (!tryList(fromNext, false, true)) tryList(fromCurrent, false, false);
          break;
      }
    }
  }
  if (fired) {
    // The triggers this transition asked for are used up.
    for (const auto& c : fired->conditions)
      if (ctl.parameters[c.parameter].type == AnimatorParameterType::Trigger) rt.values[c.parameter].b = false;
    if (firedFromNext) {
      // Cut in from the destination: it becomes the state being left.
      finishFade();
    } else if (L.next >= 0) {
      // The current state stays the source of the new fade; the state that was fading in is exited
      // without ever becoming current.
      schedule(Runtime::CallKind::Exit, L.next, L.nextTime);
      L.next = -1;
      nextEntered = false;
    }
    // Must follow the branches above, since finishFade may have changed the current state. A
    // relative duration is a share of its pass: 0.25 of a 2-second pass fades for 0.5 seconds.
    float duration = fired->fixedDuration ? fired->duration : fired->duration * seconds(L.current);
    beginFade(fired->destination, fired->offset, duration, fired->interruption);
  }

  // States that go on playing are updated.
  if (!currentEntered) schedule(Runtime::CallKind::Update, L.current, L.currentTime);
  if (L.next >= 0 && !nextEntered) schedule(Runtime::CallKind::Update, L.next, L.nextTime);
}

void Animator::driveCurves() {
  Runtime& rt = *rt_;
  const AnimatorController& ctl = *controller_;
  if (rt.curveDriven.empty()) return;
  // Starting from zero, a driven parameter that no playing clip sets falls to 0, and values set by
  // code on driven parameters are overwritten in each phase.
  rt.curveSums.assign(ctl.parameters.size(), 0.0f);
  for (int li = 0; li < layerCount(); ++li) {
    const Runtime::Layer& L = rt.layers[li];
    float lw = li == 0 ? 1.0f : L.weight;
    if (lw <= 0) continue;
    float fade = L.fade();
    for (int which = 0; which < 2; ++which) {
      int state = which == 0 ? L.current : L.next;
      float sw = which == 0 ? 1 - fade : fade;
      if (state < 0 || sw <= 0) continue;
      const AnimatorStateDef& st = ctl.layers[li].states[state];
      float time = which == 0 ? L.currentTime : L.nextTime;
      anim::MotionWeights mw = anim::motionWeights(st.motion, blendValue(st, rt));
      for (int k = 0; k < mw.count; ++k) {
        if (mw.w[k] <= 0) continue;
        const BoundClip& bc = st.motion.clips[k];
        float ct = clipTimeFor(st, *bc.clip, time);
        // Entries run parallel to the clip's curves; a negative one marks a curve without a
        // parameter.
        for (std::size_t c = 0; c < bc.curveParameters.size(); ++c)
          if (int p = bc.curveParameters[c]; p >= 0)
            rt.curveSums[p] += lw * sw * mw.w[k] * bc.clip->curves[c].curve.evaluate(ct);
      }
    }
  }
  // Written only after all layers are summed: a driven parameter may also steer a blend tree or a
  // state's speed, and each layer must see the same value. At a fade of 0.25, curves at 2 and 4
  // give 0.75 * 2 + 0.25 * 4 = 2.5 on the base layer.
  for (int p : rt.curveDriven) rt.values[p].f = rt.curveSums[p];
}

void Animator::collectEvents() {
  Runtime& rt = *rt_;
  const AnimatorController& ctl = *controller_;
  for (int li = 0; li < layerCount(); ++li) {
    const Runtime::Layer& L = rt.layers[li];
    if (li > 0 && L.weight <= 0) continue;
    float fade = L.fade();
    for (int which = 0; which < 2; ++which) {
      int state = which == 0 ? L.current : L.next;
      float sw = which == 0 ? 1 - fade : fade;
      // The current state's events go out whatever the fade; the incoming state's only once it has
      // some weight.
      if (state < 0 || (sw <= 0 && which == 1)) continue;
      const AnimatorStateDef& st = ctl.layers[li].states[state];
      float before = which == 0 ? L.currentPrev : L.nextPrev;
      float now = which == 0 ? L.currentTime : L.nextTime;
      // A state standing still or playing backwards sends no events.
      if (now <= before) continue;
      anim::MotionWeights mw = anim::motionWeights(st.motion, blendValue(st, rt));
      for (int k = 0; k < mw.count; ++k) {
        const AnimationClip& clip = *st.motion.clips[k].clip;
        if (mw.w[k] <= 0 || clip.events.empty()) continue;
        // Events in [before, now) of the unrolled clip time; at most a few
        // passes per frame, so a stalled frame cannot flood the receivers.
        float b = before * clip.length, n = now * clip.length;
        // Without looping there is one pass. The state's time runs on past 1, so an event at the
        // very end of the clip is still reached, once.
        if (!st.loop) {
          for (const auto& e : clip.events)
            if (e.time >= b && e.time < n) rt.events.push_back(&e);
          continue;
        }
        // A 2-second clip going from 0.9 to 1.1 spans 1.8 to 2.2, passes 0 and 1: an event at 1.9
        // fires from the first and one at 0.1, unrolled to 2.1, from the second.
        float firstPass = std::floor(b / clip.length), lastPass = std::floor(n / clip.length);
        if (lastPass - firstPass > 4) firstPass = lastPass - 4;
        for (float pass = firstPass; pass <= lastPass; ++pass)
          for (const auto& e : clip.events) {
            float t = pass * clip.length + e.time;
            if (t >= b && t < n) rt.events.push_back(&e);
          }
      }
    }
  }
}

void Animator::runCallbacks() {
  const Runtime* rt = rt_.get();
  unsigned generation = generation_;
  // Taken out of the play state, which a behaviour replacing the asset
  // destroys; handed back at the end so the next phase reuses their memory.
  std::vector<Runtime::Call> calls = std::move(rt_->calls);
  std::vector<const AnimationEvent*> events = std::move(rt_->events);
  for (const auto& c : calls) {
    for (StateMachineBehaviour* b : rt->stateBehaviours[c.layer][c.state]) {
      switch (c.kind) {
        case Runtime::CallKind::Enter: b->OnStateEnter(*this, c.info, c.layer); break;
        case Runtime::CallKind::Update: b->OnStateUpdate(*this, c.info, c.layer); break;
        case Runtime::CallKind::Exit: b->OnStateExit(*this, c.info, c.layer); break;
      }
      // A behaviour that replaced the asset took the rest of these with it.
      if (generation_ != generation) return;
    }
  }
  ControllerRef keep = events.empty() ? nullptr : controller_;  // the clips the events point into stay alive
  for (const AnimationEvent* e : events) {
    // A copy, so a listener may add or remove listeners while the event is being handed out.
    auto listeners = rt_->listeners;
    for (auto& [token, fn] : listeners) fn(*e);
    auto& comps = gameObject().components();
    // Walked by index with the size read anew, since a receiver may add components and move the
    // list's storage.
    for (std::size_t i = 0; i < comps.size(); ++i) {
      Component* c = comps[i].get();
      if (c == this || !c->isActiveAndEnabled() || !c->componentType().operation(e->function)) continue;
      std::string err = callOperation(*c, e->function, e->argument);
      if (!err.empty()) logs("ANIM: event \"", e->function, "\" on \"", gameObject().name(), "\": ", err);
    }
    // Receivers of one event all get it even when one of them replaces the asset; the events after
    // it are dropped.
    if (generation_ != generation) return;
  }
  calls.clear();
  events.clear();
  // Swapped back only if nothing was queued there in the meantime.
  if (rt_->calls.empty()) rt_->calls.swap(calls);
  if (rt_->events.empty()) rt_->events.swap(events);
}

void Animator::writePose(ClipSampleCache& samples, PoseBuffers& buffers) {
  Runtime& rt = *rt_;
  const AnimatorController& ctl = *controller_;
  std::size_t slots = rt.bones.size();
  buffers.fit(slots);
  // Put back what look-at turned last frame.
  if (rt.headTurned) rt.headTurned->setLocalRotation(rt.headBefore);
  if (rt.chestTurned) rt.chestTurned->setLocalRotation(rt.chestBefore);
  rt.headTurned = rt.chestTurned = nullptr;

  // Layers build on the bind pose, from the base layer up, all in the buffers; the transforms are
  // touched only at the end.
  std::copy(rt.bindPosition.begin(), rt.bindPosition.end(), buffers.finalPosition.begin());
  std::copy(rt.bindRotation.begin(), rt.bindRotation.end(), buffers.finalRotation.begin());
  for (int li = 0; li < layerCount(); ++li) {
    const AnimatorLayerDef& ld = ctl.layers[li];
    const Runtime::Layer& L = rt.layers[li];
    // The base layer counts in full whatever weight is set on it.
    float lw = li == 0 ? 1.0f : L.weight;
    if (lw <= 0) continue;
    bool additive = ld.blending == LayerBlending::Additive;
    // A layer whose clips move no bone (an empty state) leaves the pose alone.
    bool moves = false;
    float fade = L.fade();
    for (int which = 0; which < 2; ++which) {
      int state = which == 0 ? L.current : L.next;
      float sw = which == 0 ? 1 - fade : fade;
      if (state < 0 || sw <= 0) continue;
      const AnimatorStateDef& st = ld.states[state];
      float time = which == 0 ? L.currentTime : L.nextTime;
      anim::MotionWeights mw = anim::motionWeights(st.motion, blendValue(st, rt));
      for (int k = 0; k < mw.count; ++k) {
        float w = sw * mw.w[k];
        if (w <= 0) continue;
        const BoundClip& bc = st.motion.clips[k];
        const AnimationClip& clip = *bc.clip;
        if (clip.tracks.empty()) continue;
        // The sums are cleared at the first clip that moves bones, so a layer without one costs no
        // clearing.
        if (!moves) {
          moves = true;
          std::fill_n(buffers.layerPosition.begin(), slots, Vec3());
          // All zeros, not the identity: these are sums, and an identity would pull every blend
          // towards no turn.
          std::fill_n(buffers.layerRotation.begin(), slots, Quat(0, 0, 0, 0));
          std::fill_n(buffers.layerPositionWeight.begin(), slots, 0.0f);
          std::fill_n(buffers.layerRotationWeight.begin(), slots, 0.0f);
        }
        ClipSampleCache::Pose pose = samples.pose(bc.clip, clipTimeFor(st, clip, time));
        for (std::size_t t = 0; t < bc.trackSlots.size(); ++t) {
          const BoneTrack& track = clip.tracks[t];
          int s = bc.trackSlots[t];
          if (!track.rotation.empty()) {
            Quat q = pose.rotation[t];
            // Additive layers add the turn away from the clip's first frame.
            if (additive) q = track.rotation.front().value.inverse() * q;
            accumulate(buffers.layerRotation[s], buffers.layerRotationWeight[s], q, w);
          }
          if (!track.position.empty()) {
            Vec3 p = pose.position[t];
            if (additive) p -= track.position.front().value;
            buffers.layerPosition[s] += p * w;
            buffers.layerPositionWeight[s] += w;
          }
        }
      }
    }
    if (!moves) continue;
    // An empty mask lets the layer reach every bone.
    bool masked = !ld.mask.empty();
    for (std::size_t s = 0; s < slots; ++s) {
      if (masked && !ld.mask[s]) continue;
      // Where only some of the layer's motions move a bone, the rest of the
      // weight keeps what the layers below gave it.
      float rw = buffers.layerRotationWeight[s];
      if (rw > 0) {
        Quat q = normalisedOr(buffers.layerRotation[s], Quat());
        // If only the state fading in moves this bone, at a fade of 0.25 and a layer weight of
        // 0.8, the amount is 0.2 and the bone keeps 80% of the pose below. The cap stops summed
        // weights above 1 from overshooting.
        float amount = lw * std::min(rw, 1.0f);
        // Multiplied on the right, the added turn is applied in the bone's own frame, after the
        // pose from the layers below.
        if (additive) buffers.finalRotation[s] = (buffers.finalRotation[s] * slerp(Quat(), q, amount)).normalized();
        else buffers.finalRotation[s] = lerp(buffers.finalRotation[s], q, amount);
      }
      float pw = buffers.layerPositionWeight[s];
      if (pw > 0) {
        // Dividing by the summed weight gives the mean of the clips that do move the bone; how
        // strongly it counts is settled by the amount.
        Vec3 p = buffers.layerPosition[s] / pw;
        float amount = lw * std::min(pw, 1.0f);
        if (additive) buffers.finalPosition[s] += p * amount;
        else buffers.finalPosition[s] = lerpUnclamped(buffers.finalPosition[s], p, amount);
      }
    }
  }
  for (std::size_t s = 0; s < slots; ++s) {
    Transform* bone = rt.bones[s].get();
    if (!bone) continue;
    // Channels that no clip moves are not written, so what other code sets on them stays.
    if (rt.writesRotation[s]) bone->setLocalRotation(buffers.finalRotation[s]);
    if (rt.writesPosition[s]) bone->setLocalPosition(buffers.finalPosition[s]);
  }
}

void Animator::computeRootMotion(ClipSampleCache& samples) {
  Runtime& rt = *rt_;
  const AnimatorController& ctl = *controller_;
  Vec3 position;
  Quat rotationSum(0, 0, 0, 0);
  float rotationWeight = 0;
  // The base layer moves the body.
  const Runtime::Layer& L = rt.layers[0];
  float fade = L.fade();
  for (int which = 0; which < 2; ++which) {
    int state = which == 0 ? L.current : L.next;
    float sw = which == 0 ? 1 - fade : fade;
    if (state < 0 || sw <= 0) continue;
    const AnimatorStateDef& st = ctl.layers[0].states[state];
    float before = which == 0 ? L.currentPrev : L.nextPrev;
    float now = which == 0 ? L.currentTime : L.nextTime;
    anim::MotionWeights mw = anim::motionWeights(st.motion, blendValue(st, rt));
    for (int k = 0; k < mw.count; ++k) {
      const ClipRef& ref = st.motion.clips[k].clip;
      const AnimationClip& clip = *ref;
      float w = sw * mw.w[k];
      if (w <= 0 || !clip.hasRootMotion()) continue;
      Vec3 dp;
      Quat dr;
      // Times are passed unwrapped: a state going from 0.9 to 1.1 of a 2-second clip asks for 1.8
      // to 2.2.
      samples.rootDelta(ref, before * clip.length, now * clip.length, dp, dr);
      // The sum is not divided by the weights, so clips without root motion count as standing
      // still: a step of 0.04 at weight 0.75 moves the body 0.03.
      position += dp * w;
      accumulate(rotationSum, rotationWeight, dr, w);
    }
  }
  // Turned by the object's rotation as it is before any handler moves the body this phase.
  deltaPosition_ = transform().rotation() * position;
  deltaRotation_ = rotationWeight > 0 ? normalisedOr(rotationSum, Quat()) : Quat();
}

void Animator::handOverRootMotion() {
  bool handled = false;
  SceneObject& owner = gameObject();
  auto& comps = owner.components();
  for (std::size_t i = 0; i < comps.size(); ++i) {
    if (!(owner.hooksOfComponent(i) & hook::kAfterAnimationMove)) continue;
    Component* c = comps[i].get();
    // A disabled component does not count as a handler, so the object is then moved by the
    // controller itself.
    if (c == this || !c->isActiveAndEnabled()) continue;
    handled = true;
    c->afterAnimationMove();
  }
  // One active handler is enough to switch off the built-in move; applyRootMotion is not looked at
  // in that case.
  if (handled || !applyRootMotion) return;
  // Without motion the transform is left untouched.
  if (deltaPosition_ == Vec3() && deltaRotation_ == Quat()) return;
  ApplyBuiltinRootMotion();
}

void Animator::runIkPasses() {
  // Look-at lasts one frame: the IK passes ask for it anew.
  lookAtWeight_ = 0;
  const AnimatorController& ctl = *controller_;
  SceneObject& owner = gameObject();
  auto& comps = owner.components();
  for (int li = 0; li < layerCount(); ++li) {
    if (!ctl.layers[li].ikPass) continue;
    for (std::size_t i = 0; i < comps.size(); ++i) {
      if (!(owner.hooksOfComponent(i) & hook::kIkPass)) continue;
      Component* c = comps[i].get();
      if (c == this || !c->isActiveAndEnabled()) continue;
      c->ikPass(li);
    }
  }
  // Applied once after all layers' passes, so the head turns once however many layers have IK on.
  if (lookAtWeight_ > 0) applyLookAt();
}

void Animator::applyLookAt() {
  Runtime& rt = *rt_;
  Transform* head = rt.human[static_cast<int>(HumanBodyBones::Head)].get();
  // Without a head the chest is not turned either.
  if (!head) return;
  Transform* chest = rt.human[static_cast<int>(HumanBodyBones::Chest)].get();
  if (!chest) chest = rt.human[static_cast<int>(HumanBodyBones::Spine)].get();
  float maxAngle = (1 - lookAtClamp_) * 180.0f;
  auto turn = [&](Transform* bone, Vec3 facing, float share) {
    if (!bone || share <= 0) return;
    Vec3 f = bone->rotation() * facing;
    Vec3 to = (lookAtPosition_ - bone->position()).normalized();
    if (to == Vec3() || f == Vec3()) return;
    float a = angle(f, to);
    if (a < 1e-3f) return;
    // The turn is shortened, not refused: at a limit of 90 degrees a target 120 degrees away gives
    // 0.75, which is 90 degrees at full weight and share.
    float limit = a > maxAngle ? maxAngle / a : 1.0f;
    Quat q = slerp(Quat(), Quat::fromToRotation(f, to), lookAtWeight_ * share * limit);
    // The turn was measured between world directions, so it goes on the left of the world
    // rotation.
    bone->setRotation(q * bone->rotation());
  };
  if (chest && chest != head) {
    // Saved before turning, so that writePose can put it back ahead of the next pose.
    rt.chestBefore = chest->localRotation();
    rt.chestTurned = chest;
    // The spine always takes a little of the turn, more with bodyWeight.
    turn(chest, rt.chestFacing, 0.15f + 0.85f * lookAtBody_);
  }
  rt.headBefore = head->localRotation();
  rt.headTurned = head;
  turn(head, rt.headFacing, lookAtHead_);
}

}  // namespace gs
