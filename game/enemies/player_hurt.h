// Scripted enemies' blows reach whichever player the scene has: the
// keyboard set-up's Health takes the damage as it is; the first-person
// player (CharacterManager, found through the scene registry's record of
// its collider, or above the struck object) takes it as one blow of that
// many points, with its hit sound and pain cry.
//
// Depends on: core, ai (registry, player record), player/health.h.
#pragma once

namespace gs {

class Collider;
class SceneObject;

// True when a player was there to be hurt.
bool hurtPlayer(SceneObject& struck, Collider* collider, float damage);

}  // namespace gs
