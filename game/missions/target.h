// Target: a mission's zombies in waves, area by area. At start only the
// first area's enemies are out; every kill the gameplay manager reports
// (checkClearArea, once per kill) counts in the current area, and once an
// area has lost as many as it had, the next area's enemies come out. After
// the last area there is nothing more to bring out.
//
// Scene data (on the "GP_Manager" object):
//   {"type": "Target", "GPTargetArea": [{"Enemyies": ["z1", "z2"]}, {"Enemyies": ["z3"]}]}
//
// Depends on: core (description, record fields).
#pragma once

#include <vector>

#include "engine/core/description.h"
#include "engine/core/record_fields.h"

namespace gs {

struct GP_TargetArea {
  std::vector<Ref<SceneObject>> Enemyies;  // the enemy objects of this area
  int killEnemy = 0;                       // kills counted in this area

  static void describe(DescribeRecord<GP_TargetArea>& d);
};

template <>
struct FieldCodec<GP_TargetArea> : RecordCodec<GP_TargetArea> {};

class Target : public Component {
  GS_COMPONENT(Target, Component)

 public:
  static void describe(Describe<Target>& d);

  std::vector<GP_TargetArea> GPTargetArea;  // in play order
  int TotalArea = 0;
  int currentArea = 0;  // index of the area out now; TotalArea once all are cleared

  void checkClearArea();

  void onStart() override;
};

}  // namespace gs
