// How the bot walks a navigation-mesh path, the way a careful player does:
// it heads for the farthest of the next corners it can walk to in a straight
// line, so it rounds each corner on the mesh's side and never cuts through a
// door jamb; a corner counts as reached only when the body stands at it or can
// already walk straight to the one after it. When even the next corner is out
// of straight reach (a zombie or a fall pushed the body off the line) the
// path is stale and the caller plans again. Pure functions and a small state
// holder, so they can be tested without a game.
//
// Depends on engine/core/math.h only; the straight-reach test is the
// caller's (the bot asks the navigation mesh).
#pragma once

#include <functional>
#include <vector>

#include "engine/core/math.h"

namespace gs::autoplay {

// Whether a body can walk straight from `from` to `to`.
using StraightReach = std::function<bool(Vec3 from, Vec3 to)>;

class PathFollower {
 public:
  // Tunables.
  float cornerReach = 0.35f;  // metres, horizontal; nearer than this a corner is reached [Limit: > 0]
  int lookAhead = 4;          // corners tried beyond the next one [Limit: >= 0]

  // The corners to walk through, the first one next (the start left out).
  void setPath(std::vector<Vec3> corners);
  void clear() { corners_.clear(); }
  bool empty() const { return corners_.empty(); }
  const std::vector<Vec3>& corners() const { return corners_; }
  // The last corner (where the path ends); only when not empty.
  Vec3 end() const { return corners_.back(); }

  struct Steer {
    Vec3 point;           // walk straight at this
    bool onLine = false;  // false: the next corner is out of straight reach, plan again
  };
  // Drops the corners already reached from `position` and picks the point to
  // walk at. Only when not empty.
  Steer steer(Vec3 position, const StraightReach& reach);

  // Metres left to walk from `position` along the rest of the path
  // (horizontal), the measure of progress.
  float remaining(Vec3 position) const;

 private:
  std::vector<Vec3> corners_;
};

// The stick that walks a body facing `bodyForward` along the world direction
// `move` (both taken level): x to the right, y forward, of length
// `magnitude`; zero for a zero direction.
Vec2 stickTowards(Vec3 move, Vec3 bodyForward, float magnitude);

// Horizontal distance, metres.
float flatDistance(Vec3 a, Vec3 b);

}  // namespace gs::autoplay
