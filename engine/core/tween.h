// Tweens: a number, a position or a colour moved over time, with callbacks
// by operation name (sent to every component of the target object that has
// the operation), and placement of objects along a smooth path.
//
//   Tweens::value(bomb, 3.0f, 1.0f, 1.5f,
//                 {.onUpdate = "UpdateDefusingBomb", .onComplete = "EndDefusingBomb"});
//
// Tweens advance in game time after the frame's updates, and stop with
// their object.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"

namespace gs {

enum class Ease { Linear, EaseInQuad, EaseOutQuad, EaseInOutQuad, EaseOutExpo, EaseInOutSine };
float applyEase(Ease ease, float t);

struct TweenOptions {
  float delay = 0;
  Ease ease = Ease::EaseOutExpo;
  std::string onUpdate;    // operation taking the current value (a number)
  std::string onComplete;  // operation without argument
  SceneObject* callbackTarget = nullptr;  // defaults to the tweened object
  bool ignoreTimeScale = false;
  std::function<void(float)> update;  // code alternative to onUpdate
  std::function<void()> complete;     // code alternative to onComplete
};

class Tweens final : public WorldSystem {
 public:
  explicit Tweens(World&) {}
  int order() const override { return 100; }
  void animate(float frameSeconds) override;

  static int value(SceneObject& owner, float from, float to, float seconds, TweenOptions options = {});
  static int moveTo(SceneObject& obj, Vec3 to, float seconds, TweenOptions options = {});
  static int colorTo(SceneObject& owner, Color from, Color to, float seconds, std::function<void(Color)> apply,
                     TweenOptions options = {});
  static void stop(SceneObject& obj);
  static void stop(int tween);
  static bool running(SceneObject& obj);
  // The point at `fraction` (0..1) along a smooth path through the points.
  static Vec3 pointOnPath(const std::vector<Vec3>& path, float fraction);
  static void putOnPath(SceneObject& obj, const std::vector<Vec3>& path, float fraction);

 private:
  struct Item {
    int id;
    Ref<SceneObject> owner;
    float elapsed = 0, duration = 0, delay = 0;
    std::function<void(float eased)> step;  // eased fraction in 0..1
    TweenOptions options;
    bool stopped = false;
  };
  int add(Item item);
  std::vector<Item> items_;
  int nextId_ = 1;
};

}  // namespace gs
