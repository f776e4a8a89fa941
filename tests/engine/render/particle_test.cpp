// [Render][Particles] Emission, bursts, lifetime, gravity, spaces, the
// quality budget and collisions reported to components.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "engine/render/quality_settings.h"
#include "tests/support/record_round_trip.h"

namespace gs::test {
namespace {

// Steps a particle system by hand through emission, ageing, movement and collision. The fixture
// turns off whatever would emit or move particles by itself, so a test switches on only what it
// checks, calls Emit or Play, and then simulate for each step of time. The quality level and the
// collision query are static and shared by all systems, so the fixture sets the first before each
// test and clears the second after it.
class Particles : public ::testing::Test {
 protected:
  void SetUp() override {
    QualitySettings::setQualityLevel(QualitySettings::levelCount() - 1);
    // Fields first, then the object comes alive: the order scene data takes.
    SceneObject& o = world.create("Blood");
    o.setActive(false);
    ps = &o.addComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->looping = false;
    ps->emissionRate = 0;
    ps->startLifetime = 1;
    ps->startSpeed = 0;
    ps->shapeRadius = 0;
    o.setActive(true);
  }
  // The query installed below captures a test's local variables by reference, and those are gone
  // once its body ends.
  void TearDown() override { ParticleSystem::setCollisionQuery(nullptr); }
  World world;
  ParticleSystem* ps = nullptr;
};

TEST_F(Particles, ShouldEmitOnDemandAndLetParticlesDieAtTheEndOfTheirLife) {
  ps->Emit(60);
  EXPECT_EQ(ps->particleCount(), 60);
  EXPECT_FALSE(ps->isPlaying());
  ps->simulate(0.99f);
  EXPECT_EQ(ps->particleCount(), 60);
  // The ages add up to 1.01, just past the lifetime of 1.
  ps->simulate(0.02f);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, ShouldFireBurstsOncePerCycleAndLoop) {
  ps->duration = 1;
  ps->looping = true;
  ps->startLifetime = 0.1f;
  ps->bursts = {{0.0f, 5}, {0.5f, 3}};
  ps->Play();
  // The five live on although the step is longer than their lifetime of 0.1: a particle born
  // during a step is not aged by that step. The next step, to 0.75, removes them and fires the
  // three.
  ps->simulate(0.25f);
  EXPECT_EQ(ps->particleCount(), 5);
  ps->simulate(0.5f);  // the 0.5 s burst; the first five have died
  EXPECT_EQ(ps->particleCount(), 3);
  ps->simulate(0.3f);  // into the next cycle: its 0 s burst again
  EXPECT_EQ(ps->particleCount(), 5);
  ps->Stop();
  ps->simulate(2.0f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isAlive());
}

TEST_F(Particles, ShouldEmitAtTheRateWithoutLosingFractions) {
  ps->emissionRate = 30;
  ps->duration = 10;
  ps->startLifetime = 100;
  ps->Play();
  // Each step owes half a particle. Rounding that down every time would emit none, so the
  // remainder must carry over to the next step.
  for (int i = 0; i < 60; ++i) ps->simulate(1.0f / 60.0f);
  EXPECT_NEAR(ps->particleCount(), 30, 1);
}

TEST_F(Particles, ShouldFallUnderGravityInWorldSpaceWhileTheEmitterMoves) {
  ps->simulationSpace = SimulationSpace::World;
  ps->gravityModifier = 1;
  ps->Emit(1);
  ps->transform().setPosition({10, 0, 0});  // world particles stay behind
  // In one step the speed first grows to 4.905 and then moves the particle by 2.45, which is g
  // times 0.25. The exact fall would be half of that.
  ps->simulate(1.0f / 2);
  ASSERT_EQ(ps->particleCount(), 1);
  Vec3 p = ps->particleWorldPosition(ps->particles()[0]);
  EXPECT_NEAR(p.x, 0, 1e-4f);
  EXPECT_NEAR(p.y, -9.81f * 0.25f, 0.05f);  // v grows by g dt each step

  // Removes the world-space particle, so that index 0 below is the new local one.
  ps->Clear();
  ps->simulationSpace = SimulationSpace::Local;
  ps->gravityModifier = 0;
  ps->Emit(1);
  // The emitter goes from 10 to 20; a particle that stayed behind would still read 10.
  ps->transform().setPosition({20, 0, 0});  // local particles follow
  EXPECT_NEAR(ps->particleWorldPosition(ps->particles()[0]).x, 20, 0.2f);
}

TEST_F(Particles, ShouldKeepWithinTheQualityBudget) {
  ps->maxParticles = 100;
  QualitySettings::setQualityLevel(0);  // "Fastest": a quarter of the particles
  ps->Emit(1000);
  EXPECT_EQ(ps->particleCount(), 25);
  EXPECT_EQ(ps->effectiveMaxParticles(), 25);
  // The budget follows the level at once: 25 are alive, so 75 of the next 1000 fit.
  QualitySettings::setQualityLevel(QualitySettings::levelCount() - 1);
  ps->Emit(1000);
  EXPECT_EQ(ps->particleCount(), 100);
}

// Notes the name of the other side of each collision. The emitter and the object hit both carry
// one, so reports can be checked in both directions.
struct FireListener final : Component, ParticleCollisionListener {
  GS_COMPONENT(FireListener, Component)
 public:
  std::vector<std::string> hits;
  void onParticleCollision(SceneObject& other) override { hits.push_back(other.name()); }
};

TEST_F(Particles, ShouldBounceOffTheWorldAndReportEachObjectHitOncePerFrame) {
  SceneObject& player = world.create("Player");
  auto& playerEar = player.addComponent<FireListener>();
  auto& fireEar = ps->gameObject().addComponent<FireListener>();
  int queried = 0;
  // A floor at y = 0 belonging to the player, on layer 10.
  ParticleSystem::setCollisionQuery([&](Vec3 from, Vec3 to, int mask, ParticleHit& hit) {
    ++queried;
    // Only a path that starts at or above the floor and ends below it counts as a hit, which also
    // keeps the divisor of t above zero.
    if (!(mask & (1 << 10)) || from.y < 0 || to.y >= 0) return false;
    // From 0.1 down to -0.1 gives t of 0.5, so the hit point lies on y = 0.
    float t = from.y / (from.y - to.y);
    hit.point = from + (to - from) * t;
    hit.normal = {0, 1, 0};
    hit.object = &player;
    return true;
  });
  ps->collision = true;
  ps->bounce = 0.5f;
  ps->collidesWith.value = 1 << 10;
  ps->simulationSpace = SimulationSpace::World;
  ps->shape = ParticleShape::Cone;
  // No angle and no radius send all three particles straight along the emitter's forward axis,
  // which is turned downwards below.
  ps->shapeAngle = 0;
  ps->shapeRadius = 0;
  ps->startSpeed = 4;
  ps->transform().setPosition({0, 0.1f, 0});
  ps->transform().setForward({0, -1, 0});
  ps->Emit(3);
  ps->simulate(0.05f);
  // One query for each particle in the step, yet the three hits reach each listener as a single
  // report.
  EXPECT_EQ(queried, 3);
  EXPECT_EQ(fireEar.hits, std::vector<std::string>{"Player"});
  EXPECT_EQ(playerEar.hits, std::vector<std::string>{"Blood"});
  for (const Particle& p : ps->particles()) {
    EXPECT_GE(p.position.y, 0);
    EXPECT_NEAR(p.velocity.y, 2.0f, 1e-3f);  // half the speed, upwards
  }
  // Another layer: no hits.
  ps->collidesWith.value = 1;
  ps->Clear();
  ps->Emit(1);
  ps->simulate(0.05f);
  EXPECT_EQ(fireEar.hits.size(), 1u);
}

TEST(ParticleBursts, ABurstReadsBackWhatItWritesAndRefusesNegativeTimesAndCounts) {
  IdentityContext ctx;
  expectRecordRoundTrip<ParticleBurst>({{"time", 0.5}, {"count", 30}}, ctx);
  for (const char* broken : {R"({"time": -1})", R"({"count": -3})", R"({"count": 2.5})"}) {
    ParticleBurst burst;
    EXPECT_NE(FieldCodec<ParticleBurst>::decode(Json::parse(broken), burst, ctx), "") << broken;
    // A refused record leaves the count at its default of 10, even when the count itself was the
    // bad value.
    EXPECT_EQ(burst.count, 10) << broken;
  }
}

}  // namespace
}  // namespace gs::test

namespace gs::test {
// FireListener sits in the unnamed namespace above, whose names are visible here in the enclosing
// one.
GS_REGISTER_COMPONENT(FireListener)
}
