// The members of the hands' behaviour records, as scene data names them.
#include "game/weapons/hands/player_behavior.h"

namespace gs {

void PlBehavior::describe(DescribeRecord<PlBehavior>& d) {
  d.called("a behaviour record")
      .field("Behavior", &PlBehavior::Behavior)
      .field("AnimationName", &PlBehavior::AnimationName);
}

void structTrigger::describe(DescribeRecord<structTrigger>& d) {
  using T = structTrigger;
  d.called("a behaviour-table row")
      .field("TriggerName", &T::TriggerName)
      .field("AnimationName", &T::AnimationName)
      .field("Behavior", &T::Behavior)
      .field("enableAmmo", &T::enableAmmo)
      .field("enableMagazine", &T::enableMagazine)
      .field("chargingLimit", &T::chargingLimit);
}

}  // namespace gs
