// Tween advancement, easing and path placement.
#include "engine/core/tween.h"

#include "engine/core/description.h"

namespace gs {

// Advances tweens each frame and passes an eased fraction to a closure that applies it. The static
// starters pack their arguments into an Item and add it to the world's Tweens system; animate then
// counts down the delay, adds elapsed time, calls the step and, at the end, the completion
// callbacks. Stopping only sets a flag, and animate erases flagged items after its loop, so
// indices hold while callbacks run. Easing clamps its input to 0..1.
float applyEase(Ease ease, float t) {
  t = clamp01(t);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::EaseInQuad: return t * t;
    case Ease::EaseOutQuad: return t * (2 - t);
    // Both halves meet at 0.5: the second gives -1 + 3 * 0.5 = 0.5.
    case Ease::EaseInOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    // The formula alone ends at 1 - 2^-10, about 0.999, so the end is pinned to exactly 1.
    case Ease::EaseOutExpo: return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::EaseInOutSine: return -(std::cos(kPi * t) - 1) / 2;
  }
  return t;
}

namespace {
void sendToObject(SceneObject* target, const std::string& op, const OpArg& arg) {
  if (!target || op.empty()) return;
  // The size is read again on each turn because an operation may attach components.
  for (std::size_t i = 0; i < target->components().size(); ++i) {
    Component& c = *target->components()[i];
    if (c.componentType().operation(op)) callOperation(c, op, arg);
  }
}
}  // namespace

int Tweens::add(Item item) {
  item.id = nextId_++;
  items_.push_back(std::move(item));
  return items_.back().id;
}

int Tweens::value(SceneObject& owner, float from, float to, float seconds, TweenOptions options) {
  Tweens& t = owner.world().system<Tweens>();
  Item item;
  item.owner.reset(&owner);
  item.duration = seconds;
  // The delay must be read before options is moved from on the next line.
  item.delay = options.delay;
  item.options = std::move(options);
  SceneObject* target = item.options.callbackTarget ? item.options.callbackTarget : &owner;
  Ref<SceneObject> targetRef(target);
  std::string onUpdate = item.options.onUpdate;
  auto code = item.options.update;
  item.step = [from, to, targetRef, onUpdate, code](float e) {
    float v = lerpUnclamped(from, to, e);
    if (code) code(v);
    sendToObject(targetRef.get(), onUpdate, OpArg(v));
  };
  return t.add(std::move(item));
}

int Tweens::moveTo(SceneObject& obj, Vec3 to, float seconds, TweenOptions options) {
  Tweens& t = obj.world().system<Tweens>();
  Item item;
  item.owner.reset(&obj);
  item.duration = seconds;
  item.delay = options.delay;
  item.options = std::move(options);
  Ref<SceneObject> ref(&obj);
  // animate calls a copy of the step, so the start position sits behind a shared pointer that all
  // copies see. It is filled on the first step, after any delay, not when the tween is requested.
  auto from = std::make_shared<std::optional<Vec3>>();
  item.step = [ref, from, to](float e) {
    SceneObject* o = ref.get();
    if (!o) return;
    if (!*from) *from = o->transform().position();
    o->transform().setPosition(lerpUnclamped(**from, to, e));
  };
  return t.add(std::move(item));
}

int Tweens::colorTo(SceneObject& owner, Color from, Color to, float seconds, std::function<void(Color)> apply,
                    TweenOptions options) {
  Tweens& t = owner.world().system<Tweens>();
  Item item;
  item.owner.reset(&owner);
  item.duration = seconds;
  item.delay = options.delay;
  item.options = std::move(options);
  item.step = [from, to, apply](float e) {
    if (apply) apply(Color{lerpUnclamped(from.r, to.r, e), lerpUnclamped(from.g, to.g, e),
                           lerpUnclamped(from.b, to.b, e), lerpUnclamped(from.a, to.a, e)});
  };
  return t.add(std::move(item));
}

void Tweens::stop(SceneObject& obj) {
  Tweens* t = obj.world().findSystem<Tweens>();
  if (!t) return;
  for (auto& i : t->items_)
    if (i.owner.get() == &obj) i.stopped = true;
}

void Tweens::stop(int tween) {
  // A bare id does not name its world, so the current one is searched.
  Tweens* t = World::current().findSystem<Tweens>();
  if (!t) return;
  for (auto& i : t->items_)
    if (i.id == tween) i.stopped = true;
}

bool Tweens::running(SceneObject& obj) {
  Tweens* t = obj.world().findSystem<Tweens>();
  if (!t) return false;
  for (auto& i : t->items_)
    if (i.owner.get() == &obj && !i.stopped) return true;
  return false;
}

void Tweens::animate(float frameSeconds) {
  // Callbacks may start new tweens; those begin next frame.
  const std::size_t n = items_.size();
  for (std::size_t k = 0; k < n; ++k) {
    if (items_[k].stopped) continue;
    if (!items_[k].owner) {
      items_[k].stopped = true;
      continue;
    }
    float dt = items_[k].options.ignoreTimeScale ? Time::unscaledDeltaTime() : frameSeconds;
    // The frame that uses up the delay adds nothing to elapsed: a delay of 0.05 with frames of
    // 0.02 takes three frames, and the tween moves on the fourth.
    if (items_[k].delay > 0) {
      items_[k].delay -= dt;
      continue;
    }
    items_[k].elapsed += dt;
    // A duration of zero or less jumps straight to the end value in one step.
    float f = items_[k].duration > 0 ? clamp01(items_[k].elapsed / items_[k].duration) : 1.0f;
    // Copied because the step may add a tween and reallocate items_ while it is running.
    auto step = items_[k].step;
    step(applyEase(items_[k].options.ease, f));
    // A step that stops its own tween also suppresses its completion callbacks.
    if (f >= 1.0f && !items_[k].stopped) {
      items_[k].stopped = true;
      auto complete = items_[k].options.complete;
      std::string onComplete = items_[k].options.onComplete;
      SceneObject* target = items_[k].options.callbackTarget ? items_[k].options.callbackTarget : items_[k].owner.get();
      if (complete) complete();
      sendToObject(target, onComplete, {});
    }
  }
  std::erase_if(items_, [](const Item& i) { return i.stopped; });
}

Vec3 Tweens::pointOnPath(const std::vector<Vec3>& path, float fraction) {
  if (path.empty()) return {};
  if (path.size() == 1) return path[0];
  // Catmull-Rom through the points, with the end points doubled.
  const int sections = static_cast<int>(path.size()) - 1;
  float u = clamp01(fraction) * static_cast<float>(sections);
  // Five points make four sections: fraction 0.6 gives u = 2.4, so section 2 at t = 0.4. Fraction
  // 1 gives u = 4, held to section 3 at t = 1, which is the last point.
  int i = std::min(static_cast<int>(u), sections - 1);
  float t = u - static_cast<float>(i);
  auto at = [&](int k) { return path[static_cast<std::size_t>(clamp(k, 0, sections))]; };
  Vec3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
  float t2 = t * t, t3 = t2 * t;
  // The curve passes through the points: t = 0 leaves p1 and t = 1 leaves p2, while p0 and p3 only
  // shape the tangents.
  return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
          (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
         0.5f;
}

void Tweens::putOnPath(SceneObject& obj, const std::vector<Vec3>& path, float fraction) {
  obj.transform().setPosition(pointOnPath(path, fraction));
}

}  // namespace gs
