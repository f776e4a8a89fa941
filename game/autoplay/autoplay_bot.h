// The autoplay bot (--autoplay): plays the game through the touch-controls
// kit a player uses — the stick, the look pad and the buttons — and never
// moves the player or touches game state directly. It looks at the world to
// decide (where zombies are, whether one is in sight, how much ammunition
// the weapon shows), then acts only by touching controls:
//   - no zombie in sight: walk the navigation mesh towards the nearest one;
//   - a zombie in sight: turn to face it, fire when the sights are on it,
//     back away when it comes too close;
//   - an empty magazine: reload; nothing left to reload: change weapon.
// Deterministic for a given seed and frame time.
//
// Depends on engine/input (the kit), engine/physics (line of sight),
// engine/nav (paths), engine/render (the main camera), game/ai (zombies),
// game/weapons (the ammunition the weapon in hand shows).
#pragma once

#include <functional>
#include <vector>

#include "engine/core/description.h"
#include "engine/core/math.h"
#include "game/autoplay/aim.h"

namespace gs {

class AIZombieStateMachine;

class AutoplayBot final : public Component {
  GS_COMPONENT(AutoplayBot, Component)

 public:
  static void describe(Describe<AutoplayBot>& d);

  // What the bot reads of the weapon in hand: rounds in the gun and spare
  // magazines, or -1 when the weapon counts no ammunition (grenade, knife).
  struct AmmoReading {
    int magazine = -1;
    int spare = -1;
  };
  static AmmoReading readAmmo();

  // Tunables.
  float engageDistance = 16.0f;     // metres; farther zombies are walked to [Limit: > 0]
  float retreatDistance = 3.5f;     // metres; nearer ones make the bot back away [Limit: >= 0]
  float fireCone = 2.5f;            // degrees of aim error at which it fires [Limit: > 0]
  float maxTurnPerFrame = 10.0f;    // degrees of look per frame, like a thumb [Limit: > 0]
  int fireTapFrames = 4;            // frames between fire taps [Limit: >= 2]

  void onStart() override;
  void frameUpdate() override;
  void onDisabled() override;

  // Diagnostics for tests and soak runs.
  int shotsTapped() const { return shotsTapped_; }
  const AIZombieStateMachine* target() const { return target_; }

 private:
  void chooseTarget(Vec3 eye);
  bool inSight(Vec3 eye, const AIZombieStateMachine& z, Vec3& aimPoint) const;
  void look(float yawDegrees, float pitchDegrees);
  void walkTowards(Vec3 eye, Vec3 from, Vec3 to, Vec3 viewForward);
  void tap(const char* control);
  void releaseTaps();

  autoplay::PadGain gain_;
  AIZombieStateMachine* target_ = nullptr;
  bool targetVisible_ = false;
  std::vector<const char*> heldTaps_;
  int frame_ = 0;
  int lastFireFrame_ = -1000;
  int lastReloadFrame_ = -1000;
  int lastChangeFrame_ = -1000;
  int shotsTapped_ = 0;
  // Stuck detection while walking.
  Vec3 lastPosition_;
  float stuckSeconds_ = 0;
  float sidestep_ = 0;
  // The last drag, to learn the pad's gain from its effect.
  float lastDragPixels_ = 0;
  float lastYaw_ = 0;
  bool haveLastYaw_ = false;
  float repathTimer_ = 0;
  std::vector<Vec3> path_;
};

}  // namespace gs
