// Level markers: positions the level's author marks (where things move to,
// where they look). They show as small spheres while editing a level and do
// nothing in play; scenes keep them so their positions can be found by name.
//
// Scene data: {"type": "MovePoint"}, {"type": "LookPoint"}, {"type": "LookTarget"}
//
// Depends on: core.
#pragma once

#include "engine/core/description.h"

namespace gs {

class MovePoint : public Component {
  GS_COMPONENT(MovePoint, Component)
 public:
  static void describe(Describe<MovePoint>&) {}
};

class LookPoint : public Component {
  GS_COMPONENT(LookPoint, Component)
 public:
  static void describe(Describe<LookPoint>&) {}
};

class LookTarget : public Component {
  GS_COMPONENT(LookTarget, Component)
 public:
  static void describe(Describe<LookTarget>&) {}
};

}  // namespace gs
