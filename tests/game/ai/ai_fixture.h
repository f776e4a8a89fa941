// A headless world for the zombie AI tests: project layers and tags, the
// mission started, a fixed random seed, a scene registry, and builders for
// the pieces a test needs — a zombie made in code (sensor, body parts on the
// "AI Body Part" layer, optional animation controller), a player that
// records the damage it takes, walls, food and sound spheres. Objects are
// built inactive and switched on once their fields are set, as scene data
// builds them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/ai/ai_sound_emitter.h"
#include "game/ai/ai_zombie_state_machine.h"
#include "game/ai/game_scene_manager.h"
#include "game/ai/player_damage.h"
#include "game/audio/audio_manager.h"
#include "tests/support/log_capture.h"

namespace gs::test {

inline constexpr float kFrame = 1.0f / 60.0f;

// The player as the zombies meet it: registers itself under its collider
// and adds up the damage it is dealt.
class TestPlayer : public PlayerDamageReceiver {
  GS_COMPONENT(TestPlayer, PlayerDamageReceiver)

 public:
  void onStart() override;
  void TakeDamage(float amount, bool doDamageSound, bool doPainSound) override;

  std::function<void()> onDamage;  // told at each blow, while it lands
  int calls = 0;
  int damageSounds = 0;
  int painSounds = 0;
  float health = 100.0f;
};

struct HeadlessFirst {
  HeadlessFirst() { Application::setHeadless(true); }
};

struct ZombieParts {
  SceneObject* root = nullptr;
  AIZombieStateMachine* zombie = nullptr;
  SphereCollider* sensor = nullptr;
  Rigidbody* head = nullptr;
  Rigidbody* upperBody = nullptr;
  Rigidbody* lowerBody = nullptr;
  Animator* animator = nullptr;
};

struct ZombieOptions {
  Vec3 position{};
  float yawDegrees = 0.0f;  // 0 faces +z
  float sensorRadius = 10.0f;
  bool withAnimator = false;
  // State components added in this order (component types by name).
  std::vector<std::string> states{"AIZombieState_Idle1"};
  // Fields applied to the zombie before it comes to life.
  std::function<void(AIZombieStateMachine&)> configure;
};

class AIWorld : public ::testing::Test, private HeadlessFirst {
 protected:
  void SetUp() override;
  void TearDown() override;

  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(kFrame);
  }
  void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }
  int layer(const char* name) const { return world.settings().layerNamed(name); }
  int logCount(std::string_view part) const { return log.count(part); }

  ZombieParts makeZombie(const ZombieOptions& options = {});
  TestPlayer& makePlayer(Vec3 position);
  SceneObject& makeWall(Vec3 centre, Vec3 size);
  SceneObject& makeFood(Vec3 position);
  AISoundEmitter& makeSoundSphere(Vec3 position, float radius, float decayRate = 1.0f);
  // An audio manager on a small mixer with a "Zombies" track, and a listener.
  AudioManager& makeAudioManager(int maxSounds = 10);
  // A box tagged "Flash Light" on the "Visual Aggravator" layer, its depth along z.
  SceneObject& makeBeam(Vec3 position, float depth);

  World world{ProjectSettings::project()};
  GameSceneManager* registry = nullptr;
  LogCapture log;
};

}  // namespace gs::test
