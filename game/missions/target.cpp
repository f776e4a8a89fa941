// Target: waves of enemies, area by area.
#include "game/missions/target.h"

#include "engine/core/log.h"

namespace gs {

// Brings enemies out one area at a time and moves on by counting kills. onStart leaves the first
// area active and hides the rest; checkClearArea then advances currentArea, the index both share.
// Kills are counted without asking which enemy died, so it must be called once per kill.
GS_REGISTER_COMPONENT(Target)

void GP_TargetArea::describe(DescribeRecord<GP_TargetArea>& d) {
  d.called("a target area").field("Enemyies", &GP_TargetArea::Enemyies).field("killEnemy", &GP_TargetArea::killEnemy);
}

void Target::describe(Describe<Target>& d) {
  d.field("GPTargetArea", &Target::GPTargetArea)
      .field("TotalArea", &Target::TotalArea)
      .field("currentArea", &Target::currentArea)
      .op("checkClearArea", &Target::checkClearArea);
}

namespace {
void setAreaActive(GP_TargetArea& area, bool active) {
  for (const Ref<SceneObject>& e : area.Enemyies)
    if (SceneObject* o = e.get()) o->setActive(active);
}
}  // namespace

void Target::onStart() {
  // Both values are set afresh here, so whatever the scene data gives for them does not last past
  // the start.
  TotalArea = static_cast<int>(GPTargetArea.size());
  currentArea = 0;
  for (std::size_t i = 0; i < GPTargetArea.size(); ++i) setAreaActive(GPTargetArea[i], i == 0);
}

void Target::checkClearArea() {
  // Kills after the last wave is cleared have no area left to count in.
  if (currentArea < 0 || currentArea >= static_cast<int>(GPTargetArea.size())) return;
  GP_TargetArea& area = GPTargetArea[static_cast<std::size_t>(currentArea)];
  ++area.killEnemy;
  logs("kill enemy  = ", area.killEnemy);
  // With areas of 2 and 1 enemies, the second kill moves currentArea to 1 and brings out the next
  // area; the third moves it to 2, equal to TotalArea.
  if (area.killEnemy < static_cast<int>(area.Enemyies.size())) return;
  ++currentArea;
  logs("currentArea  = ", currentArea);
  if (currentArea < static_cast<int>(GPTargetArea.size()))
    setAreaActive(GPTargetArea[static_cast<std::size_t>(currentArea)], true);
}

}  // namespace gs
