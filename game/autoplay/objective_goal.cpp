// Where the current objective wants the player.
#include "game/autoplay/objective_goal.h"

#include "engine/core/world.h"
#include "game/missions/hostage.h"
#include "game/missions/quest_location.h"
#include "game/missions/quest_manager.h"
#include "game/missions/time_bomb.h"

namespace gs::autoplay {

namespace {
constexpr float kBombNoticed = 30.0f;  // metres within which a ticking bomb is worth the detour
constexpr float kBombStand = 3.0f;     // metres from the bomb to stand while defusing
}  // namespace

bool currentObjective(Vec3 from, ObjectiveGoal& goal) {
  World& world = World::current();
  for (TimeBomb* bomb : world.findObjectsOfType<TimeBomb>()) {
    const Vec3 at = bomb->transform().position();
    if (bomb->IsDifuseBump || distance(at, from) > kBombNoticed) continue;
    // The bomb's body sits a little above its base.
    goal = {at, kBombStand, true, at + Vec3{0, 0.3f, 0}};
    return true;
  }
  QuestManager* quests = world.findObjectOfType<QuestManager>();
  QuestEvent* event = quests ? quests->currentEvent() : nullptr;
  SceneObject* place = event ? event->location.get() : nullptr;
  if (!place || !place->activeInHierarchy()) return false;
  const QuestLocation* location = place->getComponent<QuestLocation>();
  // A kill objective is reached by hunting, not by walking.
  if (dynamic_cast<const QuestLocationKill*>(location)) return false;
  if (location && location->mover == "Hostage") {
    for (Hostage* h : world.findObjectsOfType<Hostage>()) {
      if (h->isDead) continue;
      // Fetch the hostage until it runs, then lead the way to the safe spot.
      if (h->behavior == "default" && distance(h->transform().position(), place->transform().position()) > 3.0f) {
        goal = {h->transform().position(), 1.2f, false, {}};
        return true;
      }
    }
  }
  goal = {place->transform().position(), 2.0f, false, {}};
  return true;
}

}  // namespace gs::autoplay
