// Positions along the polyline by distance travelled.
#include "flight_path.h"

#include <algorithm>
#include <cmath>

namespace gs::bench {

// distances_ runs parallel to points_ and never decreases, which the binary search in pointAt
// relies on. For a loop the first point is stored again at the end, so the closing leg counts
// towards length_.
FlightPath::FlightPath(std::vector<Vec3> points, bool loop) : points_(std::move(points)), loop_(loop) {
  if (loop_ && points_.size() > 1) points_.push_back(points_.front());
  distances_.assign(points_.size(), 0.0f);
  for (std::size_t i = 1; i < points_.size(); ++i)
    distances_[i] = distances_[i - 1] + distance(points_[i - 1], points_[i]);
  length_ = distances_.empty() ? 0.0f : distances_.back();
}

Vec3 FlightPath::pointAt(float d) const {
  if (points_.empty()) return {};
  if (loop_ && length_ > 0) d = d - length_ * std::floor(d / length_);
  d = clamp(d, 0.0f, length_);
  // Finds the first point strictly beyond d: with distances 0, 10, 30 and d = 15 that is index 2,
  // so t = 5 / 20 = 0.25. At the full length there is none, and the last leg is taken at t = 1.
  auto it = std::upper_bound(distances_.begin(), distances_.end(), d);
  std::size_t i = it == distances_.end() ? points_.size() - 1 : static_cast<std::size_t>(it - distances_.begin());
  if (i == 0) return points_.front();
  float span = distances_[i] - distances_[i - 1];
  float t = span > 0 ? (d - distances_[i - 1]) / span : 0.0f;
  return lerp(points_[i - 1], points_[i], t);
}

FlightPose FlightPath::at(float fraction, float lookAhead) const {
  float d = clamp01(fraction) * length_;
  Vec3 here = pointAt(d);
  Vec3 ahead = pointAt(d + lookAhead);
  // At the open end of a path, keep the last leg's heading.
  if (distance(ahead, here) < 1e-3f) ahead = here + (here - pointAt(d - lookAhead));
  Vec3 forward = ahead - here;
  forward.y = 0;  // level, as a walking player looks
  float len = forward.magnitude();
  // A vertical leg or a single point leaves no level heading to normalise.
  return {here, len > 1e-4f ? forward / len : Vec3::forward()};
}

}  // namespace gs::bench
