// The interface system: hit testing, pointer event routing and drawing.
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace gs {

namespace {

// Turns pointer events into calls on components, and the canvases into one batch of drawing. Hit
// testing and drawing walk a canvas's objects in the same order, so the last graphic found under a
// point is the one painted on top. A press is recorded by pointer id in presses_, and later moves
// and the release use that record instead of looking for a new receiver. Layouts are arranged
// before a press is tested and before drawing; the other events test against the rectangles of the
// last arrangement.
constexpr float kDragThreshold = 10.0f;  // pixels a pointer moves before a press becomes a drag

// Clip rectangles of the scroll areas being walked. Each entry is already cut down by the ones
// beneath it, so testing the top one is enough; an empty stack clips nothing.
struct Clipper {
  std::vector<ScreenRect> stack;
  bool inside(Vec2 p) const { return stack.empty() || stack.back().contains(p); }
};

// Element subtrees are walked in drawing order; nested canvases are skipped
// (they are drawn and hit on their own).
void collectHits(SceneObject& o, bool isRoot, Vec2 p, Clipper& clip, Graphic*& topmost) {
  // isRoot exempts the starting object, which carries a Canvas itself and would otherwise end the
  // walk at once.
  if (!o.activeInHierarchy() || (!isRoot && o.getComponent<Canvas>())) return;
  for (const auto& c : o.components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled() && g->raycastTarget && clip.inside(p) && g->hit(p))
      topmost = g;
  ScrollRect* scroll = o.getComponent<ScrollRect>();
  RectTransform* rt = o.getComponent<RectTransform>();
  bool clips = scroll && scroll->isActiveAndEnabled() && rt;
  // The object's own graphics were tested before this push, so a scroll area clips its children
  // but not itself. An outer area spanning x 0 to 100 and an inner one spanning 50 to 150 leave 50
  // to 100 for the inner children.
  if (clips) clip.stack.push_back(clip.stack.empty() ? rt->screenRect() : clip.stack.back().intersect(rt->screenRect()));
  for (Transform* child : o.transform().children()) collectHits(child->gameObject(), false, p, clip, topmost);
  if (clips) clip.stack.pop_back();
}

void drawTree(SceneObject& o, bool isRoot, ScreenBatch& batch) {
  if (!o.activeInHierarchy() || (!isRoot && o.getComponent<Canvas>())) return;
  RectTransform* rt = o.getComponent<RectTransform>();
  for (const auto& c : o.components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled() && rt) g->populate(batch, rt->screenRect());
  ScrollRect* scroll = o.getComponent<ScrollRect>();
  bool clips = scroll && scroll->isActiveAndEnabled() && rt;
  if (clips) batch.pushClip(rt->screenRect());
  for (Transform* child : o.transform().children()) drawTree(child->gameObject(), false, batch);
  if (clips) batch.popClip();
}

// Unlike the hit and drawing walks, this one does not stop at a nested canvas.
void arrangeTree(SceneObject& o) {
  if (!o.activeInHierarchy()) return;
  for (Transform* child : o.transform().children()) arrangeTree(child->gameObject());
  // Children first: a row that lays out its own parts has its height when
  // the list stacks it.
  if (auto* layout = o.getComponent<VerticalLayout>(); layout && layout->isActiveAndEnabled()) layout->arrange();
}

std::vector<PointerHandler*> handlersOn(SceneObject& o) {
  std::vector<PointerHandler*> out;
  for (const auto& c : o.components())
    if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->isActiveAndEnabled()) out.push_back(h);
  return out;
}

}  // namespace

void UiSystem::remove(Canvas& c) { std::erase(canvases_, &c); }

std::vector<Canvas*> UiSystem::sortedCanvases() const {
  std::vector<Canvas*> out = canvases_;
  // Canvases of equal order keep the order they were added in, so the later one draws on top and
  // is hit first.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

void UiSystem::arrangeLayouts() {
  for (Canvas* c : canvases_) arrangeTree(c->gameObject());
}

Graphic* UiSystem::raycast(Vec2 p) const {
  std::vector<Canvas*> order = sortedCanvases();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Canvas* c = *it;
    if (!c->inputEnabled || !c->isActiveAndEnabled()) continue;
    Clipper clip;
    Graphic* top = nullptr;
    collectHits(c->gameObject(), true, p, clip, top);
    if (top) return top;
  }
  return nullptr;
}

bool UiSystem::pointerDown(int pointerId, Vec2 p) {
  arrangeLayouts();
  // An id holds one press at most: a new down replaces the old record, whose handlers get no up.
  presses_.erase(pointerId);
  Graphic* hit = raycast(p);
  if (!hit) return false;
  // The press goes to the nearest object, from the hit one up, that handles
  // pointers; the drag to the nearest that follows drags.
  Press press;
  press.pressPosition = press.lastPosition = p;
  PointerEventData e{pointerId, p, {0, 0}, p, 0, false};
  // Both searches share one climb, which ends after the canvas object itself. For a button in a
  // scroll list, the button receives the press and the list further up takes the drag, unless the
  // button wants drags too.
  for (Transform* t = &hit->transform(); t; t = t->parent()) {
    SceneObject& o = t->gameObject();
    if (press.handlers.empty())
      for (const auto& c : o.components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->isActiveAndEnabled()) press.handlers.emplace_back(c.get());
    if (!press.dragHandler)
      for (const auto& c : o.components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && h->wantsDrag() && c->isActiveAndEnabled()) {
          press.dragHandler.reset(c.get());
          break;
        }
    if (o.getComponent<Canvas>()) break;
  }
  // The record is stored and the loop runs on a copy, because a handler may itself change presses_
  // while it is called.
  auto targets = press.handlers;
  presses_[pointerId] = press;
  for (auto& ref : targets)
    if (auto* h = dynamic_cast<PointerHandler*>(ref.get())) h->onPointerDown(e);
  return true;
}

