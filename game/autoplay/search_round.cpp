// The round of places the bot looks at when nothing else calls it.
#include "game/autoplay/search_round.h"

#include <algorithm>

#include "engine/core/world.h"
#include "game/ai/ai_waypoint_network.h"
#include "game/autoplay/path_follow.h"
#include "game/enemies/spawners.h"

namespace gs::autoplay {

std::vector<SearchRound::Place> SearchRound::places() const {
  World& world = World::current();
  std::vector<Place> out;
  for (EnemySpawner* area : world.findObjectsOfType<EnemySpawner>())
    out.push_back({area->id(), area->transform().position(), true});
  for (AIWaypointNetwork* route : world.findObjectsOfType<AIWaypointNetwork>())
    for (const Ref<Transform>& point : route->Waypoints)
      if (Transform* t = point.get()) out.push_back({t->id(), t->position(), false});
  return out;
}

bool SearchRound::done(ObjectId id) const { return std::find(visited_.begin(), visited_.end(), id) != visited_.end(); }

bool SearchRound::next(Vec3 from, float dt, Vec3& goal) {
  std::vector<Place> all = places();
  if (all.empty()) return false;
  auto current = std::find_if(all.begin(), all.end(), [&](const Place& p) { return haveCurrent_ && p.id == current_; });

  // At the place, or walked to it too long: it is looked at once the
  // moment there is over.
  if (current != all.end()) {
    if (!arrived_ && flatDistance(from, current->at) <= kArrive) {
      arrived_ = true;
      lingerSeconds_ = kLinger;
    }
    if (arrived_) lingerSeconds_ -= dt;
    else walkSeconds_ += dt;
    if ((arrived_ && lingerSeconds_ <= 0) || walkSeconds_ > kPatience) {
      visited_.push_back(current_);
      current = all.end();
    }
  }

  if (current == all.end()) {
    // A fresh round once every place is done; the one just left comes last.
    if (std::all_of(all.begin(), all.end(), [&](const Place& p) { return done(p.id); })) {
      ObjectId last = visited_.empty() ? ObjectId{} : visited_.back();
      visited_.assign(1, last);
    }
    // The enemies' areas before the patrol points, the nearest first.
    auto better = [&](const Place& a, const Place& b) {
      if (a.enemyArea != b.enemyArea) return a.enemyArea;
      return flatDistance(from, a.at) < flatDistance(from, b.at);
    };
    current = all.end();
    for (auto it = all.begin(); it != all.end(); ++it)
      if (!done(it->id) && (current == all.end() || better(*it, *current))) current = it;
    if (current == all.end()) current = all.begin();  // a single place, looked at over and over
    current_ = current->id;
    haveCurrent_ = true;
    walkSeconds_ = 0;
    arrived_ = false;
  }
  goal = current->at;
  return true;
}

}  // namespace gs::autoplay
