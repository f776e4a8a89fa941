// The soak run's watch on the world's numbers (--check-finite): after every
// frame it looks at every live scene object's position and rotation (the
// player, the zombies and each of their bones, props, pick-ups) and at every
// rigid body's pose and velocities, and stops the run at the first value that
// is not a finite number. It logs one line naming the object, what was wrong
// and the frame, and asks the application to quit; the application then
// exits non-zero (see failed()).
//
// Depends on engine/core (the world, its objects, Application::quit) and
// engine/physics (rigid bodies).
#pragma once

#include <string>

#include "engine/core/description.h"

namespace gs {

class World;

class FiniteCheck final : public Component {
  GS_COMPONENT(FiniteCheck, Component)

 public:
  // What is wrong with the first object found holding a non-finite value,
  // e.g. "'Zombie 3/Hips' has a non-finite rigid body velocity (nan, 0, 1)";
  // "" when every value is finite.
  static std::string findNonFinite(const World& world);

  void afterUpdates() override;

  // True once a non-finite value was seen; the check then stops looking.
  bool failed() const { return failed_; }

 private:
  bool failed_ = false;
};

}  // namespace gs
