// MissionStartControl: the scene's start control. The zombies wait
// (GP_manager::isGameStarted) while the introduction is on; the mission
// begins `holdSeconds` after the briefing's last line is typed, at once when
// no introduction panel is showing (a replay, the next mission), or when the
// player presses the introduction's start or skip button (StartNow). Till
// then the player's controls listed in heldUntilStart are off, so nobody
// walks or shoots among zombies that cannot answer. At the start the
// briefing gives way to the task banner, the introduction goes, the
// controls come on and onMissionStart runs (the gameplay manager's
// _StartGame).
//
// Scene data:
//   {"type": "MissionStartControl", "intro": "intro",
//    "panels": ["firstMissionInfo", "briefingPanel"], "briefing": "<Typewriter>",
//    "holdSeconds": 2.5, "heldUntilStart": ["player/fps", "player/behaviorListener"],
//    "onMissionStart": [{"target": "gp", "op": "_StartGame"}]}
//
// Depends on: core, typewriter.h.
#pragma once

#include <vector>

#include "engine/core/description.h"
#include "engine/core/event.h"

namespace gs {

class Typewriter;

class MissionStartControl : public Component {
  GS_COMPONENT(MissionStartControl, Component)

 public:
  static void describe(Describe<MissionStartControl>& d);

  Ref<SceneObject> intro;                   // the whole introduction, hidden at the start
  std::vector<Ref<SceneObject>> panels;     // the introduction's panels
  Ref<Typewriter> briefing;                 // the briefing's last line
  float holdSeconds = 2.5f;                 // game seconds the typed briefing stays [>= 0]
  std::vector<Ref<Component>> heldUntilStart;  // switched off during the introduction
  Event<> onMissionStart;

  void StartNow();
  bool started() const { return started_; }

  void onStart() override;
  void frameUpdate() override;

 private:
  bool panelShowing() const;
  bool started_ = false;
  float held_ = 0.0f;
};

}  // namespace gs
