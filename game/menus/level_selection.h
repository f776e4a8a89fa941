// LevelSelection: the level-selection screen's mission buttons, locked and
// unlocked as the save says. Button i is mission i; its "Lock" child shows
// while the mission is locked, and a locked mission's button takes no
// presses. The save keeps fourteen unlock flags, so a button beyond them
// is locked for good (with a log line naming it). Opening the screen is
// reported to analytics as "LevelSelection".
//
// Scene data:
//   {"type": "LevelSelection", "OBLevelselection": {"LevelSelectionO": ["<object>", ...]}}
//   each object carries a Button and a child named "Lock".
//
// Depends on engine/ui (button), progress (GameController), missions
// (the mission count), analytics.
#pragma once

#include <vector>

#include "engine/core/description.h"
#include "engine/core/record_fields.h"

namespace gs {

struct LevelSelectioner {
  std::vector<Ref<SceneObject>> LevelSelectionO;  // the mission buttons, in mission order
  static void describe(DescribeRecord<LevelSelectioner>& d);
};
template <>
struct FieldCodec<LevelSelectioner> : RecordCodec<LevelSelectioner> {};

// Whether mission n may be played: unlocked in the save, and one of the
// save's fourteen; without a live progress holder only the first.
bool missionUnlocked(int n);

class LevelSelection : public Component {
  GS_COMPONENT(LevelSelection, Component)

 public:
  static void describe(Describe<LevelSelection>& d);

  LevelSelectioner OBLevelselection;
  int abc = 0;  // loop position

  void onStart() override;
};

}  // namespace gs