bool UiSystem::pointerMove(int pointerId, Vec2 p) {
  auto it = presses_.find(pointerId);
  if (it == presses_.end()) return isOverInterface(p);
  Press& press = it->second;
  Vec2 delta = p - press.lastPosition;
  press.lastPosition = p;
  // Once set, dragging stays set until the release, even if the pointer returns. A move from (0,
  // 0) to (6, 8) is exactly 10 pixels and starts a drag; one to (6, 7), about 9.2, does not.
  if (!press.dragging && (p - press.pressPosition).magnitude() >= kDragThreshold) press.dragging = true;
  // A drag handler hears moves below the threshold too; press.dragging in the event tells it
  // whether the threshold was passed.
  if (press.dragging || press.dragHandler) {
    if (auto* h = dynamic_cast<PointerHandler*>(press.dragHandler.get())) {
      PointerEventData e{pointerId, p, delta, press.pressPosition, 0, press.dragging};
      h->onDrag(e);
    }
  }
  return true;
}

bool UiSystem::pointerUp(int pointerId, Vec2 p) {
  auto it = presses_.find(pointerId);
  if (it == presses_.end()) return isOverInterface(p);
  Press press = it->second;
  // Erased before the handlers run, so pointerCaptured is already false inside them and a new
  // press they start under this id is kept.
  presses_.erase(it);
  PointerEventData e{pointerId, p, p - press.lastPosition, press.pressPosition, 0, press.dragging};
  for (auto& ref : press.handlers)
    if (auto* h = dynamic_cast<PointerHandler*>(ref.get())) h->onPointerUp(e);
  // A click needs the release over the object pressed, and no drag that a
  // surrounding list took over.
  bool dragTaken = press.dragging && press.dragHandler &&
                   std::none_of(press.handlers.begin(), press.handlers.end(),
                                [&](const Ref<Component>& c) { return c.get() == press.dragHandler.get(); });
  // A button dragged 15 pixels along with its list gets no click; a component that took both the
  // press and the drag still can.
  if (dragTaken) return true;
  Graphic* hit = raycast(p);
  if (!hit) return true;
  for (auto& ref : press.handlers) {
    Component* owner = ref.get();
    if (!owner) continue;
    // A release over a child counts as well, such as the label on a button.
    if (hit->transform().isChildOf(owner->transform()) || &hit->gameObject() == &owner->gameObject())
      if (auto* h = dynamic_cast<PointerHandler*>(owner)) h->onPointerClick(e);
  }
  return true;
}

bool UiSystem::scroll(Vec2 p, float steps) {
  Graphic* hit = raycast(p);
  if (!hit) return false;
  PointerEventData e{-1, p, {0, 0}, p, steps, false};
  for (Transform* t = &hit->transform(); t; t = t->parent()) {
    for (PointerHandler* h : handlersOn(t->gameObject()))
      if (h->wantsDrag()) {
        // Scrolling goes to the nearest component that would take a drag. If there is none, the
        // event still counts as taken, because a graphic was hit.
        h->onScroll(e);
        return true;
      }
    if (t->gameObject().getComponent<Canvas>()) break;
  }
  return true;
}

bool UiSystem::pointerCaptured(int pointerId) const { return presses_.count(pointerId) != 0; }

void UiSystem::buildBatch(ScreenBatch& batch) {
  batch.clear();
  arrangeLayouts();
  for (Canvas* c : sortedCanvases())
    if (c->isActiveAndEnabled()) drawTree(c->gameObject(), true, batch);
  // Interface drawn by code goes over the canvases (the loading screen).
  drawing_ = &batch;
  // Painters are gathered first and called afterwards, so a hook that creates or destroys objects
  // does not disturb the walk over the world.
  std::vector<Ref<Component>> painters;
  world_.forEachObject([&](SceneObject& o) {
    if (!o.activeInHierarchy()) return;
    const auto& comps = o.components();
    for (std::size_t i = 0; i < comps.size(); ++i)
      if ((o.hooksOfComponent(i) & hook::kDrawInterface) && comps[i]->isActiveAndEnabled())
        painters.emplace_back(comps[i].get());
  });
  for (auto& p : painters)
    if (Component* c = p.get()) c->drawInterface();
  drawing_ = nullptr;
}

void UiSystem::draw() {
  RenderDevice* device = RenderDevice::current();
  if (!device) return;
  buildBatch(batch_);
  device->renderScreen(batch_);
}

}  // namespace gs
