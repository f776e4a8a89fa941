// The frame loop, object ownership, destruction, routines, scheduled calls
// and scene changes.
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/description.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/scene_loader.h"

namespace gs {

namespace {
// Runs the frame and owns the scene objects, scenes, routines and scheduled calls. step fixes the
// order in which component hooks, systems and deferred work run, and requests such as destroy and
// loadScene are only recorded until their place in that order. Passes that call into components
// mostly go by index up to a size taken beforehand, and removal leaves a hole or a flag to be
// swept later, so callbacks can add and remove entries. The current-world pointer is saved and
// restored around step and loadSceneNow, which lets worlds nest.
World* g_current = nullptr;
}

// One started routine. root holds the outermost coroutine, while the back of run.chain is the one
// that gets resumed.
struct World::RoutineEntry {
  routine_detail::Run run;
  Routine root;
  Ref<Component> owner;
  // Used only for comparing addresses, never dereferenced; access to the owner goes through the
  // Ref.
  const Component* ownerKey = nullptr;
  bool finished = false;
  // Set while the coroutine is on the stack, so the sweep in runRoutines spares an entry that is
  // still executing.
  bool running = false;
};

struct World::ScheduledCall {
  Ref<Component> owner;
  const Component* ownerKey;
  std::string op;
  double at;
  float rate;  // < 0: once
  bool cancelled = false;
};

World::World(ProjectSettings settings) : settings_(std::move(settings)) {
  time_.fixedDeltaTime = settings_.fixedStep;
  persistentScene_ = &makeScene("DontDestroyOnLoad", -1);
  activeScene_ = &makeScene("Untitled", -1);
  // The destructor puts the previous world back, so worlds should be destroyed in reverse order of
  // creation.
  previous_ = g_current;
  g_current = this;
}

World::~World() {
  // Scene objects first (their components may still talk to systems), then
  // the systems themselves.
  g_current = this;
  // Marking everything first keeps destroy hooks from finding, activating or separately destroying
  // objects that are about to go.
  for (const auto& o : objects_) o->destroyed_ = true;
  while (!objects_.empty()) {
    // Starting from the root takes its whole subtree along, children before parents.
    SceneObject& root = objects_.back()->transform().root().gameObject();
    destroyObject(root);
  }
  routines_.clear();
  systemOrder_.clear();
  systems_.clear();
  g_current = previous_;
}

World& World::current() { return *g_current; }
World* World::currentOrNull() { return g_current; }

Scene& World::makeScene(std::string name, int buildIndex) {
  scenes_.push_back(std::make_unique<Scene>(nextSceneHandle_++, std::move(name), buildIndex));
  return *scenes_.back();
}

Scene& World::sceneByHandle(int handle) {
  for (auto& s : scenes_)
    if (s->handle() == handle) return *s;
  // An unknown handle falls back to the active scene, so activeScene_ must always point to a scene
  // that exists.
  return *activeScene_;
}

// ---------------------------------------------------------------------------
// The frame.

void World::step(float realSeconds) {
  World* outer = g_current;
  g_current = this;
  float real = std::max(0.0f, realSeconds);
  time_.unscaledDeltaTime = real;
  time_.unscaledTime += real;
  // The clamp limits a stall before the time scale applies: with a maximum of 0.1 and a scale of
  // 0.5, a 2 second frame gives 0.05 of game time, while unscaledTime gains the full 2.
  float scaled = std::min(real, time_.maximumDeltaTime) * time_.timeScale;
  ++time_.frameCount;

  // Components created since the last frame start before anything else runs.
  runStarts();

  // Fixed physics steps: the accumulator only fills while game time runs.
  physicsAccumulator_ += scaled;
  runPhysicsSteps();

  // Set only now because the physics steps leave deltaTime at the fixed step.
  time_.deltaTime = scaled;
  time_.time += scaled;

  // Components created by physics reports start before their first update.
  runStarts();
  runList(kUpdateList);

  // Animation, root motion and IK.
  for (WorldSystem* s : orderedSystems()) s->animate(scaled);

  runList(kLateList);

  // Routines and scheduled calls that are due.
  runRoutines(false);
  runScheduled();

  // Deferred destruction, then a requested scene change.
  runDestruction();
  runSceneChange();

  for (WorldSystem* s : orderedSystems()) s->draw();
  // Routines waiting for the end of the frame resume after drawing; the earlier pass leaves them
  // alone.
  runRoutines(true);
  // Compaction moves entries, so it has to wait until no pass is walking the lists.
  compactLists();
  g_current = outer;
}

void World::runPhysicsSteps() {
  // With a step of 0.02, an accumulated 0.05 runs two steps and carries 0.01 into the next frame.
  // The 1e-6 tolerance lets a step run when rounding leaves the sum just short.
  const float stepSeconds = time_.fixedDeltaTime;
  // A frame never runs more steps than its clamped length allows, so a
  // stalled frame cannot snowball into more and more steps.
  while (physicsAccumulator_ >= stepSeconds - 1e-6f) {
    physicsAccumulator_ -= stepSeconds;
    time_.inPhysicsStep = true;
    time_.deltaTime = stepSeconds;
    time_.fixedTime += stepSeconds;
    double frameTime = time_.time;
    // Game time inside a step is the time of that step.
    time_.time = time_.fixedTime;
    runList(kPhysicsList);
    for (WorldSystem* s : orderedSystems()) s->physicsStep(stepSeconds);
    time_.time = frameTime;
    time_.inPhysicsStep = false;
    // Components created during a step start before the next one, so they can take part in it.
    runStarts();
  }
  // The tolerance can leave a tiny negative remainder, which is dropped.
  if (physicsAccumulator_ < 0) physicsAccumulator_ = 0;
}

void World::runStarts() {
  // New components may be created by onStart; they are started in this pass too.
  for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
    Component* c = pendingStarts_[i].get();
    // A component enabled several times before its start is queued several times; started_ lets
    // only the first entry through.
    if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
    // Set before the call, so that disabling and enabling inside onStart does not queue another
    // start.
    c->started_ = true;
    c->onStart();
  }
  // Components still disabled wait for their next enable.
  pendingStarts_.clear();
}

