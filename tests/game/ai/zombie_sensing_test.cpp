// [AI][Zombie][Senses] What the sensor makes of the colliders it reports:
// sight within range, field of view and line of sight; hearing by the
// sphere's reach; food only when hungry; the nearer player; beams; and
// the sound spheres themselves.
#include <gtest/gtest.h>

#include <vector>

#include "game/ai/ai_zombie_state.h"
#include "game/missions/gp_flags.h"
#include "tests/game/ai/ai_fixture.h"

namespace gs::test {
namespace {

class SensingTest : public AIWorld {
 protected:
  void SetUp() override {
    AIWorld::SetUp();
    // Senses work before the mission starts; no state acts on what they find here.
    GP_manager::isGameStarted = false;
  }
  // The field of view and the sight range are set first and the test's own function runs after
  // them, so a test can override either.
  ZombieParts zombie(std::function<void(AIZombieStateMachine&)> configure = {}) {
    ZombieOptions o;
    o.configure = [configure](AIZombieStateMachine& sm) {
      sm._fov = 90;
      sm._sight = 1;
      if (configure) configure(sm);
    };
    return makeZombie(o);
  }
  // Two frames: at least one physics step, its reports, then the frame update.
  void sense() { frames(2); }
  // Enough frames for a zombie that goes on sensing the same player to cast
  // its next ray (physics at 50 Hz under 60 Hz frames).
  void senseAgain() { frames(AIZombieState::kPlayerSightSteps * 6 / 5 + 2); }
  // Removes what a table case built.
  void clear(std::initializer_list<SceneObject*> objects) {
    for (SceneObject* o : objects)
      if (o) world.destroyNow(o);
    frames(1);
  }
};

TEST_F(SensingTest, APlayerInFrontIsSeenButNotBehindAWallOrOutsideTheFieldOfView) {
  struct Case {
    const char* name;
    Vec3 player;
    bool wall;
    bool tracking;
    bool seen;
  };
  // A field of view of 90 degrees reaches 45 to each side. The player at (6, 0.5) stands about 85
  // degrees off and is close enough, so it is the angle that hides it. The last row puts the
  // player where the first one does; its shorter sight is set by name below.
  const Case cases[] = {
      {"in front", {0, 0, 6}, false, false, true},
      {"behind a wall", {0, 0, 6}, true, false, false},
      {"behind a wall while tracked", {0, 0, 6}, true, true, true},
      {"beside, outside the field of view", {6, 0, 0.5f}, false, false, false},
      {"behind the zombie", {0, 0, -6}, false, false, false},
      {"beyond sight", {0, 0, 6}, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool beyondSight = std::string(c.name) == "beyond sight";
    ZombieParts z = zombie([&](AIZombieStateMachine& sm) { sm._sight = beyondSight ? 0.4f : 1.0f; });
    // Tracking lets the zombie know of the player through the wall, which is why that row expects
    // a sighting where the row before it expects none.
    if (c.tracking) z.zombie->StartPlayerTracking();
    SceneObject* wall = c.wall ? &makeWall({0, 1.5f, 3}, {4, 3, 0.3f}) : nullptr;
    TestPlayer& player = makePlayer(c.player);
    sense();
    EXPECT_EQ(z.zombie->VisualThreat.type(), c.seen ? AITargetType::Visual_Player : AITargetType::None);
    if (c.seen) {
      // Measured from the sensor and not from the zombie's feet; the player's end is its own
      // position.
      EXPECT_NEAR(z.zombie->VisualThreat.distance(), distance(z.zombie->sensorPosition(), c.player), 1e-4f);
    }
    clear({z.root, wall, &player.gameObject()});
  }
}

TEST_F(SensingTest, TheZombiesOwnBodyNeverHidesThePlayerButAnothersDoes) {
  ZombieParts z = zombie();
  // Its own chest stands right in front of its eyes.
  z.upperBody->transform().setPosition({0, 1.6f, 0.6f});
  makePlayer({0, 0, 6});
  sense();
  EXPECT_EQ(z.zombie->VisualThreat.type(), AITargetType::Visual_Player);

  ZombieOptions other;
  // Stands halfway to the player and faces the first zombie, so its body lies across the line of
  // sight.
  other.position = {0, -0.2f, 3};
  other.yawDegrees = 180;
  makeZombie(other);
  // The player has been sensed before, so the next ray may be some steps away; two frames could
  // still show the old sighting.
  senseAgain();
  EXPECT_EQ(z.zombie->VisualThreat.type(), AITargetType::None) << "another zombie's body blocks the view";
}

TEST_F(SensingTest, AWallBetweenHidesThePlayerWithinAFewStepsAndItsRemovalShowsItAgain) {
  ZombieParts z = zombie();
  makePlayer({0, 0, 6});
  sense();
  ASSERT_EQ(z.zombie->VisualThreat.type(), AITargetType::Visual_Player);
  SceneObject& wall = makeWall({0, 1.5f, 3}, {4, 3, 0.3f});
  senseAgain();
  EXPECT_EQ(z.zombie->VisualThreat.type(), AITargetType::None) << "the wall stands between";
  world.destroyNow(&wall);
  senseAgain();
  EXPECT_EQ(z.zombie->VisualThreat.type(), AITargetType::Visual_Player) << "the wall is gone";
}

TEST_F(SensingTest, ACrowdSeesThePlayerAtOnceWhenItComesIntoTheirSensors) {
  // Zombies whose later rays fall on different steps: each one's first
  // sighting is immediate all the same.
  std::vector<ZombieParts> crowd;
  // One zombie for each step on which a later ray can fall, so no position in that rotation is
  // left untested.
  for (int i = 0; i < AIZombieState::kPlayerSightSteps; ++i) {
    ZombieOptions o;
    o.position = {static_cast<float>(i) * 1.5f - 2, 0, 0};
    o.configure = [](AIZombieStateMachine& sm) {
      sm._fov = 90;
      sm._sight = 1;
    };
    crowd.push_back(makeZombie(o));
  }
  // The zombies run with nobody in sight first, so the player appears in the middle of their
  // rhythm and not at its start.
  frames(2);
  makePlayer({0, 0, 7});
  // Two frames on purpose, not the longer wait: the first sighting must not depend on whose turn
  // it is to cast.
  sense();
  for (const ZombieParts& z : crowd) EXPECT_EQ(z.zombie->VisualThreat.type(), AITargetType::Visual_Player);
}

TEST_F(SensingTest, TheNearerOfTwoPlayerCollidersWins) {
  ZombieParts z = zombie();
  // Half a metre to either side of the middle, so the nearer player does not stand in the way of
  // the farther one and both can be seen.
  makePlayer({0.5f, 0, 7});
  makePlayer({-0.5f, 0, 4});
  sense();
  ASSERT_EQ(z.zombie->VisualThreat.type(), AITargetType::Visual_Player);
  EXPECT_NEAR(z.zombie->VisualThreat.position().z, 4.0f, 1e-4f);
}

TEST_F(SensingTest, ASoundIsHeardUpToItsRadiusOverTwoMinusHearing) {
  struct Case {
    float hearing;
    float radius;
    float beyond;  // metres past the reach r / (2 - hearing); negative = inside
    bool heard;
  };
  // The reach is r / (2 - hearing): 5 / 1 = 5 m, 8 / 2 = 4 m and 6 / 1.5 = 4 m. Each is tried 1 cm
  // inside and 5 cm outside, so a formula that is only slightly off fails.
  const Case cases[] = {{1, 5, -0.01f, true},   {1, 5, 0.05f, false},   {0, 8, -0.01f, true},
                        {0, 8, 0.05f, false},   {0.5f, 6, -0.01f, true}, {0.5f, 6, 0.05f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("hearing " + std::to_string(c.hearing) + " beyond " + std::to_string(c.beyond));
    ZombieParts z = zombie([&](AIZombieStateMachine& sm) { sm._hearing = c.hearing; });
    Vec3 ears = z.zombie->sensorPosition();
    float reach = c.radius / (2.0f - c.hearing);
    // Laid out from the sensor's position, since that is where the reach is measured; from the
    // zombie's feet the small margins would be lost in its height.
    AISoundEmitter& sound = makeSoundSphere(ears + Vec3(reach + c.beyond, 0, 0), c.radius, 0);
    sense();
    EXPECT_EQ(z.zombie->AudioThreat.type(), c.heard ? AITargetType::Audio : AITargetType::None);
    clear({z.root, &sound.gameObject()});
  }
}

TEST_F(SensingTest, TheNearestSoundIsTheLoudestAndAStimulusLastsOnlyWhileReported) {
  ZombieParts z = zombie();
  Vec3 ears = z.zombie->sensorPosition();
  // The farther sound has the larger sphere, 7 against 4, so the test tells nearness from size:
  // the one 3 m away must win.
  makeSoundSphere(ears + Vec3(6, 0, 0), 7, 0);
  AISoundEmitter& near = makeSoundSphere(ears + Vec3(-3, 0, 0), 4, 0);
  sense();
  ASSERT_EQ(z.zombie->AudioThreat.type(), AITargetType::Audio);
  EXPECT_NEAR(z.zombie->AudioThreat.distance(), 3.0f, 1e-3f);
  EXPECT_EQ(z.zombie->AudioThreat.collider(), near.gameObject().getComponent<SphereCollider>());
  world.destroyNow(&near.gameObject());
  sense();
  // The threat has moved on to the sound 6 m away, so the destroyed one was not kept from the
  // earlier steps.
  EXPECT_NEAR(z.zombie->AudioThreat.distance(), 6.0f, 1e-3f);
}

TEST_F(SensingTest, FoodIsNoticedOnlyByAHungryZombieThatHearsNothing) {
  struct Case {
    float satisfaction;
    bool sound;
    bool noticed;
  };
  // Places the limit of hunger: 0.95 ignores the food and 0.9 already notices it. The last case is
  // as hungry as the third, so the sound alone makes the difference.
  for (Case c : {Case{0.95f, false, false}, Case{0.9f, false, true}, Case{0.2f, false, true}, Case{0.2f, true, false}}) {
    SCOPED_TRACE("satisfaction " + std::to_string(c.satisfaction) + (c.sound ? " with a sound" : ""));
    ZombieParts z = zombie([&](AIZombieStateMachine& sm) { sm._satisfaction = c.satisfaction; });
    SceneObject& food = makeFood({0, 0.3f, 4});
    // A sound already heard in the step keeps the zombie's mind off food.
    SceneObject* sound = nullptr;
    if (c.sound) {
      sound = &makeSoundSphere(z.zombie->sensorPosition() + Vec3(2, 0, 0), 5, 0).gameObject();
      sense();
      // The order is set by hand because the sensor may report food before the sound. What the
      // frames found is cleared, the sound is entered as heard, and the food is reported last.
      z.zombie->VisualThreat.Clear();
      z.zombie->AudioThreat.Set(AITargetType::Audio, nullptr, {}, 2);
      z.zombie->OnTriggerEvent(AITriggerEventType::Stay, *food.getComponent<Collider>());
    } else {
      sense();
    }
    EXPECT_EQ(z.zombie->VisualThreat.type(), c.noticed ? AITargetType::Visual_Food : AITargetType::None);
    clear({z.root, &food, sound});
  }
}

TEST_F(SensingTest, ABeamReplacesFoodButNeverAPlayer) {
  ZombieParts z = zombie([](AIZombieStateMachine& sm) {
    sm._satisfaction = 0.1f;
    sm._intelligence = 1;
  });
  // Food at 1.5 m, the beam at 5 m and the player at 8 m: each new arrival is farther away than
  // the one it replaces, so what wins is the kind of target and not the distance.
  makeFood({0, 0.3f, 1.5f});
  sense();
  ASSERT_EQ(z.zombie->VisualThreat.type(), AITargetType::Visual_Food);
  SceneObject& beam = makeBeam({0, 1.6f, 5}, 10);
  sense();
  EXPECT_EQ(z.zombie->VisualThreat.type(), AITargetType::Visual_Light) << "the beam wins over nearer food";
  makePlayer({0, 0, 8});
  sense();
  EXPECT_EQ(z.zombie->VisualThreat.type(), AITargetType::Visual_Player);
  world.destroyNow(&beam);
}

TEST_F(SensingTest, ABeamAggravatesOnlyWithinSightAndIntelligenceOfItsLength) {
  struct Case {
    float sight, intelligence;
    float distance;  // sensor to beam object, beam 10 long
    bool aggravated;
  };
  // Sight and intelligence each limit the distance to their share of the beam's 10 m. At 0.4 that
  // is 4 m, short of 5; at 0.6 it is 6 m, enough for 5.5. The last row also shows that the two are
  // not multiplied, for 0.6 * 0.6 * 10 would be just 3.6 m.
  for (Case c : {Case{1, 1, 5, true}, Case{0.4f, 1, 5, false}, Case{1, 0.4f, 5, false}, Case{0.6f, 0.6f, 5.5f, true}}) {
    SCOPED_TRACE(std::to_string(c.sight) + " " + std::to_string(c.intelligence) + " " + std::to_string(c.distance));
    ZombieParts z = zombie([&](AIZombieStateMachine& sm) {
      sm._sight = c.sight;
      sm._intelligence = c.intelligence;
    });
    SceneObject& beam = makeBeam(z.zombie->sensorPosition() + Vec3(0, 0, c.distance), 10);
    sense();
    EXPECT_EQ(z.zombie->VisualThreat.type(), c.aggravated ? AITargetType::Visual_Light : AITargetType::None);
    clear({z.root, &beam});
  }
}

TEST_F(SensingTest, ATaggedColliderOfTheWrongKindIsIgnoredWithOneLogLine) {
  ZombieParts z = zombie();
  SceneObject& fake = world.create("Fake Beam");
  // Carries the beam's tag on a sphere, while a beam is expected to be a box.
  fake.setTag("Flash Light");
  fake.transform().setPosition({0, 1.6f, 3});
  fake.addComponent<SphereCollider>().setIsTrigger(true);
  fake.addComponent<Rigidbody>().setIsKinematic(true);
  frames(10);
  EXPECT_EQ(z.zombie->VisualThreat.type(), AITargetType::None);
  // The collider stays in the sensor for ten frames, so a line for every report would give more
  // than one.
  EXPECT_EQ(logCount("is not a box"), 1);
}

TEST_F(SensingTest, ASoundSphereGrowsAtOnceAndShrinksOverItsDecayTime) {
  AISoundEmitter& sound = makeSoundSphere({0, 0, 0}, 20, 2);
  frames(1);
  sound.SetRadius(5, false);
  // Lets the time pass itself, so two calls with 1 s read the radius at 1 s and at 2 s after the
  // change.
  auto radiusAfter = [&](float s) {
    seconds(s);
    return sound.radius();
  };
  // Halfway through the 2 s decay the radius is halfway from 20 to 5, which is 12.5. It shrinks by
  // 7.5 m a second, or 0.125 m a frame, so the tolerance allows for between two and three frames.
  EXPECT_NEAR(radiusAfter(1.0f), 12.5f, 0.35f);
  EXPECT_NEAR(radiusAfter(1.0f), 5.0f, 1e-4f);
  // Growing does not wait for the decay time: 5 becomes 30 within two frames, even though the flag
  // is false.
  sound.SetRadius(30, false);
  frames(2);
  EXPECT_FLOAT_EQ(sound.radius(), 30.0f);
  // With the flag true shrinking is immediate as well; the same call with false would take the 2
  // s.
  sound.SetRadius(0, true);
  frames(2);
  EXPECT_FLOAT_EQ(sound.radius(), 0.0f);
  EXPECT_FALSE(sound.gameObject().getComponent<SphereCollider>()->enabled()) << "a sphere of radius 0 is off";
}

}  // namespace
}  // namespace gs::test
