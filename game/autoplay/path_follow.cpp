// Path following for the bot: corners reached, look-ahead, progress.
#include "game/autoplay/path_follow.h"

#include <algorithm>

namespace gs::autoplay {

float flatDistance(Vec3 a, Vec3 b) { return Vec2{a.x - b.x, a.z - b.z}.magnitude(); }

void PathFollower::setPath(std::vector<Vec3> corners) { corners_ = std::move(corners); }

PathFollower::Steer PathFollower::steer(Vec3 position, const StraightReach& reach) {
  // Corners underfoot are behind us.
  while (corners_.size() > 1 && flatDistance(position, corners_.front()) < cornerReach)
    corners_.erase(corners_.begin());
  Steer s{corners_.front(), reach(position, corners_.front())};
  if (!s.onLine) return s;
  // The farthest of the next corners in straight reach: the ones before it
  // are rounded already, so they are dropped.
  std::size_t last = std::min(corners_.size() - 1, static_cast<std::size_t>(lookAhead));
  for (std::size_t i = last; i >= 1; --i) {
    if (reach(position, corners_[i])) {
      corners_.erase(corners_.begin(), corners_.begin() + static_cast<std::ptrdiff_t>(i));
      s.point = corners_.front();
      break;
    }
  }
  return s;
}

float PathFollower::remaining(Vec3 position) const {
  if (corners_.empty()) return 0;
  float total = flatDistance(position, corners_.front());
  for (std::size_t i = 1; i < corners_.size(); ++i) total += flatDistance(corners_[i - 1], corners_[i]);
  return total;
}

Vec2 stickTowards(Vec3 move, Vec3 bodyForward, float magnitude) {
  Vec3 m{move.x, 0, move.z};
  Vec3 f{bodyForward.x, 0, bodyForward.z};
  if (m.sqrMagnitude() < 1e-10f || f.sqrMagnitude() < 1e-10f) return {};
  m = m.normalized();
  f = f.normalized();
  // The body's right in the left-handed y-up frame.
  Vec3 r{f.z, 0, -f.x};
  return Vec2{dot(m, r), dot(m, f)} * magnitude;
}

}  // namespace gs::autoplay
