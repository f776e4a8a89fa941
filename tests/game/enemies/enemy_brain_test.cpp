// [Enemies][Brain] The scripted enemy's brain on a navigation mesh: it waits
// until the player enters its zone and then chases for good, slows within
// minDistance and speeds up only beyond minDistance + 0.5, attacks four
// times (each attack counted once, as it starts) and then shouts, stands
// still while a blocking animation plays, flinches for one step when hit,
// and dies once.
#include <cmath>

#include "tests/game/enemies/enemy_fixture.h"

namespace gs::test {
namespace {

using B = EnemyBehaviorList;

class BrainTest : public EnemyWorld {
 protected:
  void SetUp() override {
    EnemyWorld::SetUp();
    floorWithMesh();
  }
};

TEST_F(BrainTest, WaitsUntilThePlayerComesNearThenChasesForGood) {
  EnemyParts e = makeEnemy({.position = {0, 0, -10}, .detectionRadius = 8});
  Health& player = keyboardPlayer({0, 0, 10});
  seconds(1);
  EXPECT_FALSE(e.ai->PlayerVisible);
  EXPECT_TRUE(e.agent->isStopped());
  EXPECT_EQ(e.control->CurrentBehavior, B::Idle);
  Vec3 at = e.root->transform().position();
  EXPECT_LT(Vec2(at.x, at.z + 10).magnitude(), 0.05f);

  player.transform().setPosition({0, 0, -3});
  frames(2);
  EXPECT_TRUE(e.ai->PlayerVisible);
  // The player runs off, out of the zone: the enemy follows all the same.
  player.transform().setPosition({0, 0, 15});
  seconds(3);
  EXPECT_TRUE(e.ai->PlayerVisible);
  EXPECT_GT(e.root->transform().position().z, -5.0f);
  EXPECT_TRUE(e.control->CurrentBehavior == B::Walk || e.control->CurrentBehavior == B::Run);
}

TEST_F(BrainTest, SlowsWithinMinDistanceAndSpeedsUpOnlyHalfAMetreBeyond) {
  EnemyParts e = makeEnemy({.position = {0, 0, -15}, .detectionRadius = 40});
  e.ai->minDistance = 5;
  Health& player = keyboardPlayer({0, 0, 0});
  float previous = e.ai->maxSpeed;
  bool sawNear = false, sawBandKeepingNear = false, sawFarAgain = false;
  for (int step = 0; step < 900; ++step) {
    // After the enemy has come near, the player backs away slowly.
    if (sawNear) player.transform().setPosition(player.transform().position() + Vec3{0, 0, 0.03f});
    // The way the brain reads in this step: the length planned so far.
    bool chasing = e.ai->PlayerVisible && (e.agent->hasPath() || e.agent->pathPending());
    float remaining = e.agent->remainingDistance();
    frames(1);
    float now = e.ai->maxSpeed;
    if (!chasing) {
      previous = now;
      continue;
    }
    if (!std::isfinite(remaining)) {
      EXPECT_EQ(now, previous) << "the way's length is unknown, so the speed stays";
    } else if (remaining <= 5.0f) {
      EXPECT_EQ(now, 1.0f) << remaining;
      sawNear = true;
    } else if (remaining > 5.5f) {
      EXPECT_EQ(now, 4.0f) << remaining;
      if (sawNear) sawFarAgain = true;
    } else {
      EXPECT_EQ(now, previous) << remaining;
      if (sawNear && now == 1.0f) sawBandKeepingNear = true;
    }
    previous = now;
    if (sawFarAgain) break;
  }
  EXPECT_TRUE(sawNear);
  EXPECT_TRUE(sawBandKeepingNear);
  EXPECT_TRUE(sawFarAgain);
}

TEST_F(BrainTest, FourAttacksEachCountedOnceThenAShoutThenFourMore) {
  EnemyParts e = makeEnemy({.position = {0, 0, 0}, .reachRadius = 2.5f});
  e.ai->attackList = {B::Attack1, B::Attack2, B::Attack3};
  keyboardPlayer({0, 0, 1.5f});
  std::vector<std::pair<int, B>> starts;  // attack count and attack, as each begins
  std::vector<int> lengths;               // steps each attack was held
  int count = e.ai->attackCount, held = 0;
  for (int step = 0; step < 600 && starts.size() < 10; ++step) {
    frames(1);
    if (e.ai->attackCount != count) {
      if (!starts.empty()) lengths.push_back(held);
      count = e.ai->attackCount;
      starts.emplace_back(count, e.ai->attackUnderway());
      held = 0;
    }
    ++held;
  }
  ASSERT_EQ(starts.size(), 10u);
  for (std::size_t i = 0; i < starts.size(); ++i) {
    auto [n, attack] = starts[i];
    if (i == 4 || i == 9) {
      EXPECT_EQ(n, 0) << i;
      EXPECT_EQ(attack, B::Shout) << i;
    } else {
      EXPECT_EQ(n, static_cast<int>(i % 5) + 1) << i;
      EXPECT_TRUE(attack == B::Attack1 || attack == B::Attack2 || attack == B::Attack3) << i;
    }
  }
  // An attack holds for its whole swing, never a single step.
  for (int steps : lengths) EXPECT_GT(steps, 10);
}

TEST_F(BrainTest, PlayerSlippingOutAfterFourAttacksDrawsAShout) {
  EnemyParts e = makeEnemy({.position = {0, 0, 0}, .reachRadius = 2.5f});
  Health& player = keyboardPlayer({0, 0, 1.5f});
  for (int step = 0; step < 600 && e.ai->attackCount < 4; ++step) frames(1);
  ASSERT_EQ(e.ai->attackCount, 4);
  player.transform().setPosition({0, 0, 12});
  B seen = B::None;
  for (int step = 0; step < 100 && seen != B::Shout; ++step) {
    frames(1);
    seen = e.ai->attackUnderway();
  }
  EXPECT_EQ(seen, B::Shout);
  EXPECT_EQ(e.ai->attackCount, 0);
}

TEST_F(BrainTest, AnEmptyAttackListIsRefusedOnceAndNeverIndexed) {
  EnemyParts e = makeEnemy({.position = {0, 0, 0}, .reachRadius = 2.5f,
                            .configure = [](EnemyParts& p) { p.ai->attackList.clear(); }});
  keyboardPlayer({0, 0, 1.5f});
  seconds(3);
  EXPECT_EQ(logCount("has an empty attackList"), 1);
  EXPECT_EQ(e.ai->attackCount, 0);
  EXPECT_EQ(e.ai->attackUnderway(), B::None);
}

TEST_F(BrainTest, HitShowsForOneStepThenTheChaseGoesOn) {
  EnemyParts e = makeEnemy({.position = {0, 0, -12}, .detectionRadius = 40});
  keyboardPlayer({0, 0, 10});
  for (int step = 0; step < 200; ++step) {
    frames(1);
    if (e.control->CurrentBehavior == B::Walk || e.control->CurrentBehavior == B::Run) break;
  }
  ASSERT_TRUE(e.control->CurrentBehavior == B::Walk || e.control->CurrentBehavior == B::Run);
  e.hitBox->SetDamage(5);
  frames(1);
  EXPECT_EQ(e.control->CurrentBehavior, B::GetHit);
  frames(1);
  EXPECT_TRUE(e.control->CurrentBehavior == B::Walk || e.control->CurrentBehavior == B::Run);
}

TEST_F(BrainTest, StandsStillWhileABlockingAnimationPlays) {
  EnemyParts e = makeEnemy(
      {.position = {0, 0, -10},
       .detectionRadius = 40,
       .brain = true,
       .controller = R"({"layers": [{"name": "Base", "defaultState": "Idle", "states": [
           {"name": "Idle", "clip": "zombie_idle"}, {"name": "Swing", "clip": "zombie_attack"}]}]})",
       .table = {{"Swing", B::Attack1, ""}}});
  e.ai->AnimationBlock = {"Swing"};
  keyboardPlayer({0, 0, 10});
  seconds(1);
  ASSERT_FALSE(e.agent->isStopped());
  e.animator->Play("Swing", 0, 0.0f);
  frames(2);
  EXPECT_TRUE(e.agent->isStopped());
  // It brakes, then stands.
  while (e.animator->GetCurrentAnimatorStateInfo(0).normalizedTime < 0.6f) frames(1);
  Vec3 at = e.root->transform().position();
  while (e.animator->GetCurrentAnimatorStateInfo(0).normalizedTime < 0.85f) frames(1);
  EXPECT_TRUE(e.agent->isStopped());
  EXPECT_LT(distance(e.root->transform().position(), at), 0.05f);
  while (e.animator->GetCurrentAnimatorStateInfo(0).normalizedTime < 0.95f) frames(1);
  frames(1);
  EXPECT_FALSE(e.agent->isStopped());
}

TEST_F(BrainTest, DiesOnceAndStaysDead) {
  EnemyParts e = makeEnemy({.position = {0, 0, -5}, .detectionRadius = 40});
  keyboardPlayer({0, 0, 5});
  int deaths = 0;
  e.health->OnDeath.addListener([&] { ++deaths; });
  seconds(1);
  e.hitBox->SetDamage(150);
  e.hitBox->SetDamage(30);  // a second bullet into the falling body
  seconds(2);
  EXPECT_EQ(deaths, 1);
  EXPECT_TRUE(e.health->dead());
  EXPECT_EQ(e.control->CurrentBehavior, B::Dead);
  EXPECT_FALSE(e.agent->enabled());
  for (const Ref<Collider>& c : e.health->colliderList) EXPECT_FALSE(c->enabled());
  // Nothing that would be done again is done again: re-enabling the agent sticks.
  e.agent->setEnabled(true);
  frames(3);
  EXPECT_TRUE(e.agent->enabled());
  EXPECT_EQ(e.control->CurrentBehavior, B::Dead);
}

}  // namespace
}  // namespace gs::test
