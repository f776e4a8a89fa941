// [World][RaiseSpears][SpearDamage] A spear trap springs once when the
// player steps in, its spears rise to their height and stay, they hurt
// either player set-up only while rising, and the trap shows its creature
// (or rises alone, saying so once).
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/player/character_manager.h"
#include "game/player/health.h"
#include "game/world/raise_spears.h"
#include "game/world/spear_damage.h"
#include "game/world/spear_trap_creature.h"
#include "tests/game/world/world_fixture.h"
#include "tests/support/log_capture.h"

namespace gs::test {
namespace {

// A creature that only notes that the trap showed it.
class ShownCreature : public Component, public SpearTrapCreature {
  GS_COMPONENT(ShownCreature, Component)

 public:
  void SetShow(bool value) override { shown = value; }
  bool shown = false;
};
GS_REGISTER_COMPONENT(ShownCreature)

class SpearTrapTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The spears lie 1.2 m down and rise 2.5 m a second; their tips' trigger
    // reaches 0.4 m above the ground once they are up.
    load(R"({"objects": [
      {"id": "trap", "name": "Trap", "components": [
        {"type": "BoxCollider", "isTrigger": true, "center": [0, 0.5, 0], "size": [2, 1, 2]},
        {"type": "RaiseSpears", "id": "raise", "positionY": 0, "step": 2.5, "objSpears": "spears"}],
       "children": [{"id": "spears", "name": "Spears", "position": [0, -1.2, 0], "components": [
         {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
         {"type": "BoxCollider", "isTrigger": true, "center": [0, 0.2, 0], "size": [1.6, 0.4, 1.6]},
         {"type": "SpearDamage", "trap": "raise", "damage": 60}]}]}]})");
    trap = &component<RaiseSpears>("Trap");
    spears = &named("Spears").transform();
    frames(1);
  }
  // Steps a body in from beside the trap.
  void stepIn(SceneObject& who) {
    who.transform().setPosition({4, 0.9f, 0});
    frames(1);
    who.transform().setPosition({0, 0.9f, 0});
    frames(1);
  }

  RaiseSpears* trap = nullptr;
  Transform* spears = nullptr;
};

TEST_F(SpearTrapTest, ThePlayerSpringsItOnceAndTheSpearsStopAtTheirHeight) {
  SceneObject& zombie = body("Zombie", {4, 0.9f, 0});
  stepIn(zombie);
  seconds(0.5f);
  EXPECT_FALSE(trap->raiseSpears) << "only the player springs it";
  EXPECT_FLOAT_EQ(spears->localPosition().y, -1.2f);

  SceneObject& player = body("Walker", {4, 0.9f, 4}, "Player");
  stepIn(player);
  EXPECT_TRUE(trap->raiseSpears);
  seconds(0.2f);
  float partWay = spears->localPosition().y;
  EXPECT_NEAR(partWay, -1.2f + 2.5f * 0.2f, 2.5f * 0.04f) << "2.5 m a second";
  seconds(0.5f);
  EXPECT_FLOAT_EQ(spears->localPosition().y, 0.0f) << "exactly at their height";
  EXPECT_FALSE(trap->rising());
  player.transform().setPosition({4, 0.9f, 4});
  seconds(0.2f);
  stepIn(player);
  seconds(0.5f);
  EXPECT_FLOAT_EQ(spears->localPosition().y, 0.0f) << "they stay up";
}

TEST_F(SpearTrapTest, RisingSpearsHurtEitherPlayerAndStandingOnesDoNot) {
  struct Row {
    const char* setUp;
    bool touch;  // the touch player (CharacterManager), else the keyboard one (Health)
  };
  for (const Row row : {Row{"touch", true}, Row{"keyboard", false}}) {
    SCOPED_TRACE(row.setUp);
    SceneObject& player = body(std::string("Player ") + row.setUp, {4, 0.9f, 4}, "Player");
    CharacterManager* touch = row.touch ? &player.addComponent<CharacterManager>() : nullptr;
    Health* keys = row.touch ? nullptr : &player.addComponent<Health>();
    auto healthNow = [&] { return touch ? touch->_health : keys->health; };
    frames(1);
    trap->raiseSpears = false;
    spears->setLocalPosition({0, -1.2f, 0});
    stepIn(player);
    seconds(0.7f);
    ASSERT_FALSE(trap->rising());
    const float hurt = 100.0f - healthNow();
    // The tips are in reach for the last 0.4 m of the rise: 0.16 s at 60 a second.
    EXPECT_GT(hurt, 60.0f * 0.12f);
    EXPECT_LT(hurt, 60.0f * 0.22f);
    seconds(1);
    EXPECT_FLOAT_EQ(100.0f - healthNow(), hurt) << "the spears stand still";
    player.transform().setPosition({4, 0.9f, 4});
    world.destroy(&player);
    frames(2);
  }
}

TEST_F(SpearTrapTest, ItShowsItsCreatureOrRisesAloneSayingSoOnce) {
  LogCapture log;
  SceneObject& player = body("Walker", {4, 0.9f, 4}, "Player");
  stepIn(player);
  EXPECT_TRUE(trap->rising());
  EXPECT_TRUE(log.hasLine("RaiseSpears Trap: no parazite to show; the spears rise alone"));

  log.clear();
  trap->raiseSpears = false;
  SceneObject& creature = world.create("Parasite");
  auto& shown = creature.addComponent<ShownCreature>();
  creature.setActive(false);
  trap->parazite.reset(&creature);
  player.transform().setPosition({4, 0.9f, 4});
  frames(1);
  stepIn(player);
  EXPECT_TRUE(shown.shown);
  EXPECT_TRUE(creature.activeSelf());
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace gs::test
