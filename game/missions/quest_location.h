// The objective triggers on the mission's places. The set-up binds each to
// the mission's quest manager, its event and the event's row; while that
// event is current, the right mover entering the place's trigger volume
// completes it (event done, row done, then the manager's completion step).
//
// Each place accepts one mover: "Player" (the player walks there), "Hostage"
// (a living hostage is brought there) or "Heli" (the helicopter comes down
// there). Zombies, grenades, spent cases and anything else never complete a
// place.
//
// QuestLocationKill is also completed by the kills: once the running
// mission's kill target is reached while its event is current.
//
// Scene data (on an object with a trigger collider):
//   {"type": "QuestLocation", "mover": "Player",
//    "onCompleted": [{"target": "computer", "op": "FireAtComputer"}]}
//   {"type": "QuestLocationKill"}
//
// Depends on: core, physics (colliders), progress/player_pref.h, missions
// (questing.h, quest_flags.h).
#pragma once

#include <string>

#include "engine/core/description.h"
#include "engine/core/event.h"
#include "game/missions/quest_flags.h"
#include "game/missions/questing.h"

namespace gs {

class QuestButton;
class QuestManager;

// Whether `other` is the mover a place accepts ("Player", "Hostage", "Heli").
bool isQuestMover(const Collider& other, const std::string& mover);

class QuestLocation : public Component, public QuestFlags {
  GS_COMPONENT(QuestLocation, Component)

 public:
  static void describe(Describe<QuestLocation>& d);

  Ref<QuestManager> qManager;
  QuestEvent* qEvent = nullptr;  // owned by the manager's graph
  Ref<QuestButton> qButton;
  std::string mover = "Player";
  int m = 0;
  bool MissonBasedCollided = false;
  Event<> onCompleted;  // what the place sets off when its objective is done (the codes taken, a radio call)

  void InjectQuestStatus();
  // Whether the bound event can be completed now.
  bool eventIsCurrent() const;

  void triggerEnter(Collider& other) override;
};

class QuestLocationKill : public QuestLocation {
  GS_COMPONENT(QuestLocationKill, QuestLocation)

 public:
  static void describe(Describe<QuestLocationKill>& d);
  // The kills that complete it: the running mission's own target.
  static int killsNeeded();

  void frameUpdate() override;
};

}  // namespace gs