void World::runList(HookList which) {
  auto& list = lists_[which];
  // Only components present at the start of the pass run in it.
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    // Null is a hole left by unlinkHooks. A component that has been linked but not started gets no
    // hook calls before its onStart.
    if (!c || !c->started_) continue;
    switch (which) {
      case kPhysicsList: c->physicsStep(); break;
      case kUpdateList: c->frameUpdate(); break;
      case kLateList: c->afterUpdates(); break;
    }
  }
}

std::vector<WorldSystem*> World::orderedSystems() {
  // Systems with equal order keep their relative places. The result is returned as a copy, so a
  // system added during a pass does not disturb the caller's loop.
  std::stable_sort(systemOrder_.begin(), systemOrder_.end(),
                   [](WorldSystem* a, WorldSystem* b) { return a->order() < b->order(); });
  return systemOrder_;
}

// ---------------------------------------------------------------------------
// Hook lists. Removal leaves a hole that is compacted at the end of the frame,
// so iteration order is the order components came alive.

void World::linkHooks(Component& c) {
  // The position of each bit selects its list and slot, so this order must agree with the HookList
  // values that runList uses as indices.
  const std::uint32_t bits[3] = {hook::kPhysicsStep, hook::kFrameUpdate, hook::kAfterUpdates};
  for (int i = 0; i < 3; ++i) {
    // A slot of zero or more means already linked; a second entry would run the hook twice per
    // frame.
    if (!(c.hooks_ & bits[i]) || c.slot_[i] >= 0) continue;
    c.slot_[i] = static_cast<int>(lists_[i].size());
    lists_[i].push_back(&c);
  }
}

void World::unlinkHooks(Component& c) {
  for (int i = 0; i < 3; ++i) {
    if (c.slot_[i] < 0) continue;
    // Erasing instead would shift later entries, breaking their slot_ values and any pass in
    // progress.
    lists_[i][static_cast<std::size_t>(c.slot_[i])] = nullptr;
    c.slot_[i] = -1;
    listsDirty_[i] = true;
  }
}

