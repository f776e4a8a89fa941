// [Enemies][Damage] Hit points go by the blow plus the enemy's own extra;
// the guns' second ray finds the hit box; fists and fire reach the player
// the scene has, the first-person one or the keyboard set-up; a dead enemy
// hurts no one; a death counts one kill with the mission.
#include "app/game_setup.h"
#include "engine/render/particle_system.h"
#include "game/missions/gp_flags.h"
#include "game/progress/player_pref.h"
#include "game/weapons/gun_control_system.h"
#include "tests/game/enemies/enemy_fixture.h"

namespace gs::test {
namespace {

class DamageTest : public EnemyWorld {};

TEST_F(DamageTest, EachBlowTakesItsDamagePlusTheEnemysOwnAndMarksAHit) {
  struct Case {
    int extra;
    std::vector<int> blows;  // -1: the blow without an amount
    int healthLeft;
  } cases[] = {{1, {34}, 65}, {1, {-1}, 99}, {5, {10, -1, 20}, 55}, {0, {100}, 0}, {1, {60, 60}, -22}};
  for (const Case& c : cases) {
    EnemyParts e = makeEnemy();
    e.hitBox->damage = c.extra;
    frames(1);
    for (int blow : c.blows) {
      e.ai->Hited = false;
      if (blow < 0) e.hitBox->SetDamage();
      else e.hitBox->SetDamage(blow);
      EXPECT_TRUE(e.ai->Hited);
    }
    EXPECT_EQ(e.health->health, c.healthLeft);
    world.destroyNow(e.root);
  }
}

TEST_F(DamageTest, TheGunsSecondRayFindsTheHitBox) {
  // The gun's ray leaves the world's origin along the gun's forward (+z).
  EnemyParts e = makeEnemy({.position = {0, -0.9f, 6}});
  SceneObject& gunObject = world.create("Gun");
  GunControlSystem& gun = gunObject.addComponent<GunControlSystem>();
  gun.gunDamage = 34;
  gun.rangeshot = 60;
  gun._weaponRayLayerMask.value = (1 << layer("Default")) | (1 << layer("AI Body Part"));
  frames(2);
  gun.GunShot();
  EXPECT_EQ(e.health->health, 100 - 34 - 1);
  EXPECT_TRUE(e.ai->Hited);
  // Once dead its hit box is off: the next shot passes through.
  e.health->health = 10;
  gun.GunShot();
  ASSERT_TRUE(e.health->dead());
  gun.GunShot();
  EXPECT_EQ(e.health->health, 10 - 35);
}

class FistTest : public EnemyWorld {
 protected:
  // A fist trigger one metre in front of an enemy that stands still.
  EnemyParts fistedEnemy(int damage) {
    return makeEnemy({.position = {0, 0, 0}, .brain = false, .configure = [damage, this](EnemyParts& p) {
                        SceneObject& fist = world.create("Fist", &p.root->transform());
                        fist.setLayer(layer("AI Trigger"));
                        fist.transform().setLocalPosition({0, 1.2f, 1.0f});
                        SphereCollider& s = fist.addComponent<SphereCollider>();
                        s.setIsTrigger(true);
                        s.setRadius(0.2f);
                        fist.addComponent<Rigidbody>().setIsKinematic(true);
                        fist.addComponent<EnemyAttack>().Damage = damage;
                      }});
  }
};

TEST_F(FistTest, ABlowReachesTheKeyboardSetUpsHealthOncePerContact) {
  fistedEnemy(25);
  Health& player = keyboardPlayer({0, 0, 6});
  frames(2);
  player.transform().setPosition({0, 0, 1.2f});
  frames(5);
  EXPECT_FLOAT_EQ(player.health, 75);
  player.transform().setPosition({0, 0, 6});
  frames(2);
  player.transform().setPosition({0, 0, 1.2f});
  frames(2);
  EXPECT_FLOAT_EQ(player.health, 50);
}

TEST_F(FistTest, ABlowReachesTheFirstPersonPlayerThroughTheRegistry) {
  fistedEnemy(25);
  RecordingPlayer& player = firstPersonPlayer({0, 0, 6});
  frames(2);
  player.transform().setPosition({0, 0, 1.2f});
  frames(5);
  EXPECT_EQ(player.blows, 1);
  EXPECT_NEAR(player.taken, 25.0f, 1e-3f);
}

TEST_F(FistTest, ADeadEnemysFistHurtsNoOne) {
  EnemyParts e = fistedEnemy(25);
  Health& player = keyboardPlayer({0, 0, 6});
  frames(2);
  e.hitBox->SetDamage(200);
  player.transform().setPosition({0, 0, 1.2f});
  frames(5);
  EXPECT_FLOAT_EQ(player.health, 100);
}

TEST_F(DamageTest, FireParticlesHurtThePlayerTheyHitAndNothingElse) {
  connectParticlesToPhysics();
  Health& player = keyboardPlayer({0, 0, 4});
  box({3, 1, 4}, {1, 2, 1});  // a pillar beside the player that the fire also hits
  auto spray = [&](Vec3 at) {
    SceneObject& o = world.create("Spit");
    o.setActive(false);
    o.transform().setPosition(at);
    ParticleSystem& ps = o.addComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.looping = false;
    ps.emissionRate = 0;
    ps.startSpeed = 12;
    ps.startLifetime = 1.5f;
    ps.shapeAngle = 0;
    ps.simulationSpace = SimulationSpace::World;
    ps.collision = true;
    ps.lifetimeLoss = 1;
    ps.collidesWith.value = (1 << layer("Default")) | (1 << layer("Player"));
    o.addComponent<EnemyFireAttack>().Damage = 3;
    o.setActive(true);
    return &ps;
  };
  // A hit object hears of a spray once a frame: five gobs, a little apart.
  ParticleSystem* atPlayer = spray({0, 1, 0});
  ParticleSystem* atPillar = spray({3, 1, 0});
  for (int gob = 0; gob < 5; ++gob) {
    atPlayer->Emit(1);
    atPillar->Emit(1);
    seconds(0.2f);
  }
  seconds(1);
  EXPECT_FLOAT_EQ(player.health, 100 - 5 * 3);
  ParticleSystem::setCollisionQuery(nullptr);
}

TEST_F(DamageTest, ADeathCountsOneKillWithTheMission) {
  SceneObject& holder = world.create("GP_Manager");
  GP_manager& gp = holder.addComponent<GP_manager>();
  frames(1);
  PlayerPref::TotalEnemyToBeKilled = 5;
  EnemyParts a = makeEnemy({.position = {0, 0, 0}});
  EnemyParts b = makeEnemy({.position = {5, 0, 0}});
  frames(1);
  for (int shot = 0; shot < 6; ++shot) a.hitBox->SetDamage(40);
  seconds(1);
  EXPECT_EQ(PlayerPref::ZombieKilled, 1);
  b.hitBox->SetDamage(500);
  seconds(1);
  EXPECT_EQ(PlayerPref::ZombieKilled, 2);
  EXPECT_FALSE(gp.resultShown());
}

}  // namespace
}  // namespace gs::test
