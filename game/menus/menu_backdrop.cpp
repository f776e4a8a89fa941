// The main menu's drifting camera and weapon turntable.
#include "game/menus/menu_backdrop.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"

namespace gs {

GS_REGISTER_COMPONENT(CameraDrift)
GS_REGISTER_COMPONENT(Turntable)

namespace {
constexpr float kTwoPi = 6.28318530718f;
}

void CameraDrift::describe(Describe<CameraDrift>& d) {
  d.field("points", &CameraDrift::points)
      .field("lookAt", &CameraDrift::lookAt)
      .field("secondsPerLoop", &CameraDrift::secondsPerLoop);
}

void CameraDrift::onStart() { place(); }

void CameraDrift::frameUpdate() {
  // Real time: the backdrop moves whatever the game's clock does.
  elapsed_ += world().time().unscaledDeltaTime;
  place();
}

void CameraDrift::place() {
  if (points.empty()) return;
  const float loop = secondsPerLoop > 0 ? secondsPerLoop : 60.0f;
  // 0 at the first point, 1 at the last, and back, slowing at both ends.
  const float along = 0.5f - 0.5f * std::cos(kTwoPi * std::fmod(elapsed_, loop) / loop);
  transform().setPosition(points.size() == 1 ? points.front() : Tweens::pointOnPath(points, along));
  transform().lookAt(lookAt);
}

void Turntable::describe(Describe<Turntable>& d) {
  d.field("swingDegrees", &Turntable::swingDegrees).field("secondsPerSwing", &Turntable::secondsPerSwing);
}

void Turntable::onStart() { rest_ = transform().localRotation(); }

void Turntable::frameUpdate() {
  elapsed_ += world().time().unscaledDeltaTime;
  const float period = secondsPerSwing > 0 ? secondsPerSwing : 8.0f;
  const float phase = std::fmod(elapsed_, period) / period;
  const float angle = swingDegrees > 0 ? swingDegrees * std::sin(kTwoPi * phase) : 360.0f * phase;
  transform().setLocalRotation(rest_ * Quat::euler({0, angle, 0}));
}

}  // namespace gs
