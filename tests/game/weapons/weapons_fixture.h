// A headless world for the weapon tests: project layers and tags, a scene
// registry, and builders for hands made in code — a hands object with its
// animation controller (states Get, Idle, Shot, Recharge, Hide, Stab with
// the weapon triggers), ammunition, behaviour controller and firing
// sequence — under a player object that carries the behaviour listener.
// Objects are built inactive and switched on once their fields are set, as
// scene data builds them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "game/ai/ai_state_machine.h"
#include "game/weapons/gun_control_behavior.h"
#include "game/weapons/hands/player_behavior_control.h"
#include "game/weapons/hands/player_behavior_listener.h"
#include "game/weapons/weapon_ammo.h"

namespace gs::test {

inline constexpr float kStep = 0.02f;  // one frame of exactly one physics step

// A zombie that only counts the hits it takes (for blasts and blades).
class CountingZombie : public AIStateMachine {
  GS_COMPONENT(CountingZombie, AIStateMachine)

 public:
  struct Hit {
    int damage;
    Rigidbody* bodyPart;
  };
  void TakeDamage(Vec3 position, Vec3 force, int damage, Rigidbody* bodyPart, int hitDirection) override {
    hits.push_back({damage, bodyPart});
  }
  std::vector<Hit> hits;
};

struct Hands {
  SceneObject* object = nullptr;
  Animator* animator = nullptr;
  WeaponAmmo* ammo = nullptr;
  PlayerBehaviorControl* control = nullptr;
  GunControlBehavior* gun = nullptr;
};

class WeaponsTest : public ::testing::Test {
 protected:
  WeaponsTest();
  ~WeaponsTest() override;

  // One hands object below `player` (inactive until activate()); the
  // controller has every state named above, 1 s cycles, Hide 0.5 s.
  Hands makeHands(const std::string& name, bool withListenerTable = true);
  // The standard behaviour table of a rifle-like weapon.
  static std::vector<structTrigger> standardTriggers();

  void step(int frames = 1);
  // Steps until the hands' layer-0 state is `state` (at most `limit` frames).
  bool stepUntilState(Animator& animator, const std::string& state, int limit = 200);
  void press(const std::string& control);

  World world;
  SceneObject* player = nullptr;
  PlayerBehaviorListener* listener = nullptr;
};

}  // namespace gs::test
