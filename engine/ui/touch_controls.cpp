// TouchControls: the kit's sticks, pads and buttons drawn from the input
// layer's views each frame.
#include "engine/ui/touch_controls.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/input/input_map.h"
#include "engine/render/font.h"
#include "engine/render/screen.h"
#include "engine/render/text_layout.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/touch_icons.h"
#include "engine/ui/ui_system.h"

namespace gs {

GS_REGISTER_COMPONENT(TouchControls)

namespace {

constexpr float kKnobShare = 0.45f;       // knob radius, share of the stick's travel
constexpr float kPressedShrink = 0.94f;   // a held button sinks to this share of its size
constexpr float kIconShare = 0.46f;       // icon size, share of the button's diameter (with a label)
constexpr float kLabelShare = 0.15f;      // label height, share of the button's diameter
constexpr float kMinLabelPixels = 10.0f;  // labels never get smaller than this
constexpr float kStickLabelShare = 0.16f; // stick label height, share of the stick's travel
constexpr float kPadMarkShare = 0.06f;    // corner mark length, share of the pad's shorter side
constexpr float kPadInset = 10.0f;        // pixels between the pad's edge and its marks
constexpr float kMarkBoost = 1.5f;        // icons and labels this much more opaque than their button [>= 1]

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

struct Label {
  std::string text;
  ScreenRect box;
  float fontSize;
  Color color;
};

// Everything one frame of the controls needs, so the shapes go out in one
// run of the atlas and the labels in one run of the font.
struct Painter {
  ScreenBatch& batch;
  Color tint;
  std::vector<Label> labels;

