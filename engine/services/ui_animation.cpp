// Interface slides: items moving in from and out to the screen's edges.
#include "engine/services/ui_animation.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace gs {

// Slides interface elements by rewriting their RectTransform's animationOffset. moveIn and moveOut
// choose the edge and the end points from_ and to_, frameUpdate eases offscreen_ between them, and
// apply turns that fraction into an offset. The UIAnimation functions pass a move on to the items
// of an object tree. All items share g_autoAnimation and read it in onStart, so a screen must
// switch it off before its items start.
GS_REGISTER_COMPONENT(UIAnimationItem)

namespace {
bool g_autoAnimation = true;

// Offset that takes an element just past a screen edge, in its canvas units.
Vec2 offscreenOffset(const RectTransform& rt, ScreenEdge edge) {
  ScreenRect r = rt.screenRect();
  RectTransform::Frame f = rt.frame();
  // A zero scale is replaced by 1, as both are divisors below.
  float sx = f.scale.x != 0 ? f.scale.x : 1, sy = f.scale.y != 0 ? f.scale.y : 1;
  // The resting rectangle, without any slide applied.
  float restX = r.x - rt.animationOffset.x * sx, restY = r.y - rt.animationOffset.y * sy;
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  switch (edge) {
    // With restX 100, width 200 and scale 2 this is -(100 + 200) / 2 = -150 canvas units, which
    // puts the right side exactly on the screen's left edge.
    case ScreenEdge::Left: return {-(restX + r.width) / sx, 0};
    case ScreenEdge::Right: return {(w - restX) / sx, 0};
    case ScreenEdge::Top: return {0, (h - restY) / sy};
    case ScreenEdge::Bottom: return {0, -(restY + r.height) / sy};
  }
  return {0, 0};
}

template <class Fn>
void forItems(SceneObject& o, MoveMode mode, const Fn& fn) {
  if (mode != MoveMode::Children)
    if (auto* item = o.getComponent<UIAnimationItem>()) fn(*item);
  if (mode == MoveMode::Self) return;
  // Children go on the stack in reverse so that they come off in their own order, each parent
  // before its descendants.
  std::vector<Transform*> stack(o.transform().children().rbegin(), o.transform().children().rend());
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    if (auto* item = t->gameObject().getComponent<UIAnimationItem>()) fn(*item);
    for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
  }
}
}  // namespace

void UIAnimationItem::describe(Describe<UIAnimationItem>& d) {
  d.field("moveInFrom", &UIAnimationItem::moveInFrom)
      .field("moveOutTo", &UIAnimationItem::moveOutTo)
      .field("duration", &UIAnimationItem::duration)
      .field("delay", &UIAnimationItem::delay)
      .field("ease", &UIAnimationItem::ease)
      .field("deactivateWhenOut", &UIAnimationItem::deactivateWhenOut)
      .op("MoveIn", &UIAnimationItem::moveIn)
      .op("MoveOut", &UIAnimationItem::moveOut);
}

void UIAnimationItem::onStart() {
  // An item that code has already moved is no longer Idle and keeps that move.
  if (g_autoAnimation && state_ == State::Idle) moveIn();
}

void UIAnimationItem::moveIn() {
  if (!gameObject().activeSelf()) gameObject().setActive(true);
  // From where it is now (mid-way out, or off screen at the start).
  from_ = state_ == State::Idle || state_ == State::Out ? 1.0f : offscreen_;
  // A slide out caught at 0.4 turns back from 0.4 rather than 1, and still takes the full
  // duration.
  to_ = 0;
  edge_ = moveInFrom;
  elapsed_ = 0;
  state_ = State::MovingIn;
  // Placed at once; otherwise an item about to slide in could appear at rest until the next
  // frameUpdate.
  offscreen_ = from_;
  apply();
}

void UIAnimationItem::moveOut() {
  // Starting again from Out would only replay the wait. During a slide out, a new call restarts
  // the clock from the current fraction.
  if (state_ == State::Out) return;
  from_ = offscreen_;
  to_ = 1;
  edge_ = moveOutTo;
  elapsed_ = 0;
  state_ = State::MovingOut;
}

void UIAnimationItem::apply() {
  RectTransform* rt = gameObject().getComponent<RectTransform>();
  if (!rt) return;
  rt->animationOffset = {0, 0};
  // Measured on each call, so a slide follows a change of screen size. A distance of -150 at
  // fraction 0.4 gives an offset of -60.
  Vec2 off = offscreenOffset(*rt, edge_);
  rt->animationOffset = off * offscreen_;
}

void UIAnimationItem::frameUpdate() {
  if (state_ != State::MovingIn && state_ != State::MovingOut) return;
  // Real time: menus slide while the game is paused.
  elapsed_ += world().time().unscaledDeltaTime;
  // With delay 0.2 and duration 0.4, 0.3 s elapsed gives 0.25. During the delay the clamp holds t
  // at 0, so the item waits at from_.
  float t = duration > 0 ? clamp01((elapsed_ - delay) / duration) : 1.0f;
  offscreen_ = from_ + (to_ - from_) * applyEase(ease, t);
  apply();
  if (t < 1.0f) return;
  if (state_ == State::MovingIn) {
    state_ = State::In;
  } else {
    state_ = State::Out;
    // state_ is already Out here, so a later moveIn reactivates the object and starts from 1.
    if (deactivateWhenOut) gameObject().setActive(false);
  }
}

namespace UIAnimation {

void moveIn(SceneObject& object, MoveMode mode) {
  // Needed for Children mode too: items activate just their own objects and would stay hidden
  // below an inactive parent.
  if (!object.activeSelf()) object.setActive(true);
  forItems(object, mode, [](UIAnimationItem& i) { i.moveIn(); });
}

void moveOut(SceneObject& object, MoveMode mode) {
  forItems(object, mode, [](UIAnimationItem& i) { i.moveOut(); });
}

void setAutoAnimation(bool on) { g_autoAnimation = on; }
bool autoAnimation() { return g_autoAnimation; }

void setCanvasInput(SceneObject& object, bool enabled) {
  // Stops at the nearest canvas, leaving those further up alone; with none found, nothing changes.
  for (Transform* t = &object.transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject().getComponent<Canvas>()) {
      c->inputEnabled = enabled;
      return;
    }
}

}  // namespace UIAnimation
}  // namespace gs
