// [Enemies][Scenario] The shipped enemies in a small walled yard, headless
// with a fixed seed: each humanoid kind chases the first-person player,
// hurts it, and dies to gun rays, its death counted once with the
// mission; the bomber runs in and ends the mission, or lies harmless when
// shot first; the snowman rises when seen and its blast hurts the player.
#include "app/game_setup.h"
#include "engine/core/scene_loader.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "game/enemies/enemy_damage_api.h"
#include "game/enemies/snowman.h"
#include "game/enemies/suicide.h"
#include "game/missions/gp_flags.h"
#include "game/progress/player_pref.h"
#include "tests/game/enemies/enemy_fixture.h"

namespace gs::test {
namespace {

class YardTest : public EnemyWorld {
 protected:
  void SetUp() override {
    EnemyWorld::SetUp();
    connectParticlesToPhysics();  // the spitter's bile lands as in the game
    floorWithMesh(50);
    gp = &world.create("GP_Manager").addComponent<GP_manager>();
    frames(1);
    // The manager starts with the mission's introduction on, and the
    // enemies wait through it: the yard's mission is under way at once.
    gp->_StartGame();
    PlayerPref::TotalEnemyToBeKilled = 10;
  }
  SceneObject& spawn(const std::string& kind, Vec3 at) {
    std::string error;
    SceneObject* root = SceneLoader::instantiate(world, kind, at, Quat::euler(0, 180, 0), nullptr, &error);
    EXPECT_TRUE(root) << error;
    return *root;
  }
  // The guns' second ray: from the player's eye at the target, onto the
  // layers a gun's ray mask names, into whatever takes enemy damage.
  bool shoot(Vec3 eye, Vec3 target, int damage) {
    RaycastHit hit;
    int mask = (1 << layer("Default")) | (1 << layer("AI Body Part"));
    if (!Physics::raycast(eye, (target - eye).normalized(), hit, 60, mask, QueryTriggerInteraction::Ignore))
      return false;
    SceneObject& struck = hit.collider->gameObject();
    if (!struck.compareTag("HitedEnemy")) return false;
    auto* enemy = struck.getComponent<EnemyDamageReceiver>();
    if (enemy) enemy->SetDamage(damage);
    return enemy != nullptr;
  }
  void TearDown() override {
    ParticleSystem::setCollisionQuery(nullptr);
    EnemyWorld::TearDown();
  }
  GP_manager* gp = nullptr;
};

TEST_F(YardTest, EachKindChasesHurtsAndDiesToTheGuns) {
  int kills = 0;
  for (const char* kind : {"enemy_brute", "enemy_spitter", "enemy_runner"}) {
    RecordingPlayer& player = firstPersonPlayer({0, 0, 8});
    SceneObject& enemy = spawn(kind, {0, 0, -14});
    EnemyHealth* health = enemy.getComponentInChildren<EnemyHealth>();
    ASSERT_TRUE(health) << kind;
    Vec3 start = enemy.transform().position();
    for (int i = 0; i < static_cast<int>(25 / kFrame) && player.taken <= 0; ++i) frames(1);
    EXPECT_GT(player.taken, 0) << kind << " never hurt the player";
    EXPECT_GT(distance(enemy.transform().position(), start), 3.0f) << kind << " never came for the player";
    Vec3 eye = player.transform().position() + Vec3{0, 1.6f, 0};
    int shots = 0;
    while (!health->dead() && shots < 100) {
      Vec3 chest = enemy.transform().position() + Vec3{0, 1.2f, 0};
      if (shoot(eye, chest, 34)) ++shots;
      else break;
      frames(3);
    }
    EXPECT_TRUE(health->dead()) << kind << " after " << shots << " hits";
    ++kills;
    seconds(1);
    EXPECT_EQ(PlayerPref::ZombieKilled, kills) << kind;
    world.destroyNow(&enemy);
    world.destroyNow(&player.gameObject());
  }
}

TEST_F(YardTest, BomberRunsInAndEndsTheMissionUnlessShotFirst) {
  keyboardPlayer({0, 0, 10});
  SceneObject& bomber = spawn("enemy_bomber", {0, 0, -14});
  Suicide* s = bomber.getComponentInChildren<Suicide>();
  ASSERT_TRUE(s);
  for (int i = 0; i < static_cast<int>(20 / kFrame) && !s->isDead; ++i) frames(1);
  EXPECT_TRUE(s->is_suiciderNearbyShow);
  EXPECT_TRUE(s->isDead);
  seconds(1.2f);
  EXPECT_TRUE(gp->resultShown());
}

TEST_F(YardTest, ABomberShotBeforeItArrivesLiesHarmless) {
  Health& player = keyboardPlayer({0, 0, 10});
  SceneObject& bomber = spawn("enemy_bomber", {0, 0, -14});
  EnemyHealth* health = bomber.getComponentInChildren<EnemyHealth>();
  seconds(1);
  for (int i = 0; i < 10 && !health->dead(); ++i) {
    shoot({0, 1.6f, 10}, bomber.transform().position() + Vec3{0, 1.2f, 0}, 34);
    frames(1);
  }
  ASSERT_TRUE(health->dead());
  player.transform().setPosition(bomber.transform().position() + Vec3{0.5f, 0, 0});
  seconds(3);
  EXPECT_FALSE(gp->resultShown());
  EXPECT_FLOAT_EQ(player.health, 100);
  EXPECT_EQ(PlayerPref::ZombieKilled, 1);
}

TEST_F(YardTest, SnowmanRisesWhenSeenAndItsBlastHurts) {
  SceneObject& cam = world.create("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 1.6f, 12});
  cam.transform().setRotation(Quat::euler(0, 180, 0));
  cam.addComponent<Camera>();
  Health& player = keyboardPlayer({0, 0, 12});
  SceneObject& root = spawn("enemy_snowman", {0, 0, 0});
  snowman* s = root.getComponentInChildren<snowman>();
  ASSERT_TRUE(s);
  seconds(2);
  EXPECT_EQ(s->behaviour, "idle");
  Ref<SceneObject> alive(&root);
  player.transform().setPosition({0, 0, 1.5f});
  seconds(1);
  EXPECT_FALSE(alive.get());
  EXPECT_LT(player.health, 100);
}

}  // namespace
}  // namespace gs::test
