// A headless world for the player tests: the project's layers and tags, a
// scene registry, flat ground, and the player made from its template with a
// spawn point, driven through the real touch kit (synthetic touches), the
// real physics and the real frame loop. Builders for an audio manager on the
// game's mixer and for a body part registered to a counting zombie.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "game/ai/ai_state_machine.h"
#include "game/ai/game_scene_manager.h"
#include "game/audio/audio_manager.h"
#include "game/player/character_manager.h"
#include "game/player/fps_controller.h"

namespace gs::test {

inline constexpr float kFrame = 1.0f / 60.0f;

// A zombie that only counts the shots it takes.
class CountingZombie : public AIStateMachine {
  GS_COMPONENT(CountingZombie, AIStateMachine)

 public:
  void TakeDamage(Vec3 position, Vec3 force, int damage, Rigidbody* bodyPart, int hitDirection) override;

  int hits = 0;
  int lastDamage = 0;
  Vec3 lastForce;
  Rigidbody* lastBodyPart = nullptr;
};

struct HeadlessFirst {
  HeadlessFirst() { Application::setHeadless(true); }
};

class PlayerWorld : public ::testing::Test, private HeadlessFirst {
 protected:
  void SetUp() override;
  void TearDown() override;

  void frames(int n, float frameSeconds = kFrame) {
    for (int i = 0; i < n; ++i) world.step(frameSeconds);
  }
  void seconds(float s, float frameSeconds = kFrame) { frames(static_cast<int>(s / frameSeconds + 0.5f), frameSeconds); }

  // The player from its template, on a spawn point at `spawn` (the capsule's
  // centre); the first frame runs its start-up.
  void spawnPlayer(Vec3 spawn = {0, 0.95f, 0});
  // Lets the player fall onto the ground and come to rest.
  void settle() { seconds(0.5f); }
  Input& input() { return Input::current(); }
  Vec3 position() const { return player->transform().position(); }
  float horizontalSpeed() const;
  // An audio manager on the game's mixer.
  AudioManager& makeAudioManager();
  // Clips of one bank of a collection now playing in the audio pool.
  int playing(const AudioCollection& collection, int bank) const;
  // A box on the "AI Body Part" layer with a kinematic body, registered to `zombie`.
  Rigidbody& makeBodyPart(CountingZombie& zombie, Vec3 centre, Vec3 size, const char* tag = "Head");
  CountingZombie& makeZombie();
  int layer(const char* name) const { return world.settings().layerNamed(name); }
  bool logged(const std::string& part) const;

  World world{ProjectSettings::project()};
  GameSceneManager* registry = nullptr;
  SceneObject* spawnPoint = nullptr;
  SceneObject* player = nullptr;
  FPSController* fps = nullptr;
  CharacterManager* health = nullptr;
  CharacterController* cc = nullptr;
  AudioManager* audio = nullptr;
  std::vector<std::string> logLines;

 private:
  int logToken_ = 0;
};

}  // namespace gs::test
