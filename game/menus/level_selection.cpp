// Level selection's locks.
#include "game/menus/level_selection.h"

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "game/analytics/analytics_manager.h"
#include "game/missions/mission_table.h"
#include "game/progress/game_controller.h"

namespace gs {

// Sets up the mission buttons once, as the screen starts. onStart walks the list and asks
// missionUnlocked about each index, then sets the lock picture and the button from that one
// answer. Loading asks the same function before it prepares a mission, so screen and loader agree.
GS_REGISTER_COMPONENT(LevelSelection)

void LevelSelectioner::describe(DescribeRecord<LevelSelectioner>& d) {
  d.field("LevelSelectionO", &LevelSelectioner::LevelSelectionO);
}

bool missionUnlocked(int n) {
  if (n < 0 || n >= kMissionCount) return false;
  GameController* gc = GameController::instance.get();
  if (!gc) return n == 0;
  const auto i = static_cast<std::size_t>(n);
  // A levels list shorter than the mission count reads as locked instead of being indexed past its
  // end.
  return gc->levels.inRange(i) && gc->levels[i];
}

void LevelSelection::describe(Describe<LevelSelection>& d) {
  d.field("OBLevelselection", &LevelSelection::OBLevelselection).field("abc", &LevelSelection::abc);
}

void LevelSelection::onStart() {
  if (AnalyticsManager* analytics = AnalyticsManager::instance.get()) analytics->SendSceneOpenedEvent("LevelSelection");
  const auto& buttons = OBLevelselection.LevelSelectionO;
  for (abc = 0; abc < static_cast<int>(buttons.size()); ++abc) {
    SceneObject* entry = buttons[static_cast<std::size_t>(abc)].get();
    // An empty entry still uses up its index, so the buttons after it keep their mission numbers.
    if (!entry) continue;
    if (abc >= kMissionCount)
      logs("LevelSelection: button ", abc, " (\"", entry->name(), "\") is beyond the ", kMissionCount,
           " missions the save keeps; it stays locked");
    const bool open = missionUnlocked(abc);
    if (Transform* lock = entry->transform().find("Lock")) lock->gameObject().setActive(!open);
    if (Button* button = entry->getComponent<Button>()) button->setInteractable(open);
  }
}

}  // namespace gs