  void picture(TouchPicture p, Vec2 centre, float radius, Color c) {
    batch.addRect({centre.x - radius, centre.y - radius, radius * 2, radius * 2}, times(c, tint), touchPictureAtlas(),
                  touchPictureUv(p));
  }
  void fill(const ScreenRect& r, Color c) { batch.addRect(r, times(c, tint), touchPictureAtlas(), touchWhiteUv()); }
  void label(std::string text, Vec2 centre, float width, float fontSize, Color c) {
    if (text.empty()) return;
    labels.push_back({std::move(text), {centre.x - width * 0.5f, centre.y - fontSize * 0.7f, width, fontSize * 1.4f},
                      fontSize, times(c, tint)});
  }
  void drawLabels() {
    auto font = Font::bold();
    if (!font) return;
    for (const Label& l : labels) {
      TextLayoutOptions o;
      o.fontSize = l.fontSize;
      o.alignment = TextAnchor::MiddleCenter;
      o.wrap = false;
      o.richText = false;
      o.forceBold = true;
      TextLayout layout = layoutText(l.text, {l.box.width, l.box.height}, o);
      // A dark rim keeps the label readable over a bright muzzle flash.
      float rim = std::max(1.0f, l.fontSize * 0.07f);
      Color dark{0, 0, 0, l.color.a * 0.7f};
      for (auto [offset, colour] : {std::pair{Vec2{rim, -rim}, dark}, std::pair{Vec2{0, 0}, l.color}})
        for (const PlacedGlyph& g : layout.glyphs)
          batch.addRect({l.box.x + g.x0 + offset.x, l.box.y + g.y0 + offset.y, g.x1 - g.x0, g.y1 - g.y0}, colour,
                        font->atlas(), {g.u0, g.v0, g.u1 - g.u0, g.v1 - g.v0});
    }
  }
};

// Whether an element under `o` takes touches all over the screen. Whatever
// its canvas's order, the interface claims the touches on it, so none would
// reach the controls.
bool takesTheWholeScreen(const SceneObject& o, bool isCanvasRoot) {
  if (!o.activeInHierarchy() || (!isCanvasRoot && o.getComponent<Canvas>())) return false;
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  for (const auto& c : o.components()) {
    auto* g = dynamic_cast<const Graphic*>(c.get());
    if (!g || !g->raycastTarget || !g->isActiveAndEnabled() || !g->rectTransform()) continue;
    ScreenRect r = g->rectTransform()->screenRect();
    if (r.x <= 0.5f && r.y <= 0.5f && r.x + r.width >= w - 0.5f && r.y + r.height >= h - 0.5f) return true;
  }
  for (const Transform* child : o.transform().children())
    if (takesTheWholeScreen(child->gameObject(), false)) return true;
  return false;
}

std::string upperCase(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

void TouchControlStyle::describe(DescribeRecord<TouchControlStyle>& d) {
  using S = TouchControlStyle;
  d.called("a touch control style")
      .field("control", &S::control)
      .field("label", &S::label)
      .field("icon", &S::icon)
      .field("color", &S::color)
      .field("size", &S::size)
      .field("hidden", &S::hidden)
      .check([](const S& v) -> std::string {
        if (v.control.empty()) return "a touch control style needs the \"control\" it styles";
        TouchPicture picture;
        if (!v.icon.empty() && !touchIconByName(v.icon, picture))
          return "unknown icon \"" + v.icon + "\" for \"" + v.control + "\" (known: " + touchIconNames() + ")";
        if (!(v.size >= 0.2f && v.size <= 1.0f))
          return "the size of \"" + v.control + "\" must be between 0.2 and 1, got " + std::to_string(v.size);
        return "";
      });
}

void TouchControls::describe(Describe<TouchControls>& d) {
  d.field("controls", &TouchControls::controls)
      .field("idleOpacity", &TouchControls::idleOpacity, Range{0, 1})
      .field("pressedOpacity", &TouchControls::pressedOpacity, Range{0, 1})
      .field("padOpacity", &TouchControls::padOpacity, Range{0, 1})
      .field("always", &TouchControls::always);
}

TouchControlStyle TouchControls::styleFor(const std::string& control) const {
  for (const TouchControlStyle& s : controls)
    if (s.control == control) return s;
  TouchControlStyle fallback;
  fallback.control = control;
  return fallback;
}

void TouchControls::onStart() {
  const InputMap& map = Input::current().map();
  for (const TouchControlStyle& s : controls)
    if (map.stickIndex(s.control) < 0 && map.padIndex(s.control) < 0 && map.buttonIndex(s.control) < 0)
      logs("UI: the touch controls style \"", s.control, "\" names no control of the kit; nothing is drawn for it");
}

bool TouchControls::shownNow() const {
  if (!always && !Input::current().touchPlay()) return false;
  const UiSystem* ui = world().findSystem<UiSystem>();
  if (!ui) return true;
  for (Canvas* c : ui->sortedCanvases())
    if (c->inputEnabled && c->isActiveAndEnabled() && takesTheWholeScreen(c->gameObject(), true)) return false;
  return true;
}

void TouchControls::populate(ScreenBatch& batch, const ScreenRect&) const {
  if (!shownNow()) return;
  Input& input = Input::current();
  const InputMap& map = input.map();
  Painter paint{batch, drawColor(), {}};
  const float idle = clamp01(idleOpacity), held = clamp01(pressedOpacity), pad = clamp01(padOpacity);

  // The look pads, lowest: faint corner marks where the pad meets the rest
  // of the screen (corners on the screen's own corners say nothing), a
  // little brighter while a finger drags.
  const float screenW = static_cast<float>(Screen::width()), screenH = static_cast<float>(Screen::height());
  for (const PadControl& p : map.pads) {
    TouchControlStyle style = styleFor(p.name);
    if (style.hidden) continue;
    ControlView v = input.controlView(p.name);
    float w = v.max.x - v.min.x, h = v.max.y - v.min.y;
    if (w <= 0 || h <= 0) continue;
    Color c = withAlpha(style.color, v.pressed ? std::min(1.0f, pad * 1.8f) : pad);
    float mark = std::max(12.0f, std::min(w, h) * kPadMarkShare), thick = 2.0f;
    auto onEdge = [](float at, float edge) { return std::fabs(at - edge) < 1.0f; };
    for (auto [x, y, dx, dy] : {std::array<float, 4>{v.min.x, v.min.y, 1, 1}, {v.max.x, v.min.y, -1, 1},
                                {v.min.x, v.max.y, 1, -1}, {v.max.x, v.max.y, -1, -1}}) {
      bool screenCorner = (onEdge(x, 0) || onEdge(x, screenW)) && (onEdge(y, 0) || onEdge(y, screenH));
      if (screenCorner) continue;
      float cx = x + dx * kPadInset, cy = y + dy * kPadInset;
      paint.fill({dx > 0 ? cx : cx - mark, dy > 0 ? cy : cy - thick, mark, thick}, c);
      paint.fill({dx > 0 ? cx : cx - thick, dy > 0 ? cy : cy - mark, thick, mark}, c);
    }
    float labelSize = std::max(kMinLabelPixels, mark * 0.5f);
    paint.label(style.label, {(v.min.x + v.max.x) * 0.5f, v.min.y + kPadInset + labelSize}, w, labelSize, c);
  }

  // The sticks: a dark base with a ring, and the knob where the stick points.
  for (const StickControl& s : map.sticks) {
    TouchControlStyle style = styleFor(s.name);
    if (style.hidden) continue;
    StickView v = input.stickView(s.name);
    if (v.radius <= 0) continue;
    float op = v.pressed ? held : idle;
    paint.picture(TouchPicture::Disc, v.centre, v.radius, {0.03f, 0.03f, 0.03f, 0.35f * op});
    paint.picture(TouchPicture::Ring, v.centre, v.radius, withAlpha(style.color, op));
    Vec2 knob = v.centre + v.knob;
    float knobRadius = v.radius * kKnobShare;
    Color knobColour = v.pressed ? withAlpha(lerp(Color::white(), style.color, 0.5f), held * 0.85f)
                                 : withAlpha(Color::white(), idle * 0.7f);
    paint.picture(TouchPicture::Disc, knob, knobRadius, knobColour);
    paint.picture(TouchPicture::Ring, knob, knobRadius, withAlpha(style.color, op));
    float labelSize = std::max(kMinLabelPixels, v.radius * kStickLabelShare);
    paint.label(style.label, {v.centre.x, v.centre.y - v.radius - labelSize}, v.radius * 2, labelSize,
                withAlpha(Color::white(), std::min(1.0f, op * kMarkBoost)));
  }

  // The buttons: round, dark, ringed in their accent, lit and sunk while held.
  for (const ButtonControl& b : map.buttons) {
    if (!b.onScreen) continue;
    TouchControlStyle style = styleFor(b.name);
    if (style.hidden) continue;
    if (style.label.empty() && style.icon.empty()) style.label = upperCase(b.name);
    ControlView v = input.controlView(b.name);
    float diameter = std::min(v.max.x - v.min.x, v.max.y - v.min.y) * style.size;
    if (diameter <= 0) continue;
    if (v.pressed) diameter *= kPressedShrink;
    Vec2 centre = (v.min + v.max) * 0.5f;
    float radius = diameter * 0.5f, op = v.pressed ? held : idle;
    // The dark body and the brighter icon keep an idle button readable over
    // a wall lit by the flashlight.
    float symbol = std::min(1.0f, op * kMarkBoost);
    Color body = v.pressed ? Color{style.color.r * 0.55f, style.color.g * 0.55f, style.color.b * 0.55f, 0.75f * op}
                           : Color{0.03f, 0.03f, 0.03f, 0.8f * op};
    paint.picture(TouchPicture::Disc, centre, radius, body);
    paint.picture(TouchPicture::Ring, centre, radius, withAlpha(style.color, op));
    TouchPicture icon;
    bool hasIcon = touchIconByName(style.icon, icon);
    float fontSize = std::max(kMinLabelPixels, diameter * kLabelShare);
    if (hasIcon) {
      bool withLabel = !style.label.empty();
      float iconRadius = diameter * (withLabel ? kIconShare : 0.56f) * 0.5f;
      Vec2 at = withLabel ? Vec2{centre.x, centre.y + diameter * 0.1f} : centre;
      paint.picture(icon, at, iconRadius, withAlpha(Color::white(), symbol));
      paint.label(style.label, {centre.x, centre.y - diameter * 0.27f}, diameter, fontSize * 0.9f,
                  withAlpha(Color::white(), symbol));
    } else {
      paint.label(style.label, centre, diameter, fontSize, withAlpha(Color::white(), symbol));
    }
  }

  paint.drawLabels();
}

}  // namespace gs
