// The interface animation service: items slide in from a screen edge and
// out to one, panel by panel, in unscaled time (menus animate while the game
// is paused). Items animate automatically when they first appear unless a
// screen switches the automatic animation off and drives them itself.
//
// Scene data on an item:
//   {"type": "UIAnimationItem", "moveInFrom": 1, "moveOutTo": 2, "duration": 0.45,
//    "delay": 0, "ease": 4, "deactivateWhenOut": true}
// Edges: 0 left, 1 right, 2 top, 3 bottom; ease: the values of Ease (tween.h).
//
//   UIAnimation::setAutoAnimation(false);
//   UIAnimation::moveIn(shopPanel, MoveMode::SelfAndChildren);
//   UIAnimation::moveOut(mainMenu, MoveMode::SelfAndChildren);
//   UIAnimation::setCanvasInput(canvasObject, true);
#pragma once

#include "engine/core/component.h"
#include "engine/core/description.h"
#include "engine/core/tween.h"

namespace gs {

class Canvas;

// Which items of an object a move animates: the object's own item, the
// items of its descendants, or both.
enum class MoveMode { Self = 0, Children = 1, SelfAndChildren = 2 };
enum class ScreenEdge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

class UIAnimationItem final : public Component {
  GS_COMPONENT(UIAnimationItem, Component)

 public:
  static void describe(Describe<UIAnimationItem>& d);

  ScreenEdge moveInFrom = ScreenEdge::Left;
  ScreenEdge moveOutTo = ScreenEdge::Left;
  float duration = 0.45f;  // seconds of real time
  float delay = 0.0f;
  Ease ease = Ease::EaseOutQuad;
  bool deactivateWhenOut = true;

  enum class State { Idle, MovingIn, In, MovingOut, Out };
  State state() const { return state_; }
  // 0 at rest, 1 fully off screen.
  float offscreenFraction() const { return offscreen_; }

  void moveIn();
  void moveOut();

  void onStart() override;
  void frameUpdate() override;

 private:
  void apply();
  State state_ = State::Idle;
  float elapsed_ = 0;
  float from_ = 0, to_ = 0, offscreen_ = 0;
  ScreenEdge edge_ = ScreenEdge::Left;
};

namespace UIAnimation {
// Slides in (activating the object first when it is inactive).
void moveIn(SceneObject& object, MoveMode mode);
// Slides out; items with deactivateWhenOut hide their object at the end.
void moveOut(SceneObject& object, MoveMode mode);
// The automatic animation of the whole package (on at start of every run).
void setAutoAnimation(bool on);
bool autoAnimation();
// Switches pointer input of the canvas at or above the object.
void setCanvasInput(SceneObject& object, bool enabled);
}  // namespace UIAnimation

}  // namespace gs