void World::compactLists() {
  for (int i = 0; i < 3; ++i) {
    if (!listsDirty_[i]) continue;
    auto& list = lists_[i];
    std::size_t out = 0;
    for (Component* c : list) {
      if (!c) continue;
      // Slots follow the move: from [a, hole, c], c goes from slot 2 to 1 and the list shrinks to
      // two.
      c->slot_[i] = static_cast<int>(out);
      list[out++] = c;
    }
    list.resize(out);
    listsDirty_[i] = false;
  }
}

void World::noteStart(Component& c) { pendingStarts_.emplace_back(&c); }

// ---------------------------------------------------------------------------
// Objects and destruction.

SceneObject& World::create(std::string name, Transform* parent) {
  auto obj = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject& ref = *obj;
  // Remembering the index lets destroyObject remove the object without a search.
  ref.worldSlot_ = objects_.size();
  ref.sceneHandle_ = activeScene_->handle();
  objects_.push_back(std::move(obj));
  // The local pose is kept, so the new object sits at its default pose relative to the parent.
  if (parent) ref.transform().setParent(parent, false);
  return ref;
}

void World::destroy(Object* target, float delay) {
  if (!target) return;
  if (delay > 0) {
    // The delay counts game time, so it stands still while the time scale is zero.
    delayedDestroy_.push_back({Ref<Object>(target), time_.time + delay});
    return;
  }
  // The target stays in place until runDestruction, so code later in the frame can still use it.
  pendingDestroy_.emplace_back(target);
}

void World::destroyNow(Object* target) {
  if (!target || !target->alive()) return;
  if (auto* so = dynamic_cast<SceneObject*>(target)) {
    if (!so->destroyed_) destroyObject(*so);
  } else if (auto* c = dynamic_cast<Component*>(target)) {
    if (dynamic_cast<Transform*>(c)) {
      destroyObject(c->gameObject());  // a transform cannot exist alone
    } else if (!c->destroying_) {
      destroyComponent(*c);
      SceneObject& owner = *c->owner_;
      auto& comps = owner.components_;
      // Looked up only after destroyComponent, whose hooks may have changed the component list.
      auto at = std::find_if(comps.begin(), comps.end(), [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
      if (at != comps.end()) {
        owner.componentHookBits_.erase(owner.componentHookBits_.begin() + (at - comps.begin()));
        comps.erase(at);
      }
    }
  }
}

void World::destroyComponent(Component& c) {
  // Set before any hook runs, so getComponent no longer returns this component and destroyNow does
  // not enter it twice.
  c.destroying_ = true;
  stopRoutinesOf(c);
  cancelScheduled(c, {});
  if (c.live_) {
    c.live_ = false;
    unlinkHooks(c);
    c.onDisabled();
  }
  // onDestroyed pairs with onCreated: a component whose object was never active gets neither.
  if (c.created_ && !dynamic_cast<Transform*>(&c)) c.onDestroyed();
  c.severReferences();
}

void World::destroyObject(SceneObject& obj) {
  // Children first, then this object's own components, last to first.
  obj.destroyed_ = true;
  // Each call unlinks the child from this transform, which is what makes the loop end.
  while (!obj.transform().children().empty())
    destroyObject(obj.transform().children().back()->gameObject());
  for (std::size_t i = obj.components_.size(); i-- > 0;) {
    Component& c = *obj.components_[i];
    if (!c.destroying_) destroyComponent(c);
  }
  obj.severReferences();
  if (Transform* p = obj.transform().parent()) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &obj.transform()), sib.end());
    obj.transform().parent_ = nullptr;
  }
  std::size_t slot = obj.worldSlot_;
  if (slot < objects_.size() && objects_[slot].get() == &obj) {
    // The last object fills the gap: removing slot 1 of five moves the object from slot 4 to 1.
    // The order of objects_ is therefore not creation order, and searches that return the first
    // match depend on it.
    std::swap(objects_[slot], objects_.back());
    objects_[slot]->worldSlot_ = slot;
    // This frees the object, so neither this function nor its callers may touch obj afterwards.
    objects_.pop_back();
  }
}

