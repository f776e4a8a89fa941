// The zombie arena of the crowd benchmark and digest (see zombie_arena.h).
#include "bench/ai/zombie_arena.h"

#include <cmath>
#include <memory>

#include "engine/core/application.h"
#include "engine/core/random.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/sound/audio_listener.h"
#include "engine/sound/audio_mixer.h"
#include "game/ai/ai_damage_trigger.h"
#include "game/ai/ai_waypoint_network.h"
#include "game/ai/ai_zombie_state_machine.h"
#include "game/ai/game_scene_manager.h"
#include "game/ai/player_damage.h"
#include "game/audio/audio_manager.h"
#include "game/missions/gp_flags.h"

namespace gs {

// A player that only counts what it is dealt.
class BenchPlayer : public PlayerDamageReceiver {
  GS_COMPONENT(BenchPlayer, PlayerDamageReceiver)

 public:
  // Registers this player under its collider's id, so the object must already carry a Collider
  // when this runs. Without a GameSceneManager nothing is registered.
  void onStart() override {
    if (GameSceneManager* registry = GameSceneManager::instance()) {
      auto info = std::make_shared<PlayerInfo>();
      info->collider.reset(gameObject().getComponent<Collider>());
      info->characterManager.reset(this);
      registry->RegisterPlayerInfo(info->collider->id(), info);
    }
  }
  // Both flags are ignored and nothing lowers the sum, so taken is a running total since the arena
  // was built.
  void TakeDamage(float amount, bool, bool) override { taken += amount; }
  float taken = 0;
};
GS_REGISTER_COMPONENT(BenchPlayer)

namespace {

SceneObject& box(World& w, Vec3 centre, Vec3 size) {
  SceneObject& o = w.create("Wall");
  o.transform().setPosition(centre);
  o.addComponent<BoxCollider>().setSize(size);
  return o;
}

}  // namespace

namespace bench {

// Crowd density is zombies per area, so lengths grow with the square root of the count: 200 gives
// 1, 50 gives 0.5 and 800 gives 2.
float ZombieArena::sameDensityScale(int zombies) {
  return std::sqrt(static_cast<float>(zombies) / static_cast<float>(kDenseZombies));
}

ZombieArena::ZombieArena(int zombies, int settleFrames, float lengthScale) : scale(lengthScale) {
  Application::setHeadless(true);
  // A fixed seed, set before any object exists, starts each arena from the same random sequence.
  Random::seed(7);
  GP_manager::isGameStarted = true;
  world.create("Scene Manager").addComponent<GameSceneManager>();
  const float half = kHalf * scale;
  box(world, {0, -0.5f, 0}, {2 * half, 1, 2 * half});
  // Each pass adds two outer walls and one inner one. Wall height and thickness stay unscaled.
  for (float s : {-1.0f, 1.0f}) {
    box(world, {half * s, 1.5f, 0}, {0.5f, 3, 2 * half});
    box(world, {0, 1.5f, half * s}, {2 * half, 3, 0.5f});
    box(world, {10 * scale * s, 1.5f, 10 * scale * s}, {6 * scale, 3, 0.5f});
  }
  // Built once the floor and walls stand but before the player and zombies exist, so those are not
  // part of the mesh.
  world.system<NavigationSystem>().build(NavMeshBuildSettings{});

  GameSceneManager* registry = GameSceneManager::instance();
  registry->_bloodParticles.reset(&world.create("Blood").addComponent<ParticleSystem>());
  world.create("Listener").addComponent<AudioListener>();
  SceneObject& audio = world.create("Audio Manager");
  // Kept inactive until _mixer is set, so the manager is never active without it.
  audio.setActive(false);
  AudioManager& manager = audio.addComponent<AudioManager>();
  std::string error;
  manager._mixer = AudioMixer::fromJson(
      "Bench", Json::parse(R"({"groups": {"name": "Master", "children": [{"name": "Zombies"}]}})"), &error);
  audio.setActive(true);

  SceneObject& net = world.create("Route");
  AIWaypointNetwork& route = net.addComponent<AIWaypointNetwork>();
  // Eight points 45 degrees apart, listed in order around the circle; i = 2 lands at (0, 0, 22) at
  // scale 1.
  for (int i = 0; i < 8; ++i) {
    float a = static_cast<float>(i) / 8 * 2 * kPi;
    SceneObject& w = world.create("Waypoint");
    w.transform().setPosition({std::cos(a) * 22 * scale, 0, std::sin(a) * 22 * scale});
    route.Waypoints.emplace_back(&w.transform());
  }

  SceneObject& p = world.create("Player");
  // Activated only once the collider, body, receiver and melee zone are in place, because
  // BenchPlayer::onStart looks up the collider.
  p.setActive(false);
  p.setTag("Player");
  p.setLayer(world.settings().layerNamed("Player"));
  CapsuleCollider& c = p.addComponent<CapsuleCollider>();
  c.setCenter({0, 0.9f, 0});
  c.setRadius(0.35f);
  c.setHeight(1.8f);
  p.addComponent<Rigidbody>().setIsKinematic(true);
  p.addComponent<BenchPlayer>();
  SceneObject& zone = world.create("Melee Zone", &p.transform());
  zone.transform().setLocalPosition({0, 0.9f, 0});
  CapsuleCollider& melee = zone.addComponent<CapsuleCollider>();
  melee.setIsTrigger(true);
  melee.setRadius(1.3f);
  melee.setHeight(2.5f);
  zone.addComponent<MeleeZoneTrigger>();
  p.setActive(true);
  // frame() dereferences this, so it must be set before the settling loop below.
  player = &p.transform();

  // Zombies on a grid, facing every way, patrolling one shared route at random.
  int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(zombies))));
  // The grid keeps 3 units off the outer walls. For 50 zombies side is 8 and spacing 54 / 8 = 6.75
  // at scale 1, with the last rows left partly or wholly empty.
  float spacing = 2 * (half - 3) / static_cast<float>(side);
  for (int i = 0; i < zombies; ++i) {
    Vec3 at{-half + 3 + spacing * (static_cast<float>(i % side) + 0.5f), 0,
            -half + 3 + spacing * (static_cast<float>(i / side) + 0.5f)};
    // 37 shares no factor with 360, so headings repeat only after 360 zombies.
    SceneObject* root = SceneLoader::instantiate(world, "zombie_walker", at, Quat::euler(0, i * 37.0f, 0));
    auto* z = root->getComponentInChildren<AIZombieStateMachine>();
    z->_waypointNetwork.reset(&route);
    z->_randomPatrol = true;
    z->_currentStateType = AIStateType::Patrol;
  }
  for (int i = 0; i < settleFrames; ++i) frame();
}

ZombieArena::~ZombieArena() { GP_manager::isGameStarted = false; }

float ZombieArena::playerDamageTaken() const { return player->gameObject().getComponent<BenchPlayer>()->taken; }

void ZombieArena::frame() {
  // 0.15 radians per second, about 42 seconds a lap. The angular speed is fixed, so the walking
  // speed grows with scale: 2.1 units per second at 1, 4.2 at 2.
  angle += kFrame * 0.15f;
  player->setPosition({std::cos(angle) * 14 * scale, 0, std::sin(angle) * 14 * scale});
  // Stepping after the move lets this frame's systems work with the player's new position.
  world.step(kFrame);
}

}  // namespace bench
}  // namespace gs
