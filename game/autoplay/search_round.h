// Where the bot goes looking when nothing is in sight, no zombie is left and
// the mission asks for no place: the areas the scripted enemies come out of
// (they send nobody until a player stands in them), then the mission's patrol
// points, the nearest place not yet looked at first. At each it stays a
// moment, looking round, before it goes on; a place it cannot reach in
// time counts as looked at. Once every place is done, a fresh round starts.
//
// Depends on engine/core (the world), game/enemies (the area spawners),
// game/ai (the patrol routes).
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace gs::autoplay {

class SearchRound {
 public:
  static constexpr float kArrive = 2.5f;     // metres from a place that count as there [Limit: > 0]
  static constexpr float kLinger = 6.0f;     // seconds spent at a place looking round [Limit: >= 0]
  static constexpr float kPatience = 25.0f;  // seconds of walking before a place counts as out of reach [Limit: > 0]

  // The place to be at for a body at `from`, `dt` seconds after the last
  // call; false when the scene has no place to look at.
  bool next(Vec3 from, float dt, Vec3& goal);
  // Whether the body is at the place and looks round there.
  bool lingering() const { return arrived_; }

 private:
  struct Place {
    ObjectId id;
    Vec3 at;
    bool enemyArea;
  };
  std::vector<Place> places() const;
  bool done(ObjectId id) const;

  std::vector<ObjectId> visited_;
  ObjectId current_{};
  bool haveCurrent_ = false;
  float walkSeconds_ = 0;
  bool arrived_ = false;
  float lingerSeconds_ = 0;
};

}  // namespace gs::autoplay