void World::runDestruction() {
  for (auto& d : delayedDestroy_)
    if (d.target && d.at <= time_.time) {
      pendingDestroy_.push_back(d.target);
      d.target.reset();
    }
  std::erase_if(delayedDestroy_, [](const DelayedDestroy& d) { return !d.target; });
  // Destroy hooks may destroy more; keep going until the queue is empty.
  while (!pendingDestroy_.empty()) {
    // The queue is moved out so that hooks can append to a fresh one while this batch is walked.
    auto batch = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    // Each Ref is read at its turn, since an earlier entry may already have taken it down, such as
    // a parent queued before its child.
    for (auto& r : batch) destroyNow(r.get());
  }
}

SceneObject* World::find(std::string_view nameOrPath) const {
  std::size_t slash = nameOrPath.find('/');
  std::string_view first = nameOrPath.substr(0, slash);
  for (const auto& o : objects_) {
    if (o->destroyed_ || !o->activeInHierarchy() || o->name() != first) continue;
    // A plain name matches at any depth, whereas "Level/Door" needs a root named "Level" and then
    // follows its children.
    if (slash == std::string_view::npos) return o.get();
    if (o->transform().parent()) continue;  // paths start at a root
    Transform* t = o->transform().find(nameOrPath.substr(slash + 1));
    if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
  }
  return nullptr;
}

SceneObject* World::findWithTag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (!o->destroyed_ && o->activeInHierarchy() && o->tag() == tag) return o.get();
  return nullptr;
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_)
    if (!o->destroyed_ && o->activeInHierarchy() && o->tag() == tag) out.push_back(o.get());
  return out;
}

void World::forEachObject(const std::function<void(SceneObject&)>& fn) const {
  // The size is read on each turn, so objects that fn creates are visited too.
  for (std::size_t i = 0; i < objects_.size(); ++i)
    if (!objects_[i]->destroyed_) fn(*objects_[i]);
}

void World::bringToLife(SceneObject& root) {
  std::vector<SceneObject*> stack{&root};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    o->constructing_ = false;
    // Objects begin with this flag set. Clearing it makes refreshActiveInHierarchy see a change;
    // otherwise it would return early and no lifecycle call would run.
    o->activeInHierarchy_ = false;
    for (Transform* c : o->transform().children()) stack.push_back(&c->gameObject());
  }
  // Runs after the whole subtree has left construction, so the first hooks already see every child
  // ready.
  root.refreshActiveInHierarchy();
}

// ---------------------------------------------------------------------------
// Timed routines.

namespace routine_detail {
// The run being resumed right now, or null outside routines. It is returned by reference so
// resumeRun can swap it.
Run*& current() {
  static Run* run = nullptr;
  return run;
}
void WaitAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
  Run* run = current();
  // Outside a routine there is no run to hold the wait, so nothing is recorded.
  if (!run) return;
  World& w = World::current();
  run->wait = kind;
  // Lets a NextFrame wait tell this frame from the next.
  run->frameStarted = w.time().frameCount;
  switch (kind) {
    case WaitKind::GameSeconds: run->wakeAt = w.time().time + seconds; break;
    case WaitKind::RealSeconds: run->wakeAt = w.time().unscaledTime + seconds; break;
    case WaitKind::Until: run->until = std::move(until); break;
    default: break;
  }
}
}  // namespace routine_detail

RoutineHandle World::startRoutine(Component& owner, Routine routine) {
  if (!routine.valid() || routine.done()) return {};
  auto entry = std::make_unique<RoutineEntry>();
  entry->run.id = nextRoutineId_++;
  entry->root = std::move(routine);
  entry->owner.reset(&owner);
  entry->ownerKey = &owner;
  entry->run.chain.push_back(entry->root.handle());
  RoutineHandle handle{entry->run.id};
  // A reference to the heap entry stays valid if the first resume starts more routines and
  // routines_ reallocates.
  RoutineEntry& ref = *entry;
  routines_.push_back(std::move(entry));
  // The routine runs up to its first wait inside this call, before the caller has the handle.
  resumeRun(ref);
  return handle;
}

