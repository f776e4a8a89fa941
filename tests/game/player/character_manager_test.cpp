// [Player][CharacterManager] The player's registry record, damage per second
// at any step rate, death and level end, the blood overlay, damage, pain and
// heartbeat sounds, the taunt, the health refill and the shot ray.
#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ai/ai_sound_emitter.h"
#include "game/missions/gp_flags.h"
#include "game/player/camera_blood_effect.h"
#include "game/progress/game_controller.h"
#include "game/progress/game_data.h"
#include "tests/game/player/player_fixture.h"

namespace gs::test {

// A hurting volume that reaches the player as a zombie's blow does: through
// the registry record of the collider it touches, each physics step.
class PainVolume : public Component {
  GS_COMPONENT(PainVolume, Component)

 public:
  // Enter and stay both hurt, so the step in which the contact begins counts like the ones after
  // it.
  void triggerEnter(Collider& other) override { hurt(other); }
  void triggerStay(Collider& other) override { hurt(other); }
  float damagePerSecond = 15.0f;
  int calls = 0;

 private:
  // The lookup goes by the id of the touched collider. A collider without a player record, such as
  // the floor, gives null and neither takes damage nor raises the call count.
  void hurt(Collider& other) {
    if (PlayerInfo* info = GameSceneManager::instance()->GetPlayerInfo(other.id())) {
      ++calls;
      // The amount is a rate per second, which TakeDamage scales by the length of the current
      // step. At a step of 0.02 s, 15 per second takes 0.3 health a call.
      info->characterManager->TakeDamage(damagePerSecond, false, false);
    }
  }
};
GS_REGISTER_COMPONENT(PainVolume)

namespace {

class PlayerHealth : public PlayerWorld {
 protected:
  // The base set-up has to come first because the player is spawned into its world. Settling then
  // lets the tests begin with a player at rest.
  void SetUp() override {
    PlayerWorld::SetUp();
    spawnPlayer();
    settle();
  }
  // Takes `drop` health in one call made between frames (frame time scales it).
  void hit(float drop, bool doDamage = false, bool doPain = false) {
    // Dividing by the frame time cancels the scaling inside TakeDamage. With a frame of 0.02 s, a
    // drop of 10 is passed as 500 per second, and 500 × 0.02 takes 10 again. The frame time must
    // not be zero here.
    health->TakeDamage(drop / Time::deltaTime(), doDamage, doPain);
  }
  CameraBloodEffect& blood() { return *health->_cameraBloodEffect; }
};

TEST_F(PlayerHealth, ShouldRegisterThePlayerUnderItsMainCollider) {
  // The collider's id is the key that PainVolume uses too, so a wrong registration here would also
  // leave the player unhurt there.
  PlayerInfo* info = registry->GetPlayerInfo(cc->id());
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->collider.get(), cc);
  EXPECT_EQ(info->characterManager.get(), health);
  EXPECT_EQ(info->camera.get(), Camera::main());
  ASSERT_NE(info->meleeTrigger.get(), nullptr);
  EXPECT_TRUE(info->meleeTrigger->isTrigger());
  EXPECT_EQ(health->aiBodyPartLayer(), layer("AI Body Part"));
}

// One second inside a volume hurting 15 per second removes 15, whatever the
// physics step.
TEST_F(PlayerHealth, DamagePerSecondDoesNotDependOnThePhysicsStepRate) {
  for (float step : {0.02f, 0.01f, 0.005f, 1.0f / 30.0f}) {
    world.time().fixedDeltaTime = step;
    health->_health = 100.0f;
    SceneObject& volume = world.create("Pain");
    // The volume stays inactive until its place, trigger flag and damage component are all set, so
    // no contact can start with a half-built object.
    volume.setActive(false);
    volume.transform().setPosition(position());
    volume.addComponent<BoxCollider>().setIsTrigger(true);
    PainVolume& pain = volume.addComponent<PainVolume>();
    volume.setActive(true);
    // Frame and physics step have the same length here, so each frame should run one step and make
    // one call.
    seconds(1.0f, step);
    volume.setActive(false);
    frames(2);
    // The tolerance is the damage of one call, since contact may begin or end a step off: 0.3
    // health at 0.02 s, 0.5 at 1/30 s. The extra 0.001 covers float rounding.
    EXPECT_NEAR(100.0f - health->_health, 15.0f, 15.0f * step + 1e-3f) << "step " << step;
    EXPECT_NEAR(static_cast<float>(pain.calls), 1.0f / step, 1.5f) << "one call per physics step";
    // Destroying the volume leaves the next row with a single source of damage.
    world.destroy(&volume);
    frames(1);
  }
}

TEST_F(PlayerHealth, HealthStopsAtZeroAndEveryFurtherHitDiesAgain) {
  health->_health = 5.0f;
  hit(50.0f);
  EXPECT_EQ(health->_health, 0.0f);
  EXPECT_TRUE(GP_manager::playerDied);
  EXPECT_TRUE(fps->freezeMovement());
  EXPECT_TRUE(health->isInvoking("GameOver"));

  // The flag is cleared by hand so that only the second hit, made at zero health, can set it
  // again.
  GP_manager::playerDied = false;
  hit(10.0f);
  EXPECT_EQ(health->_health, 0.0f);
  EXPECT_TRUE(GP_manager::playerDied);

  // No frame has passed between the two hits, so the three seconds run from the same moment for
  // both. The checks fall at 2.9 s and 3.1 s.
  seconds(2.9f);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  seconds(0.2f);
  EXPECT_EQ(Time::timeScale(), 0.0f) << "three seconds after death the game stops";
}

TEST_F(PlayerHealth, LevelCompleteFreezesThePlayerAndPausesFourSecondsLater) {
  health->DoLevelComplete();
  EXPECT_TRUE(fps->freezeMovement());
  EXPECT_FALSE(GP_manager::playerDied);
  seconds(3.9f);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  seconds(0.2f);
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(PlayerHealth, TheHudShowsHealthAsPercentAndTheSliderFollowsDamage) {
  hit(14.5f);
  EXPECT_FLOAT_EQ(health->HealthSlider->value(), 85.5f);
  // The slider already moved inside the hit, but the text is read only after frames have run.
  frames(2);
  EXPECT_EQ(health->textHealth->getText(), "85.5%");
  EXPECT_NEAR(fps->dragMultiplier(), 2 * kFrame, 1e-3f) << "a hit stops the player, who then recovers";
}

// The overlay flashes 0.3 above a floor that grows as health falls.
TEST_F(PlayerHealth, BloodOverlayFlashesAboveAFloorAndFadesBackToIt) {
  struct Row {
    float healthLeft, flash, floor;
  };
  // The floor is the lost health divided by 200, and the flash is 0.3 more. At 50 health that
  // gives 50 / 200 = 0.25 and 0.55.
  for (const Row& row : {Row{99.99f, 0.30005f, 0.00005f}, Row{50.0f, 0.55f, 0.25f}, Row{0.0f, 0.8f, 0.5f}}) {
    // The extra point is what the hit below removes, so the health ends on the row's value.
    health->_health = row.healthLeft + 1.0f;
    hit(1.0f);
    // The pause that follows a death is not what this looks at.
    health->cancelInvoke("GameOver");
    EXPECT_NEAR(blood().bloodAmount(), row.flash, 1e-3f) << row.healthLeft;
    EXPECT_NEAR(blood().minBloodAmount(), row.floor, 1e-3f) << row.healthLeft;
    seconds(2.0f);
    EXPECT_NEAR(blood().bloodAmount(), row.flash - 0.1f, 3e-3f) << "fading 0.05 per second";
    // Eight seconds at 0.05 would fade 0.4, more than the 0.3 above the floor, so this shows the
    // fade stopping there.
    seconds(6.0f);
    EXPECT_NEAR(blood().bloodAmount(), row.floor, 1e-3f) << "and staying at the floor";
  }
}

TEST_F(PlayerHealth, HeartbeatBankFollowsTheHealthBand) {
  makeAudioManager();
  frames(1);
  const AudioCollection& beat = *health->_hearBeatSound;
  struct Row {
    float health;
    int low, critical;
  };
  // The rows sit on the band edges: 30 is silent, 15 up to just under 30 plays the low bank, and
  // below 15 plays the critical one.
  for (const Row& row : {Row{29.0f, 1, 0}, Row{14.0f, 0, 1}, Row{30.0f, 0, 0}, Row{15.0f, 1, 0}}) {
    int lowBefore = playing(beat, 0), criticalBefore = playing(beat, 1);
    health->_health = row.health;
    // Zero damage keeps the health exactly on the row's value while still running the choice of
    // heartbeat.
    health->TakeDamage(0.0f, false, false);
    EXPECT_EQ(playing(beat, 0) - lowBefore, row.low) << "health " << row.health;
    EXPECT_EQ(playing(beat, 1) - criticalBefore, row.critical) << "health " << row.health;
    seconds(3.0f);
  }
}

TEST_F(PlayerHealth, HeartbeatNeedsThePainAndDamageCollectionsItBorrowsFrom) {
  makeAudioManager();
  frames(1);
  const AudioCollection& beat = *health->_hearBeatSound;
  health->_painSounds = nullptr;
  // A health of 10 lies in the critical band, so only the missing pain collection can keep the
  // heartbeat silent.
  health->_health = 10.0f;
  health->TakeDamage(0.0f, true, true);
  EXPECT_EQ(playing(beat, 1), 0);
  EXPECT_EQ(playing(*health->_damageSounds, 0), 1) << "the damage sound itself still plays";
  EXPECT_EQ(health->_health, 10.0f);
}

TEST_F(PlayerHealth, PainCriesWaitTheirOffsetAndDoNotOverlap) {
  makeAudioManager();
  frames(1);
  const AudioCollection& pain = *health->_painSounds;
  health->TakeDamage(0.0f, false, true);
  frames(1);
  health->TakeDamage(0.0f, false, true);
  seconds(0.2f);
  EXPECT_EQ(playing(pain, 0), 0) << "the cry comes 0.35 s after the hit";
  // This brings the time to 0.45 s after the second hit, past the 0.35 s offset of both, so a
  // second cry would have been counted by now.
  seconds(0.25f);
  EXPECT_EQ(playing(pain, 0), 1) << "a second hit within the cry's length adds none";
  // Once the cry's length has passed, the next hit cries again.
  float wait = health->_nextPainSoundTime - Time::time();
  // The wait may already be over, which would make it negative, so it is held at zero before the
  // margin is added.
  seconds(std::max(wait, 0.0f) + 0.1f);
  health->TakeDamage(0.0f, false, true);
  seconds(0.4f);
  EXPECT_EQ(playing(pain, 0), 1);
  EXPECT_GT(health->_nextPainSoundTime, Time::time());
}

TEST_F(PlayerHealth, TauntIsHeardByZombiesAndWaitsForItsClip) {
  makeAudioManager();
  frames(1);
  AISoundEmitter& emitter = *health->_soundEmitter;
  EXPECT_EQ(emitter.radius(), 0.0f);
  health->DoTaunt();
  frames(1);
  EXPECT_FLOAT_EQ(emitter.radius(), 10.0f);
  EXPECT_EQ(playing(*health->_tauntSounds, 0), 1);
  float next = health->_nextTauntTime;
  EXPECT_GT(next, Time::time());
  health->DoTaunt();
  // An unchanged time shows that the second call did not push the next taunt further back.
  EXPECT_EQ(health->_nextTauntTime, next) << "a taunt during the last one is ignored";
}

TEST_F(PlayerHealth, HealthRefillChargesFiveHundredCoinsAndSaves) {
  GameController& controller = world.create("GameController").addComponent<GameController>();
  ASSERT_EQ(GameController::instance.get(), &controller);
  Text& message = *health->BuyHealthText;
  struct Row {
    int coins;
    bool sold;
    int coinsAfter;
  };
  // The rows are one coin short, the exact price, and a balance with change left: 1234 - 500 =
  // 734.
  for (const Row& row : {Row{499, false, 499}, Row{500, true, 0}, Row{1234, true, 734}}) {
    // The refusal line contains the text looked for after a sale, so lines left from an earlier
    // row could satisfy the wrong check.
    logLines.clear();
    controller.coinMoney = row.coins;
    health->_health = 40.0f;
    health->FillHealthCoins();
    EXPECT_EQ(controller.coinMoney, row.coinsAfter) << row.coins;
    if (row.sold) {
      EXPECT_EQ(message.getText(), "You Purchased Health Pack Successfully");
      EXPECT_EQ(health->_health, 100.0f);
      EXPECT_TRUE(logged(" have MOney"));
      // The balance on disk is the charged one.
      controller.coinMoney = -1;
      controller.Load();
      ASSERT_TRUE(controller.data);
      EXPECT_EQ(controller.data->getCoins(), row.coinsAfter);
    } else {
      EXPECT_EQ(message.getText(), "You Do Not Have Enough Money To Buy Pack");
      EXPECT_EQ(health->_health, 40.0f);
      EXPECT_TRUE(logged("Not have MOney"));
    }
  }
}

// A 6 cm target on the ray through the whole-pixel centre of an odd-sized
// screen, 100 m away: the ray through the exact centre would pass 8 cm off.
TEST_F(PlayerHealth, ShotRayLeavesFromTheWholePixelScreenCentre) {
  // Both sides are odd, so the exact centre is (640.5, 360.5) and the whole-pixel one is (640,
  // 360).
  Screen::setSize(1281, 721);
  Camera& camera = *health->_sceneCamera;
  Ray centre = camera.screenPointToRay({640, 360, 0});
  CountingZombie& zombie = makeZombie();
  Rigidbody& head = makeBodyPart(zombie, centre.getPoint(100.0f), {0.06f, 0.06f, 0.06f});
  frames(2);
  health->DoDamage(40, 25, 3);
  EXPECT_EQ(zombie.hits, 1);
  EXPECT_EQ(zombie.lastDamage, 25);
  EXPECT_EQ(zombie.lastBodyPart, &head);
  // The first argument comes back as the length of the force, which points along the ray, and the
  // second as the damage.
  EXPECT_NEAR(zombie.lastForce.magnitude(), 40.0f, 1e-3f);
  EXPECT_NEAR(dot(zombie.lastForce.normalized(), centre.direction), 1.0f, 1e-4f);

  Ray exact = camera.screenPointToRay({640.5f, 360.5f, 0});
  Vec3 miss = exact.getPoint(100.0f) - head.transform().position();
  // The box reaches 3 cm from its centre, or about 4.2 cm to the corner of a face, so a gap above
  // 5 cm means the exact-centre ray would miss.
  EXPECT_GT(miss.magnitude(), 0.05f) << "the case separates the two centres";
}

TEST_F(PlayerHealth, ShotRayIgnoresWhatIsNotARegisteredBodyPart) {
  Camera& camera = *health->_sceneCamera;
  Ray centre = camera.screenPointToRay({640, 360, 0});
  CountingZombie& zombie = makeZombie();
  // A body-part collider with no rigid body in front.
  SceneObject& loose = world.create("Loose");
  loose.setLayer(layer("AI Body Part"));
  loose.transform().setPosition(centre.getPoint(5.0f));
  // At 5 m a box 1 m wide covers the middle of the view, so half a pixel makes no difference in
  // this case.
  loose.addComponent<BoxCollider>().setSize({1, 1, 1});
  frames(2);
  health->DoDamage(10, 10, 0);
  EXPECT_EQ(zombie.hits, 0);

  // A rigid body on the layer that no zombie registered.
  loose.addComponent<Rigidbody>().setIsKinematic(true);
  frames(2);
  health->DoDamage(10, 10, 0);
  EXPECT_EQ(zombie.hits, 0);

  // Registered, it is hit.
  registry->RegisterAIStateMachine(loose.getComponent<Rigidbody>()->id(), &zombie);
  // No frame runs after the registration, so the shot must look the body up at the moment it is
  // fired.
  health->DoDamage(10, 10, 0);
  EXPECT_EQ(zombie.hits, 1);
}

}  // namespace
}  // namespace gs::test
