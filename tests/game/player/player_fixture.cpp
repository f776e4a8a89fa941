// The player test world and its builders.
#include "tests/game/player/player_fixture.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_loader.h"
#include "engine/physics/collider.h"
#include "engine/render/screen.h"
#include "game/missions/gp_flags.h"

namespace gs::test {

// Assembles the player test world in stages: SetUp resets global state and lays down the scene
// registry and ground, then a test adds the player, audio manager or zombies it needs. Body parts
// are registered under their rigidbody's id, which ties a hit on a part to the CountingZombie that
// records it. spawnPlayer must run before helpers that read the player or its controller.
GS_REGISTER_COMPONENT(CountingZombie)

void CountingZombie::TakeDamage(Vec3, Vec3 force, int damage, Rigidbody* bodyPart, int) {
  ++hits;
  lastDamage = damage;
  lastForce = force;
  lastBodyPart = bodyPart;
}

void PlayerWorld::SetUp() {
  // A fixed seed gives each test the same random sequence.
  Random::seed(20261224);
  Screen::setSize(1280, 720);
  // This flag is static and outlives the world, so it is cleared here and again in TearDown.
  GP_manager::playerDied = false;
  // The listener captures `this`, so TearDown has to remove it before the fixture goes away.
  logToken_ = addLogListener([this](std::string_view line) { logLines.emplace_back(line); });
  registry = &world.create("GameSceneManager").addComponent<GameSceneManager>();
  SceneObject& ground = world.create("Ground");
  ground.transform().setPosition({0, -0.5f, 0});
  // One unit high and centred at y = -0.5, the box has its top at y = 0.
  ground.addComponent<BoxCollider>().setSize({600, 1, 600});
}

void PlayerWorld::TearDown() {
  removeLogListener(logToken_);
  GP_manager::playerDied = false;
}

void PlayerWorld::spawnPlayer(Vec3 spawn) {
  spawnPoint = &world.create("Spawn Point");
  spawnPoint->transform().setPosition(spawn);
  std::string error;
  player = SceneLoader::instantiate(world, "player", {0, 5, -50}, Quat::identity(), nullptr, &error);
  // A failed ASSERT leaves only this helper; the calling test carries on.
  ASSERT_NE(player, nullptr) << error;
  fps = player->getComponent<FPSController>();
  health = player->getComponent<CharacterManager>();
  cc = player->getComponent<CharacterController>();
  ASSERT_TRUE(fps && health && cc);
  // Set before the first frame, because the start-up run by that frame reads it to place the
  // player.
  fps->PlayerPossition = {Ref<Transform>(&spawnPoint->transform())};
  frames(1);
}

float PlayerWorld::horizontalSpeed() const {
  Vec3 v = cc->velocity();
  return Vec3{v.x, 0, v.z}.magnitude();
}

AudioManager& PlayerWorld::makeAudioManager() {
  std::string error;
  Json scene = Json::parse(R"({"objects": [{"name": "Audio Manager",
      "components": [{"type": "AudioManager", "_mixer": "GameMixer", "_maxSounds": 16}]}]})");
  error = SceneLoader::loadSceneJson(world, scene, "audio manager");
  EXPECT_EQ(error, "");
  audio = world.findObjectOfType<AudioManager>();
  return *audio;
}

int PlayerWorld::playing(const AudioCollection& collection, int bank) const {
  int n = 0;
  if (!audio) return 0;
  const auto& clips = collection._audioClipBanks.at(static_cast<std::size_t>(bank)).Clips;
  for (const auto& item : audio->pool()) {
    if (!item->Playing || !item->AudioSource) continue;
    // A clip listed twice in the bank counts twice for one playing item.
    for (const auto& clip : clips)
      if (item->AudioSource->clip() == clip) ++n;
  }
  return n;
}

CountingZombie& PlayerWorld::makeZombie() {
  SceneObject& z = world.create("Zombie");
  return z.addComponent<CountingZombie>();
}

Rigidbody& PlayerWorld::makeBodyPart(CountingZombie& zombie, Vec3 centre, Vec3 size, const char* tag) {
  SceneObject& part = world.create(tag, &zombie.transform());
  part.setTag(tag);
  part.setLayer(layer("AI Body Part"));
  part.transform().setPosition(centre);
  part.addComponent<BoxCollider>().setSize(size);
  Rigidbody& body = part.addComponent<Rigidbody>();
  body.setIsKinematic(true);
  registry->RegisterAIStateMachine(body.id(), &zombie);
  return body;
}

bool PlayerWorld::logged(const std::string& part) const {
  for (const auto& l : logLines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace gs::test