void World::resumeRun(RoutineEntry& entry) {
  if (entry.finished || entry.run.chain.empty()) return;
  // Saved because a routine can start another one, which resumes inside it.
  routine_detail::Run* outer = routine_detail::current();
  routine_detail::current() = &entry.run;
  // Cleared so that an old wait cannot fire again; the next wait fills it in.
  entry.run.wait = routine_detail::WaitKind::None;
  entry.running = true;
  std::coroutine_handle<> leaf = entry.run.chain.back();
  leaf.resume();
  entry.running = false;
  routine_detail::current() = outer;
  // Only the root decides: an inner coroutine may finish while the routine as a whole goes on.
  if (entry.root.done()) entry.finished = true;
}

void World::stopRoutine(RoutineHandle handle) {
  // Entries are only flagged, because the caller may itself be a routine in this list; runRoutines
  // erases them later.
  for (auto& e : routines_)
    if (e->run.id == handle.id) e->finished = true;
}

void World::stopRoutinesOf(const Component& owner) {
  for (auto& e : routines_)
    if (e->ownerKey == &owner) e->finished = true;
}

void World::runRoutines(bool endOfFrame) {
  using routine_detail::WaitKind;
  // Routines started while this pass runs wait for the next one.
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n && i < routines_.size(); ++i) {
    RoutineEntry& e = *routines_[i];
    if (e.finished) continue;
    if (!e.owner) {
      e.finished = true;
      continue;
    }
    const routine_detail::Run& r = e.run;
    bool due = false;
    if (endOfFrame) {
      due = r.wait == WaitKind::EndOfFrame;
    } else {
      switch (r.wait) {
        case WaitKind::GameSeconds: due = time_.time >= r.wakeAt - 1e-9; break;
        case WaitKind::RealSeconds: due = time_.unscaledTime >= r.wakeAt - 1e-9; break;
        // A wait made in frame 10 is not due in that frame's own pass and resumes in frame 11.
        case WaitKind::NextFrame: due = time_.frameCount > r.frameStarted; break;
        // An empty predicate counts as fulfilled, so it cannot block the routine forever.
        case WaitKind::Until: due = !r.until || r.until(); break;
        default: break;
      }
    }
    if (due) resumeRun(e);
  }
  std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& e) { return e->finished && !e->running; });
}

// ---------------------------------------------------------------------------
// Scheduled calls.

void World::schedule(Component& owner, std::string_view op, float delay, float rate) {
  scheduled_.push_back({Ref<Component>(&owner), &owner, std::string(op),
                        time_.time + std::max(0.0f, delay), rate});
}

void World::cancelScheduled(const Component& owner, std::string_view op) {
  // An empty op matches all calls of the owner, which is how destroyComponent clears them.
  for (auto& s : scheduled_)
    if (s.ownerKey == &owner && (op.empty() || s.op == op)) s.cancelled = true;
}

bool World::isScheduled(const Component& owner, std::string_view op) const {
  for (const auto& s : scheduled_)
    if (!s.cancelled && s.owner && s.ownerKey == &owner && (op.empty() || s.op == op)) return true;
  return false;
}

