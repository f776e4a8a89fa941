// The process-wide flags of the in-mission gameplay manager, readable from
// any subsystem without the manager itself: whether the mission has started
// (the zombies' per-frame decisions wait for it), whether the player has
// died, and the mission clock. The gameplay manager component grows out of
// this struct; these three fields stay static and outlive every scene.
//
// Depends on: nothing.
#pragma once

namespace gs {

struct GP_manager {
  // False from mission start until the scene's start control sets it; the
  // AI agents do nothing per frame while it is false.
  inline static bool isGameStarted = false;
  // Set by the player's death.
  inline static bool playerDied = false;
  // Mission clock, seconds [>= 0].
  inline static float timer = 0.0f;
};

}  // namespace gs
