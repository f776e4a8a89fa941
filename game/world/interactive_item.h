// InteractiveItem: the base of level objects the player can use. Each one
// registers itself in the scene registry under the identity of its
// collider, so a collider found in the world (by a ray, by a trigger) turns
// into its item with one lookup. The game has no use button of its own:
// doors open through their triggers, and GetText / Activate are there for
// such an action.
//
// Scene data: {"type": "<an item kind>", "_priority": 0} beside its collider.
//
// Depends on: core/component.h, ai/game_scene_manager.h (the registry).
#pragma once

#include <string>

#include "engine/core/description.h"

namespace gs {

class CharacterManager;
class Collider;
class GameSceneManager;

class InteractiveItem : public Component {
  GS_COMPONENT(InteractiveItem, Component)

 public:
  static void describe(Describe<InteractiveItem>& d);

  // Which of several items in reach answers first; higher wins.
  int priority() const { return _priority; }

  // The hint for the player; an item without one answers "".
  virtual std::string GetText() { return ""; }
  // The use action.
  virtual void Activate(CharacterManager* characterManager) {}

  void onStart() override;

  int _priority = 0;

 protected:
  Ref<GameSceneManager> _gameSceneManager;
  Ref<Collider> _collider;
};

}  // namespace gs