void World::runScheduled() {
  const std::size_t n = scheduled_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Copy what we need: a call may schedule more and grow the list.
    if (scheduled_[i].cancelled || time_.time < scheduled_[i].at - 1e-9) continue;
    Component* target = scheduled_[i].owner.get();
    std::string op = scheduled_[i].op;
    // The next time builds on the due time, not the current one, so late frames cause no drift:
    // due at 1.0 with rate 0.5 and run at 1.03, it is next due at 1.5. A call that is several
    // periods behind runs once per frame until it catches up. A rate of zero runs once, like a
    // negative one.
    if (scheduled_[i].rate > 0)
      scheduled_[i].at += scheduled_[i].rate;
    else
      scheduled_[i].cancelled = true;
    if (!target) {
      scheduled_[i].cancelled = true;
      continue;
    }
    // The entry is already rearmed or cancelled here, so an operation can cancel its own
    // repetition.
    std::string err = callOperation(*target, op);
    if (!err.empty()) log("Scheduled call failed: " + err);
  }
  std::erase_if(scheduled_, [](const ScheduledCall& s) { return s.cancelled || !s.owner; });
}

// ---------------------------------------------------------------------------
// Scenes.

bool World::loadScene(std::string_view name) {
  if (settings_.buildIndexOf(name) < 0 && !SceneLoader::sceneExists(name)) {
    log("Scene '" + std::string(name) + "' couldn't be loaded: it is not in the build list.");
    return false;
  }
  // Only noted here: the change happens in runSceneChange late in the frame, and a later request
  // in the same frame replaces this one.
  pendingScene_ = std::string(name);
  return true;
}

bool World::loadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(settings_.buildList.size())) {
    log("Scene with build index " + std::to_string(buildIndex) +
        " couldn't be loaded: the build list has " + std::to_string(settings_.buildList.size()) +
        " scenes.");
    return false;
  }
  pendingScene_ = settings_.buildList[static_cast<std::size_t>(buildIndex)];
  return true;
}

void World::runSceneChange() {
  if (pendingScene_.empty()) return;
  std::string name = std::move(pendingScene_);
  // Cleared before loading, so a scene requested during the load is kept for the next frame.
  pendingScene_.clear();
  std::string err = loadSceneNow(name);
  if (!err.empty()) log(err);
}

void World::unloadScene(Scene& scene) {
  for (WorldSystem* s : orderedSystems()) s->sceneUnloading(scene);
  // Roots are gathered first because destroyObject reorders and shrinks objects_. Objects kept
  // across scenes carry another handle and are passed over.
  std::vector<SceneObject*> roots;
  for (const auto& o : objects_)
    if (!o->destroyed_ && !o->transform().parent() && o->sceneHandle_ == scene.handle())
      roots.push_back(o.get());
  for (SceneObject* r : roots) destroyObject(*r);
  pendingStarts_.erase(std::remove_if(pendingStarts_.begin(), pendingStarts_.end(),
                                      [](const Ref<Component>& r) { return !r; }),
                       pendingStarts_.end());
}

std::string World::loadSceneNow(std::string_view name) {
  World* outer = g_current;
  g_current = this;
  Scene* old = activeScene_;
  // What the outgoing scene stored must not be lost if the next one fails.
  PlayerPrefs::flushIfOpen();
  unloadScene(*old);
  // Pending destruction of the old scene's objects happens with it.
  runDestruction();
  // The new scene must be active before the old one is erased, since sceneByHandle falls back to
  // it, and before loading, since create stamps objects with its handle.
  activeScene_ = &makeScene(std::string(name), settings_.buildIndexOf(name));
  std::erase_if(scenes_, [old](const std::unique_ptr<Scene>& s) { return s.get() == old; });
  std::string err = SceneLoader::loadScene(*this, name);
  // If loading fails, the new scene stays active, but neither systems nor listeners are told.
  if (err.empty()) {
    for (WorldSystem* s : orderedSystems()) s->sceneLoaded(*activeScene_);
    // A copy is walked, so listeners can add or remove listeners, themselves included; such
    // changes count from the next load.
    auto listeners = sceneListeners_;
    for (auto& [token, fn] : listeners) fn(*activeScene_);
  }
  g_current = outer;
  return err;
}

int World::addSceneLoadedListener(SceneListener fn) {
  int token = nextListenerToken_++;
  sceneListeners_.emplace_back(token, std::move(fn));
  return token;
}

void World::removeSceneLoadedListener(int token) {
  std::erase_if(sceneListeners_, [token](const auto& p) { return p.first == token; });
}

}  // namespace gs
