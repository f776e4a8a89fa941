// A camera flight along a list of points: the same poses for a given frame
// count on every run, however fast the frames are drawn, so two builds or
// two machines draw the same pictures.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace gs::bench {

struct FlightPose {
  Vec3 position;
  Vec3 forward;  // unit length
};

class FlightPath {
 public:
  // Points in the order they are visited; the flight returns to the first
  // when `loop` is set.
  FlightPath(std::vector<Vec3> points, bool loop);

  float length() const { return length_; }
  // The pose at a fraction of the way (0 start, 1 end), at constant speed.
  // The camera looks at the point `lookAhead` metres further on, so it
  // turns smoothly into corners instead of snapping.
  FlightPose at(float fraction, float lookAhead = 6.0f) const;

 private:
  Vec3 pointAt(float distance) const;
  std::vector<Vec3> points_;
  std::vector<float> distances_;  // from the start to each point
  float length_ = 0;
  bool loop_ = false;
};

}  // namespace gs::bench
