// MenuFocus: the menus played with a keyboard or a gamepad. A focus moves
// over the buttons, toggles and sliders the screen shows and a touch could
// reach (hidden ones, ones off screen or under a dialog are passed over),
// and a frame drawn round the focused one shows where it is:
//   arrows / d-pad      move to the nearest control that way
//   Tab (Shift+Tab)     the next (previous) control, in reading order
//   Enter / A           press the focused button, flip the focused toggle
//   left / right        on a focused slider, move its value a twentieth
// Controls inside a scrolling list count even while scrolled out of view;
// focusing one scrolls it into view. The first move from no focus picks
// the control nearest the top left.
//
// The keys are virtual buttons of the input mapping: "MenuUp", "MenuDown",
// "MenuLeft", "MenuRight", "MenuNext", "MenuPress".
//
// Scene data (on any object of the menu scene):
//   {"type": "MenuFocus", "frameColor": [1, 0.82, 0.35, 1], "frameWidth": 3}
//
// Depends on: core, ui (selectables, rectangles, hit tests, scrolling
// lists), input, render (screen batch).
#pragma once

#include "engine/core/description.h"
#include "engine/core/math.h"

namespace gs {

class Selectable;

class MenuFocus : public Component {
  GS_COMPONENT(MenuFocus, Component)

 public:
  static void describe(Describe<MenuFocus>& d);

  Color frameColor{1.0f, 0.82f, 0.35f, 1.0f};
  float frameWidth = 3.0f;  // canvas units [Limit: > 0]

  enum class Move { Up, Down, Left, Right, Next, Previous };

  Selectable* focused() const;
  // Moves the focus as the key would; false when nothing can take it.
  bool move(Move direction);
  // Presses (or flips) the focused control; false without one.
  bool press();
  void focus(Selectable* control);

  void frameUpdate() override;
  void drawInterface() override;

 private:
  Ref<Selectable> focused_;
};

}  // namespace gs
