// MissionPlace: puts a mission's objective or prop where the town has its
// place. At start the object moves to the named place (its position plus
// `offset`, facing the place's way) and, when `missions` is not empty, stays
// only in the missions listed. A place the scene lacks is one log line and
// the object stays where it is.
//
// Scene data:
//   {"type": "MissionPlace", "place": "Helipad", "offset": [0, 0, 0], "missions": [7, 13]}
//
// Depends on: core, progress/player_pref.h.
#pragma once

#include <string>
#include <vector>

#include "engine/core/description.h"

namespace gs {

class MissionPlace : public Component {
  GS_COMPONENT(MissionPlace, Component)

 public:
  static void describe(Describe<MissionPlace>& d);

  std::string place;          // the town object's name; "" keeps the object where it is
  Vec3 offset;                // metres, in the place's own frame
  std::vector<int> missions;  // the missions it belongs to; empty for every mission

  bool inThisMission() const;

  void onCreated() override;
  void onStart() override;

 private:
  bool placeAt();
  bool unplaced_ = false;
};

}  // namespace gs
