// TouchControls: draws the touch-controls kit over the game every frame,
// where the input layer says each control sits and whether it is held: the
// moving stick (base ring and a knob that follows the finger, the keys or the
// bot), the look pad (faint corner marks, brighter while dragged) and
// every on-screen button as a round, semi-transparent button with an icon
// and a short label, lit while pressed. It only draws: it never takes the
// pointer, so every touch still reaches the kit.
//
// They are drawn for a touch player only (Input::touchPlay: a finger has
// touched the screen since the last key, mouse or gamepad use), or always
// where "always" says so (the touch settings show the controls they
// adjust). Never while an element of the interface that takes touches
// covers the whole screen (an end screen's panel): it takes every touch, so
// the controls under it could not be used.
//
// Scene data (on an object with a RectTransform, under a canvas):
//   {"type": "TouchControls", "idleOpacity": 0.45, "pressedOpacity": 0.9,
//    "padOpacity": 0.12, "always": false,
//    "controls": [{"control": "fire", "label": "FIRE", "icon": "fire",
//                  "color": [1, 0.3, 0.2, 1], "size": 1},
//                 {"control": "Touchpad", "hidden": true}, ...]}
// Buttons of the kit without a style (or with neither label nor icon) show
// their name as label. Icons: those of touch_icons.h ("fire", "aim",
// "reload", "jump", "crouch", "change", "grenade", "flashlight", "health"),
// drawn by the game, no image files; an unknown icon is a load error.
//
// Depends on engine/ui (Graphic), engine/input (Input's stick and control
// views, the mapping) and engine/render (screen batch, font, textures).
#pragma once

#include <string>
#include <vector>

#include "engine/core/record_fields.h"
#include "engine/ui/graphic.h"

namespace gs {

struct TouchControlStyle {
  std::string control;       // the kit's name: "Joystick", "Touchpad", "fire" ...
  std::string label;         // short text under the icon; "" for none
  std::string icon;          // an icon of touch_icons.h; "" for none
  Color color{1, 1, 1, 1};   // accent of the ring and the pressed light
  float size = 1.0f;         // share of the control's area the button fills [Limit: 0.2..1]
  bool hidden = false;       // not drawn (the control still works)

  static void describe(DescribeRecord<TouchControlStyle>& d);
};

template <>
struct FieldCodec<TouchControlStyle> : RecordCodec<TouchControlStyle> {};

class TouchControls final : public Graphic {
  GS_COMPONENT(TouchControls, Graphic)

 public:
  static void describe(Describe<TouchControls>& d);
  TouchControls() { raycastTarget = false; }

  std::vector<TouchControlStyle> controls;
  float idleOpacity = 0.45f;     // buttons and stick at rest [Limit: 0..1]
  float pressedOpacity = 0.9f;   // while held [Limit: 0..1]
  float padOpacity = 0.12f;      // the look pad's corner marks [Limit: 0..1]
  bool always = false;           // drawn for every player, not for touch players only

  // Whether they are drawn this frame (see the file comment).
  bool shownNow() const;

  // The style drawn for a control: its entry in `controls`, else its name as label.
  TouchControlStyle styleFor(const std::string& control) const;

  void onStart() override;
  void populate(ScreenBatch& batch, const ScreenRect& rect) const override;
  bool hit(Vec2) const override { return false; }
};

}  // namespace gs
