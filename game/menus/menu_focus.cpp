// MenuFocus: keyboard and gamepad focus over the menu's controls.
#include "game/menus/menu_focus.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"

namespace gs {

// Keeps one control focused and moves that focus by key or gamepad. Each frame frameUpdate drops a
// focus that can no longer be reached, then turns the menu actions into move, slider changes or
// press; drawInterface draws the frame around the result. move rebuilds the list of reachable
// controls on every call, so panels that open or close need not register anything. Positions are
// screen pixels with y growing upwards.
GS_REGISTER_COMPONENT(MenuFocus)

namespace {

constexpr float kSliderSteps = 20.0f;  // a slider's range in key presses
constexpr float kRowTolerance = 8.0f;  // pixels within which two controls share a row

// The walk starts at the object itself, so a control counts as under itself when its own graphic
// is hit.
bool under(const SceneObject& o, const SceneObject& ancestor) {
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (&t->gameObject() == &ancestor) return true;
  return false;
}

ScrollRect* enclosingList(const SceneObject& o) {
  for (const Transform* t = o.transform().parent(); t; t = t->parent())
    if (auto* list = t->gameObject().getComponent<ScrollRect>(); list && list->isActiveAndEnabled()) return list;
  return nullptr;
}

Vec2 centreOf(const ScreenRect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

bool onScreen(Vec2 p) {
  return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(Screen::width()) && p.y <= static_cast<float>(Screen::height());
}

// Whether a touch could reach the control: it shows, takes presses and is
// the top-most thing at its middle (or, in a scrolling list, the list is).
bool reachable(UiSystem& ui, const Selectable& s) {
  if (!s.isActiveAndEnabled() || !s.interactable()) return false;
  const RectTransform* rt = s.gameObject().getComponent<RectTransform>();
  if (!rt) return false;
  const Vec2 c = centreOf(rt->screenRect());
  // Only the horizontal position is checked for a list's control: a row scrolled out above or
  // below still counts, because focus() scrolls it into view. The hit test uses the list's middle,
  // so a dialog covering that makes its rows unreachable.
  if (ScrollRect* list = enclosingList(s.gameObject())) {
    const RectTransform* view = list->gameObject().getComponent<RectTransform>();
    if (!view) return false;
    const ScreenRect v = view->screenRect();
    const Vec2 vc = centreOf(v);
    if (c.x < v.x || c.x > v.x + v.width || !onScreen(vc)) return false;
    Graphic* top = ui.raycast(vc);
    return top && under(top->gameObject(), list->gameObject());
  }
  if (!onScreen(c)) return false;
  Graphic* top = ui.raycast(c);
  return top && under(top->gameObject(), s.gameObject());
}

std::vector<Selectable*> reachableControls(World& world) {
  std::vector<Selectable*> out;
  UiSystem* ui = world.findSystem<UiSystem>();
  if (!ui) return out;
  // Layouts are arranged first, since the tests below read screen rectangles.
  ui->arrangeLayouts();
  for (Selectable* s : world.findObjectsOfType<Selectable>())
    if (reachable(*ui, *s)) out.push_back(s);
  return out;
}

Vec2 centreOf(const Selectable& s) {
  const RectTransform* rt = s.gameObject().getComponent<RectTransform>();
  return rt ? centreOf(rt->screenRect()) : Vec2{0, 0};
}

// Top to bottom, then left to right, as a page is read.
void readingOrder(std::vector<Selectable*>& controls) {
  std::stable_sort(controls.begin(), controls.end(), [](const Selectable* a, const Selectable* b) {
    Vec2 ca = centreOf(*a), cb = centreOf(*b);
    // Middles at y 500 and 495 share a row and are ordered by x; at 500 and 480 the higher one
    // comes first.
    if (std::fabs(ca.y - cb.y) > kRowTolerance) return ca.y > cb.y;
    return ca.x < cb.x;
  });
}

// Brings a control inside a scrolling list into the list's view.
void scrollIntoView(Selectable& s) {
  ScrollRect* list = enclosingList(s.gameObject());
  const RectTransform* rt = s.gameObject().getComponent<RectTransform>();
  RectTransform* content = list ? list->content.get() : nullptr;
  const RectTransform* view = list ? list->gameObject().getComponent<RectTransform>() : nullptr;
  if (!content || !rt || !view) return;
  const ScreenRect r = rt->screenRect(), v = view->screenRect();
  // Converts screen pixels to the content's own units: at scale 1.5, a row 30 pixels above the
  // view moves the content by 20. A scale of zero could not be divided by.
  const float scale = content->frame().scale.y;
  if (scale <= 0) return;
  // The content's y grows as the list scrolls down.
  if (r.y + r.height > v.y + v.height) content->anchoredPosition.y -= (r.y + r.height - v.y - v.height) / scale;
  else if (r.y < v.y) content->anchoredPosition.y += (v.y - r.y) / scale;
  list->clampContent();
}

}  // namespace

void MenuFocus::describe(Describe<MenuFocus>& d) {
  d.field("frameColor", &MenuFocus::frameColor).field("frameWidth", &MenuFocus::frameWidth);
}

Selectable* MenuFocus::focused() const { return focused_.get(); }

void MenuFocus::focus(Selectable* control) {
  focused_.reset(control);
  if (control) scrollIntoView(*control);
}

bool MenuFocus::move(Move direction) {
  std::vector<Selectable*> controls = reachableControls(world());
  if (controls.empty()) {
    focus(nullptr);
    return false;
  }
  readingOrder(controls);
  Selectable* current = focused();
  auto at = std::find(controls.begin(), controls.end(), current);
  // Reached when nothing is focused, or when the focused control is no longer among the reachable
  // ones; the direction is then ignored.
  if (at == controls.end()) {
    // Where a page starts: the control nearest the top-left corner.
    const float top = static_cast<float>(Screen::height());
    focus(*std::min_element(controls.begin(), controls.end(), [top](const Selectable* a, const Selectable* b) {
      const Vec2 ca = centreOf(*a), cb = centreOf(*b);
      // Adds the distance from the left edge to that from the top: on a screen 1080 high, (100,
      // 1000) scores 180 and beats (400, 1040) with 440.
      return ca.x + (top - ca.y) < cb.x + (top - cb.y);
    }));
    return true;
  }
  if (direction == Move::Next || direction == Move::Previous) {
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(controls.size());
    std::ptrdiff_t i = (at - controls.begin()) + (direction == Move::Next ? 1 : -1);
    // The double remainder wraps both ways, as C++ keeps the sign: with five controls, Previous
    // from 0 gives -1, then 4.
    focus(controls[static_cast<std::size_t>((i % n + n) % n)]);
    return true;
  }
  const Vec2 from = centreOf(*current);
  const Vec2 way = direction == Move::Up ? Vec2{0, 1} : direction == Move::Down ? Vec2{0, -1}
                 : direction == Move::Left ? Vec2{-1, 0} : Vec2{1, 0};
  Selectable* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Selectable* c : controls) {
    if (c == current) continue;
    const Vec2 d = centreOf(*c) - from;
    const float along = d.x * way.x + d.y * way.y;
    // Drops controls behind, level with or no more than a pixel ahead of the current one, so
    // neighbours in the same row are not candidates for Up or Down.
    if (along <= 1.0f) continue;
    // Going right, a control 100 ahead scores 100, while one 60 ahead and 50 to the side scores 60
    // + 100 = 160 and loses.
    const float across = std::fabs(d.x * way.y - d.y * way.x);
    // Straight ahead wins over nearer but far to one side.
    const float score = along + 2.0f * across;
    if (score < bestScore) {
      bestScore = score;
      best = c;
    }
  }
  // At the edge the focus stays where it is; only Next and Previous wrap round.
  if (!best) return false;
  focus(best);
  return true;
}

bool MenuFocus::press() {
  Selectable* s = focused();
  if (!s) return false;
  if (auto* b = dynamic_cast<Button*>(s)) b->press();
  else if (auto* t = dynamic_cast<Toggle*>(s)) t->setIsOn(!t->isOn());
  // True means that something had the focus, even a slider, on which a press has no effect.
  return true;
}

void MenuFocus::frameUpdate() {
  UiSystem* ui = world().findSystem<UiSystem>();
  // A control that went away (its panel slid off, a dialog covers it) loses the focus.
  if (Selectable* s = focused(); s && (!ui || !reachable(*ui, *s))) focus(nullptr);

  Input& input = Input::current();
  auto pressed = [&](const char* name) { return input.button(name, ActionEvent::Down); };
  // Looked up once, before any move, so Left and Right in this frame act on the control focused at
  // its start. On a slider they change the value, and Up, Down or Next leave it.
  auto* slider = dynamic_cast<Slider*>(focused());
  // A range of 0 to 1 gives steps of 0.05.
  const float step = slider ? (slider->maxValue - slider->minValue) / kSliderSteps : 0.0f;
  if (pressed("MenuUp")) move(Move::Up);
  if (pressed("MenuDown")) move(Move::Down);
  if (pressed("MenuLeft")) slider ? slider->setValue(slider->value() - step) : (void)move(Move::Left);
  if (pressed("MenuRight")) slider ? slider->setValue(slider->value() + step) : (void)move(Move::Right);
  if (pressed("MenuNext")) {
    const bool back = input.key("Left Shift", ActionEvent::Press) || input.key("Right Shift", ActionEvent::Press);
    move(back ? Move::Previous : Move::Next);
  }
  if (pressed("MenuPress")) press();
}

void MenuFocus::drawInterface() {
  Selectable* s = focused();
  UiSystem* ui = world().findSystem<UiSystem>();
  ScreenBatch* batch = ui ? ui->drawingBatch() : nullptr;
  const RectTransform* rt = s ? s->gameObject().getComponent<RectTransform>() : nullptr;
  if (!batch || !rt) return;
  const Canvas* canvas = rt->canvas();
  // The width follows the canvas scale but stays at least one pixel, so the frame does not vanish
  // on a small screen.
  const float w = std::max(1.0f, frameWidth * (canvas ? canvas->scaleFactor() : 1.0f));
  const ScreenRect r = rt->screenRect();
  // A slow pulse, so the frame reads as the focus and not as part of the button.
  Color c = frameColor;
  // The alpha factor swings between 0.70 and 1.00 about every 1.26 seconds, on unscaled time so
  // that a paused game still pulses.
  c.a *= 0.85f + 0.15f * std::sin(static_cast<float>(world().time().unscaledTime) * 5.0f);
  // With w at 3, the frame's outer edge lies 6 pixels outside the control and its inner edge 3,
  // leaving a gap.
  const float x0 = r.x - 2 * w, y0 = r.y - 2 * w, x1 = r.x + r.width + 2 * w, y1 = r.y + r.height + 2 * w;
  batch->addRect({x0, y0, x1 - x0, w}, c);
  batch->addRect({x0, y1 - w, x1 - x0, w}, c);
  // The side bars stop short of the top and bottom ones, as overlapping corners would look denser
  // when the colour is translucent.
  batch->addRect({x0, y0 + w, w, y1 - y0 - 2 * w}, c);
  batch->addRect({x1 - w, y0 + w, w, y1 - y0 - 2 * w}, c);
}

}  // namespace gs
