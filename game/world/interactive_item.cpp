// InteractiveItem: registration under its collider.
#include "game/world/interactive_item.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/ai/game_scene_manager.h"

namespace gs {

// Makes a usable object findable from its collider: the start fetches the registry and the
// collider on the same object, then files the item under that collider's id.
void InteractiveItem::describe(Describe<InteractiveItem>& d) { d.field("_priority", &InteractiveItem::_priority); }

void InteractiveItem::onStart() {
  _gameSceneManager.reset(GameSceneManager::instance());
  _collider.reset(gameObject().getComponent<Collider>());
  // Both are needed: without a registry or a collider the item simply stays unregistered.
  if (_gameSceneManager && _collider) _gameSceneManager->RegisterInteractiveItem(_collider->id(), this);
}

GS_REGISTER_COMPONENT(InteractiveItem)

}  // namespace gs
