// [Weapons][Behaviour] The listener's choice of behaviour from input and
// ammunition, the hands' behaviour table, blocking animations, the empty
// and full stops, and the draw held after a switch.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "game/player/fps_controller.h"
#include "game/weapons/hands/hands_companions.h"
#include "tests/game/weapons/weapons_fixture.h"

namespace gs::test {
namespace {

class BehaviourTest : public WeaponsTest {
 protected:
  // Ready hands: drawn and idle, with the given ammunition.
  Hands readyHands(int bullets, int magazines) {
    Hands h = makeHands("HandsFNScar");
    h.ammo->bulletCount = bullets;
    h.ammo->Magazine = magazines;
    h.ammo->maximalBullet = 30;
    h.ammo->maximalBulletGun = 30;
    h.object->setActive(true);
    EXPECT_TRUE(stepUntilState(*h.animator, "BaseLayer.Idle"));
    return h;
  }
  bool playing(const Hands& h, const char* state) { return h.animator->GetCurrentAnimatorStateInfo(0).IsName(state); }
};

TEST_F(BehaviourTest, FireAndReloadChooseTheActionFromTheAmmunition) {
  struct Case {
    const char* name;
    int bullets, magazines;
    const char* control;
    PlayerBehavior action;
  };
  const Case cases[] = {
      {"loaded fire shoots", 5, 0, "fire", PlayerBehavior::Shot},
      {"empty fire with spares reloads", 0, 2, "fire", PlayerBehavior::Recharge},
      {"empty fire without spares does nothing", 0, 0, "fire", PlayerBehavior::None},
      {"reload below capacity reloads", 10, 1, "reload", PlayerBehavior::Recharge},
      {"reload of a full gun does nothing", 30, 3, "reload", PlayerBehavior::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    listener->CurrentBehavior = PlayerBehavior::Idle;
    Hands h = readyHands(c.bullets, c.magazines);
    press(c.control);
    EXPECT_EQ(listener->PlayerAction, c.action);
    PlayerBehavior expectedNext = c.action == PlayerBehavior::None ? PlayerBehavior::Idle : c.action;
    EXPECT_EQ(listener->CurrentBehavior, expectedNext);
    world.destroyNow(h.object);
    listener->PlayerAction = PlayerBehavior::None;
  }
}

// Moves the player's character controller forward at a set speed every
// physics step, as the FPSController would.
class Pacer : public Component {
  GS_COMPONENT(Pacer, Component)

 public:
  static void describe(Describe<Pacer>&) {}
  float speed = 0;  // m/s
  void physicsStep() override {
    if (auto* cc = gameObject().getComponent<CharacterController>()) cc->move(Vec3{0, 0, speed * Time::deltaTime()});
  }
};

GS_REGISTER_COMPONENT(Pacer)

// The walk/run choice blocks shots only while the player really moves: the
// choice starts as running before the stick is first pushed, and keeps it
// after the player stops, but a player standing still is never running.
TEST_F(BehaviourTest, OnlyAMovingRunnerIsRefusedShots) {
  struct Case {
    const char* name;
    bool walkChoice;
    float speed;
    PlayerBehavior movement;
    bool fires;
  };
  const Case cases[] = {
      {"never moved (the choice starts as running)", false, 0, PlayerBehavior::Idle, true},
      {"running", false, 6.5f, PlayerBehavior::Run, false},
      {"walking", true, 4, PlayerBehavior::Walk, true},
      {"stopped after running", false, 0, PlayerBehavior::Idle, true},
  };
  SceneObject& body = world.create("Body (inactive: only its walk/run flag is read)");
  body.setActive(false);
  FPSController& fps = body.addComponent<FPSController>();
  listener->isWalking.reset(&fps);
  auto& controller = player->addComponent<CharacterController>();
  listener->rgdbFPC.reset(&controller);
  Pacer& pacer = player->addComponent<Pacer>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    listener->CurrentBehavior = PlayerBehavior::Idle;
    pacer.speed = 0;
    Hands h = readyHands(5, 2);
    fps._isWalking = c.walkChoice;
    pacer.speed = c.speed;
    step(3);
    press("fire");
    EXPECT_EQ(listener->PlayerAction, PlayerBehavior::Shot) << "the action is offered either way";
    EXPECT_EQ(listener->MovementState, c.movement);
    EXPECT_EQ(listener->NextBehavior, c.fires ? PlayerBehavior::Shot : PlayerBehavior::Run);
    EXPECT_EQ(playing(h, "BaseLayer.Shot"), c.fires);
    world.destroyNow(h.object);
    listener->PlayerAction = PlayerBehavior::None;
  }
}

TEST_F(BehaviourTest, AShotRowAtZeroBulletsSetsIdleInstead) {
  Hands h = readyHands(0, 0);
  h.ammo->Unlimited = true;  // the listener offers the shot at zero
  press("fire");
  EXPECT_EQ(listener->CurrentBehavior, PlayerBehavior::Shot);
  step(2);
  EXPECT_FALSE(playing(h, "BaseLayer.Shot"));
}

TEST_F(BehaviourTest, ABlockedReloadIgnoresFireUntilEightyPercentOfItsCycle) {
  Hands h = readyHands(0, 3);
  h.control->BlockedAnimation = {"BaseLayer.Recharge"};
  press("reload");
  ASSERT_TRUE(stepUntilState(*h.animator, "BaseLayer.Recharge", 5));
  h.ammo->bulletCount = 10;  // loaded meanwhile (the reload companion does this in play)
  while (h.animator->GetCurrentAnimatorStateInfo(0).normalizedTime < 0.5f) step();
  press("fire");
  EXPECT_EQ(listener->PlayerAction, PlayerBehavior::Shot);
  EXPECT_TRUE(h.control->ChangeBehaviorBlock);
  EXPECT_EQ(listener->CurrentBehavior, PlayerBehavior::Recharge);
  step();
  EXPECT_TRUE(playing(h, "BaseLayer.Recharge"));

  // Fire held as the wanted behaviour: the change comes in the first frame past 80 %.
  listener->setEnabled(false);
  listener->NextBehavior = PlayerBehavior::Shot;
  float seen = 0;
  for (int i = 0; i < 30 && listener->CurrentBehavior != PlayerBehavior::Shot; ++i) {
    seen = h.animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    step();
  }
  EXPECT_EQ(listener->CurrentBehavior, PlayerBehavior::Shot);
  EXPECT_GT(seen, 0.8f);
  EXPECT_LT(seen, 0.8f + 0.021f);
  step();
  EXPECT_TRUE(playing(h, "BaseLayer.Shot"));
}

TEST_F(BehaviourTest, AFullGunStopsTheReload) {
  Hands h = readyHands(29, 3);
  h.control->BlockedAnimation = {"BaseLayer.Recharge"};  // so only the full-gun stop can end it early
  press("reload");
  ASSERT_TRUE(stepUntilState(*h.animator, "BaseLayer.Recharge", 5));
  step(5);
  EXPECT_EQ(listener->CurrentBehavior, PlayerBehavior::Recharge);
  h.ammo->bulletCount = 30;
  step();
  EXPECT_EQ(listener->CurrentBehavior, PlayerBehavior::Idle);
  EXPECT_LT(h.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.8f);
}

TEST_F(BehaviourTest, TheLastBulletEndsTheShotAnimation) {
  Hands g = readyHands(1, 0);
  g.control->BlockedAnimation = {"BaseLayer.Shot"};  // a tap plays the shot through
  g.gun->animList[0].animationName = "BaseLayer.Shot";
  g.gun->animList[0].percentStart = 0.05f;
  g.gun->animList[0].percentStartSecond = 0.5f;
  press("fire");
  step(5);
  EXPECT_EQ(g.ammo->bulletCount, 0);
  EXPECT_TRUE(playing(g, "BaseLayer.Shot"));
  EXPECT_EQ(listener->CurrentBehavior, PlayerBehavior::Idle);  // the empty gun's stop, while still blocked
  step(45);
  EXPECT_FALSE(playing(g, "BaseLayer.Shot"));
  EXPECT_FALSE(g.ammo->magazineEmpty);  // no second shot tried the empty gun
}

TEST_F(BehaviourTest, GetAndHideAreHeldForTheWaitingTime) {
  readyHands(5, 1);
  listener->CurrentBehavior = PlayerBehavior::Get;
  listener->Timer = 0;
  step(45);  // 0.9 s of the 1 s draw
  press("fire");
  EXPECT_EQ(listener->CurrentBehavior, PlayerBehavior::Get);
  EXPECT_NE(listener->NextBehavior, PlayerBehavior::Shot);
  for (int i = 0; i < 10 && listener->CurrentBehavior == PlayerBehavior::Get; ++i) step();
  EXPECT_EQ(listener->CurrentBehavior, PlayerBehavior::Idle);
  press("fire");
  EXPECT_EQ(listener->CurrentBehavior, PlayerBehavior::Shot);
}

TEST_F(BehaviourTest, FiveSecondsOfIdlingPlayTheVariation) {
  Hands h = readyHands(5, 1);
  h.control->setEnabled(false);  // the states are played directly here
  auto& variation = h.object->addComponent<PlayAnimationIdleOther>();
  step(2);
  variation.timer = 0;
  step(249);  // 4.98 s
  EXPECT_FALSE(h.animator->GetBool("IdleOther"));
  step(2);
  EXPECT_TRUE(h.animator->GetBool("IdleOther"));
  h.animator->Play("Walk", 0, 0.0f);
  step(2);
  EXPECT_FLOAT_EQ(variation.timer, 0);
  EXPECT_FALSE(h.animator->GetBool("IdleOther"));
}

TEST_F(BehaviourTest, ATriggerRowFromSceneDataNamesAnUnknownMember) {
  class Ctx : public LoadContext {
   public:
    Object* resolve(const std::string&) const override { return nullptr; }
    const std::string& file() const override { return name; }
    std::string name = "test";
  } ctx;
  structTrigger row;
  EXPECT_EQ(FieldCodec<structTrigger>::decode(Json::parse(R"({"TriggerName": "Shot", "Behavior": 4})"), row, ctx), "");
  EXPECT_EQ(row.Behavior, PlayerBehavior::Shot);
  std::string err = FieldCodec<structTrigger>::decode(Json::parse(R"({"Trigername": "Shot"})"), row, ctx);
  EXPECT_NE(err.find("Trigername"), std::string::npos) << err;
}

}  // namespace
}  // namespace gs::test
