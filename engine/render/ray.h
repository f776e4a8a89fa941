// A half-line through the world: a camera's screen-point ray, a shot.
#pragma once

#include "engine/core/math.h"

namespace gs {

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
  Vec3 getPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace gs
