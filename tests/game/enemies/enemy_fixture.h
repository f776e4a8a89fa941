// A headless world for the scripted enemies' tests: project layers and
// tags, the mission started, a fixed seed, a scene registry, a floor with
// its navigation mesh, and builders for an enemy made in code (brain,
// behaviour mirror and driver, hit points, a hit box tagged "HitedEnemy"
// with its damage entry, an attack zone, optionally an animation
// controller), for the keyboard set-up's player (Health) and for a
// first-person player that records the blows it takes.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/ai/game_scene_manager.h"
#include "game/ai/player_damage.h"
#include "game/enemies/enemy_ai.h"
#include "game/enemies/enemy_attacks.h"
#include "game/enemies/enemy_behavior.h"
#include "game/enemies/enemy_health.h"
#include "game/player/health.h"
#include "tests/support/log_capture.h"

namespace gs::test {

inline constexpr float kFrame = 1.0f / 50.0f;  // one physics step a frame

// The first-person player as the enemies meet it: registered under its
// collider, it adds up what it is dealt (TakeDamage is per second of the step).
class RecordingPlayer : public PlayerDamageReceiver {
  GS_COMPONENT(RecordingPlayer, PlayerDamageReceiver)

 public:
  void onStart() override;
  void TakeDamage(float amount, bool doDamageSound, bool doPainSound) override;

  int blows = 0;
  float taken = 0.0f;
};

struct HeadlessFirst {
  HeadlessFirst() { Application::setHeadless(true); }
};

struct EnemyParts {
  SceneObject* root = nullptr;
  EnemyAI* ai = nullptr;
  EnemyBehaviorControl* control = nullptr;
  EnemyAnimationControl* driver = nullptr;
  EnemyHealth* health = nullptr;
  EnemyDamage* hitBox = nullptr;
  EnemyAttackDetection* reach = nullptr;
  NavMeshAgent* agent = nullptr;
  Animator* animator = nullptr;
};

struct EnemyOptions {
  Vec3 position{};
  float detectionRadius = 12.0f;
  float reachRadius = 1.5f;
  bool brain = true;  // an EnemyAI deciding the behaviour
  // An inline animation controller (JSON), or none.
  std::string controller;
  std::vector<Behaviors> table;
  std::function<void(EnemyParts&)> configure;
};

class EnemyWorld : public ::testing::Test, private HeadlessFirst {
 protected:
  void SetUp() override;
  void TearDown() override;

  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(kFrame);
  }
  void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }
  int layer(const char* name) const { return world.settings().layerNamed(name); }
  int logCount(std::string_view part) const { return log.count(part); }

  // A floor of size x size metres at y = 0 with a low wall round it, and its mesh.
  void floorWithMesh(float size = 40.0f);
  SceneObject& box(Vec3 centre, Vec3 size);
  EnemyParts makeEnemy(const EnemyOptions& options = {});
  // The keyboard set-up's player: tagged "Player", with Health.
  Health& keyboardPlayer(Vec3 position);
  RecordingPlayer& firstPersonPlayer(Vec3 position);

  World world{ProjectSettings::project()};
  GameSceneManager* registry = nullptr;
  LogCapture log;
};

}  // namespace gs::test
