// [Missions][GP_manager] The gameplay manager on its own, with its HUD
// labels and panels: mission start, the clock, the win after the target
// kill, the result screens and their rewards (once, whatever falls due in
// the same frame), pause and the back key, the HUD buttons, and the flows
// out of the mission.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/prefs.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/sound/audio_listener.h"
#include "engine/sound/sound_player.h"
#include "engine/ui/slider.h"
#include "game/missions/all_mission_info.h"
#include "game/missions/clock_text.h"
#include "game/missions/gp_flags.h"
#include "game/progress/game_controller.h"
#include "game/progress/player_pref.h"
#include "game/progress/preference_keys.h"
#include "mission_fixture.h"

namespace gs::test {
namespace {

// Reports the kills straight to the manager, without enemy objects. The win is noticed by the
// manager's own frames, so a test has to step the world afterwards to see it.
void kill(GP_manager& gp, int n) {
  for (int i = 0; i < n; ++i) gp.EnemyKillCounter();
}

// Press and release both arrive before the next step, as with a very quick tap, so the manager has
// to react to the press itself and not to a key still held. Callers step the world afterwards to
// let it be handled.
void pressBackKey() {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  Input::current().handleEvent(e);
  e.type = SDL_KEYUP;
  Input::current().handleEvent(e);
}

// Seconds are rounded before they are split into minutes, so 59.6 becomes 60 and shows "1:00" and
// never "0:60". Negative times are held at zero, and minutes run on past an hour: 3600 shows
// "60:00".
TEST(MissionClock, ShowsWholeMinutesAndTwoDigitSecondsWithoutSixtySeconds) {
  const struct {
    float seconds;
    const char* text;
  } cases[] = {{0, "0:00"},      {5, "0:05"},     {59.4f, "0:59"}, {59.6f, "1:00"}, {60, "1:00"},
               {119.5f, "2:00"}, {754.2f, "12:34"}, {-3, "0:00"},  {3600, "60:00"}};
  for (const auto& c : cases) EXPECT_EQ(missionClockText(c.seconds), c.text) << c.seconds << " s";
}

// The fixture starts from clean statics, so each value is first set to something a previous
// mission could have left behind. Without that, the checks below would pass even if the start
// reset nothing.
TEST_F(MissionTest, MissionStartResetsTheRunAndFillsTheHud) {
  PlayerPref::ZombieKilled = 7;
  PlayerPref::HeadShoot = 3;
  PlayerPref::IsGameOver = PlayerPref::IsGamePause = PlayerPref::QuestCompleted = true;
  PlayerPref::IsPickArmor = true;
  PlayerPref::ExtraTask_achivement = 2;
  PlayerPref::MissionNo = 13;
  PlayerPref::isGameRestarted = true;
  // The stock is saved before the scene loads because the start copies it into TotalGrenade,
  // checked below as 4.
  PlayerPrefs::SetInt(prefkey::kTotalGarnade, 4);
  GP_manager::playerDied = GP_manager::isGameStarted = true;
  AudioListener::setVolume(0.0f);
  // A stopped clock and a tiny physics step are left over from the last run; the start must put
  // both back.
  world.setTimeScale(0.0f);
  world.time().fixedDeltaTime = 0.001f;
  loadManagerScene(10);

  EXPECT_EQ(PlayerPref::ZombieKilled, 0);
  EXPECT_EQ(PlayerPref::HeadShoot, 0);
  EXPECT_FALSE(PlayerPref::IsGameOver || PlayerPref::IsGamePause || PlayerPref::QuestCompleted);
  EXPECT_FALSE(PlayerPref::IsPickArmor) << "armour worn belongs to the mission it was put on in";
  EXPECT_EQ(PlayerPref::ExtraTask_achivement, 0);
  EXPECT_FALSE(GP_manager::playerDied || GP_manager::isGameStarted);
  EXPECT_EQ(PlayerPref::Health, 100);
  EXPECT_EQ(world.time().timeScale, 1.0f);
  EXPECT_EQ(world.time().fixedDeltaTime, world.settings().fixedStep) << "a cut-short slow motion leaves its step";
  EXPECT_EQ(AudioListener::volume(), 1.0f);
  EXPECT_TRUE(object("Helicopter").activeSelf()) << "missions 0 and 13 show the helicopter";
  EXPECT_TRUE(object("Restarted").activeSelf());
  // The restart mark is used up by the start that shows the object, so it does not carry over to a
  // later, ordinary start.
  EXPECT_FALSE(PlayerPref::isGameRestarted);
  EXPECT_EQ(text("Kills"), "0/10");
  EXPECT_EQ(text("Cash"), "0");
  // The kill target is stored under the key of the mission being played, here 13, and comes from
  // the 10 given to loadManagerScene.
  EXPECT_EQ(PlayerPrefs::GetInt(prefkey::totalEnemyInMission(13)), 10);
  EXPECT_EQ(PlayerPref::TotalGrenade, 4);
  EXPECT_EQ(PlayerPref::is_apply_chang, true);
}

// The 30 seconds stepped during the pause must not count: 5 + 55 = 60 gives "1:00". The manager's
// fields hold the same split, 1 minute and 0 seconds.
TEST_F(MissionTest, TheClockCountsGameTimeAndStopsWhilePaused) {
  loadManagerScene(10);
  stepSeconds(5);
  EXPECT_EQ(text("Clock"), "0:05");
  gp().Pause();
  stepSeconds(30);
  EXPECT_EQ(text("Clock"), "0:05");
  gp().Resume();
  stepSeconds(55);
  EXPECT_EQ(text("Clock"), "1:00");
  EXPECT_EQ(gp().minutes, 1.0f);
  EXPECT_EQ(gp().seconds, 0.0f);
}

TEST_F(MissionTest, TheTenthKillOfAKillOnlyMissionWinsOnceTwoSecondsLaterAndIsSaved) {
  loadManagerScene(10);
  GameController* gc = controller();
  ASSERT_TRUE(gc);
  // Totals that are not zero tell adding from overwriting: 40 + 10 kills must give 50, and 6 + 4
  // head shots must give 10.
  gc->coinMoney = 100;
  gc->TotalMedals = 5;
  gc->TotalZombieKilled = 40;
  gc->headShots = 6;
  PlayerPref::HeadShoot = 4;

  kill(gp(), 9);
  stepSeconds(5);
  EXPECT_FALSE(gp().resultShown()) << "nine kills of ten do not win";
  kill(gp(), 1);
  // 1.9 and then 0.2 seconds bracket the two-second wait from both sides, with some room for the
  // length of a frame.
  stepSeconds(1.9f);
  EXPECT_FALSE(gp().resultShown()) << "the result waits two seconds";
  stepSeconds(0.2f);
  ASSERT_TRUE(gp().resultShown());
  EXPECT_TRUE(object("Win Clip").getComponent<SoundPlayer>()->isPlaying()) << "the win clip plays";
  stepSeconds(10);  // the condition still holds, frame after frame

  EXPECT_EQ(logCount("Level Completed Sir...."), 1);
  EXPECT_TRUE(object("Complete Panel").activeSelf());
  EXPECT_FALSE(object("Menu").activeSelf());
  EXPECT_FALSE(object("Minimap").activeSelf());
  EXPECT_TRUE(PlayerPref::IsGameOver);
  EXPECT_EQ(world.time().timeScale, 0.0f);
  EXPECT_TRUE(AudioListener::paused()) << "the mission falls silent but for the win clip";

  // The medal reward varies within 10 to 49, so its range is checked once and the value read here
  // is used for the totals and the label.
  int medals = gp().medalsEarned();
  EXPECT_GE(medals, 10);
  EXPECT_LE(medals, 49);
  // Two coins for each of the 10 kills and 12 for the win: 10 * 2 + 12 = 32.
  EXPECT_EQ(gp().coinsEarned(), 32);
  EXPECT_EQ(gc->TotalMedals, 5 + medals);
  EXPECT_EQ(gc->coinMoney, 132);
  EXPECT_EQ(text("Won Medals"), "+" + std::to_string(medals)) << "the screen shows what was earned";
  EXPECT_EQ(text("Won Cash"), "+32");
  EXPECT_FALSE(text("Won Hint").empty());
  EXPECT_EQ(gc->TotalZombieKilled, 50) << "this mission's kills add to the lifetime ones";
  EXPECT_EQ(gc->headShots, 10);
  // An entry in levels tells whether that mission is open. Winning mission 0 opens mission 1 and
  // nothing beyond it.
  EXPECT_TRUE(gc->levels[1]);

  // A second controller in a new world reads the totals back, which shows that they were written
  // to the save and not just held in memory. The timer is static and so can still be compared
  // afterwards.
  GameController& saved = reloadSave();
  EXPECT_EQ(saved.coinMoney, 132);
  EXPECT_EQ(saved.TotalMedals, 5 + medals);
  EXPECT_EQ(saved.TotalZombieKilled, 50);
  EXPECT_EQ(saved.headShots, 10);
  ASSERT_TRUE(saved.levels.inRange(1));
  EXPECT_TRUE(saved.levels[1]);
  EXPECT_FALSE(saved.levels[2]);
  EXPECT_NEAR(saved.TotalTimePlayed, GP_manager::timer, 1e-3f);
}

// The two-second wait starts when both conditions hold. The 4 seconds that pass after the last
// kill earn nothing towards it, so the result is still due two full seconds after QuestCompleted
// is set.
TEST_F(MissionTest, AQuestMissionWinsOnlyOnceItsObjectivesAreDone) {
  loadManagerScene(3, false);
  kill(gp(), 5);
  stepSeconds(4);
  EXPECT_FALSE(gp().resultShown()) << "all kills done, but the objectives are not";
  PlayerPref::QuestCompleted = true;
  stepSeconds(1.9f);
  EXPECT_FALSE(gp().resultShown());
  stepSeconds(0.2f);
  EXPECT_TRUE(gp().resultShown());
  EXPECT_EQ(logCount("Level Completed Sir...."), 1);
}

struct ResultRace {
  const char* name;
  float deathAfterKill;  // seconds from the winning kill to the death; negative: before it
  const char* result;    // the one result line; null: either, but only one
};
// GoogleTest finds this by argument lookup and prints the name in its messages instead of the raw
// bytes of the struct.
void PrintTo(const ResultRace& r, std::ostream* os) { *os << r.name; }
class DeathAndWin : public MissionTest, public ::testing::WithParamInterface<ResultRace> {};

TEST_P(DeathAndWin, InTheSameSecondGiveOneResultAndOnePayment) {
  const ResultRace& c = GetParam();
  loadManagerScene(2);
  GameController* gc = controller();
  ASSERT_TRUE(gc);
  // The negative offset is turned round: -0.5 means the death comes first and the kills follow
  // half a second later. Zero takes the other branch, with the kills reported just before the
  // death.
  if (c.deathAfterKill < 0) {
    GP_manager::playerDied = true;
    stepSeconds(-c.deathAfterKill);
    kill(gp(), 2);
  } else {
    kill(gp(), 2);
    stepSeconds(c.deathAfterKill);
    GP_manager::playerDied = true;
  }
  // Long enough for both waits to run out, the latest being due 2.5 seconds after the kill, so a
  // second result would have shown up by now.
  stepSeconds(6);
  const int completed = logCount("Level Completed Sir....");
  const int failed = logCount("Level Failed  Boos....");
  ASSERT_EQ(completed + failed, 1) << "one result screen";
  if (c.result) {
    EXPECT_EQ(logCount(c.result), 1);
  }
  // The outcome is read from the log and not from the table, because one case allows either
  // result. Panels and rewards must then agree with whichever came.
  const bool won = completed == 1;
  EXPECT_EQ(object("Complete Panel").activeSelf(), won);
  EXPECT_EQ(object("Game Over Panel").activeSelf(), !won);
  EXPECT_EQ(gc->TotalMedals > 0, won) << "rewards only for the win";
  const int medals = gc->TotalMedals;
  // Later calls from elsewhere (a time limit, a hostage) change nothing.
  gp().GameOver();
  gp().GameCompleted();
  gp().Timeover();
  // The result screen stops game time. It is set running again so that a wait started by the three
  // calls above could end and show itself as a second result or payment.
  world.setTimeScale(1.0f);
  stepSeconds(3);
  EXPECT_EQ(logCount("Level Completed Sir....") + logCount("Level Failed  Boos...."), 1);
  EXPECT_EQ(gc->TotalMedals, medals) << "paid once";
}

// The last argument builds the test names. GoogleTest wants them unique and made of letters and
// digits, so keep spaces out of the name field.
INSTANTIATE_TEST_SUITE_P(
    MissionTest, DeathAndWin,
    ::testing::Values(ResultRace{"DeathFirst", -0.5f, "Level Failed  Boos...."},
                      ResultRace{"DeathWithTheKill", 0.0f, "Level Failed  Boos...."},
                      // The death's result (1 s) and the win's (2 s) fall due in one frame.
                      ResultRace{"BothDueInOneFrame", 1.0f, nullptr},
                      ResultRace{"DeathTooLate", 1.5f, "Level Completed Sir...."}),
    [](const ::testing::TestParamInfo<ResultRace>& info) { return std::string(info.param.name); });

// A second pause must not take the stopped state for the one to go back to. If it stored the time
// scale and volume again it would store zeros, and the single Resume would leave the game frozen
// and silent.
TEST_F(MissionTest, PauseTwiceThenResumeOnceRunsAgain) {
  loadManagerScene(10);
  SoundPlayer* music = object("Music").getComponent<SoundPlayer>();
  ASSERT_TRUE(music->isPlaying());
  gp().Pause();
  gp().Pause();
  EXPECT_TRUE(PlayerPref::IsGamePause);
  EXPECT_EQ(world.time().timeScale, 0.0f);
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  EXPECT_TRUE(music->isPaused());
  EXPECT_FALSE(text("Pause Hint").empty());
  // These kills reach the target during the pause, but the wait begins only after Resume, hence
  // the 2.2 seconds stepped further down.
  kill(gp(), 10);
  step(300);
  EXPECT_FALSE(gp().resultShown()) << "no win is noticed while paused";
  gp().Resume();
  EXPECT_FALSE(PlayerPref::IsGamePause);
  EXPECT_EQ(world.time().timeScale, 1.0f);
  EXPECT_EQ(AudioListener::volume(), 1.0f);
  EXPECT_TRUE(music->isPlaying());
  stepSeconds(2.2f);
  EXPECT_TRUE(gp().resultShown());
}

TEST_F(MissionTest, ResumingWithTheMusicSwitchOnStartsTheMusicAfresh) {
  loadManagerScene(10);
  SoundPlayer* music = object("Music").getComponent<SoundPlayer>();
  stepSeconds(3);
  // Off is tried first, while the track is some way in, so that a kept position can be told from a
  // restart. The step at the end of the round keeps the track moving before the switch is turned
  // on.
  for (int on : {0, 1}) {
    PlayerPrefs::SetInt(prefkey::kMusic, on);
    float before = music->time();
    gp().Pause();
    gp().Resume();
    EXPECT_TRUE(music->isPlaying());
    if (on) {
      EXPECT_LT(music->time(), 0.1f) << "from the beginning";
    } else {
      EXPECT_FLOAT_EQ(music->time(), before) << "where it was";
    }
    stepSeconds(1);
  }
}

// Timeover takes the health to zero at once, while the failed screen follows the same one-second
// wait as a death.
TEST_F(MissionTest, ATimeLimitEndsTheMissionASecondLater) {
  loadManagerScene(10);
  gp().Timeover();
  EXPECT_EQ(controller()->health, 0);
  stepSeconds(0.9f);
  EXPECT_FALSE(gp().resultShown());
  stepSeconds(0.2f);
  EXPECT_EQ(logCount("Level Failed  Boos...."), 1);
  EXPECT_TRUE(object("Game Over Panel").activeSelf());
}

TEST_F(MissionTest, TheBackKeyPausesLikeThePauseButtonAndResumesAgain) {
  loadManagerScene(10);
  SoundPlayer* music = object("Music").getComponent<SoundPlayer>();
  pressBackKey();
  step(2);
  EXPECT_TRUE(PlayerPref::IsGamePause);
  EXPECT_TRUE(object("Pause Panel").activeSelf());
  EXPECT_TRUE(music->isPaused()) << "the music stops with the game";
  EXPECT_EQ(world.time().timeScale, 0.0f);
  kill(gp(), 10);
  step(200);
  EXPECT_FALSE(gp().resultShown()) << "the checks stop with the game";
  Input::current().setMouseCaptured(false);  // as looking around lets go of it at a pause
  pressBackKey();
  step(2);
  EXPECT_FALSE(PlayerPref::IsGamePause);
  EXPECT_EQ(world.time().timeScale, 1.0f);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(Input::current().mouseCaptured()) << "play takes the mouse back for looking around";
  stepSeconds(2.2f);
  EXPECT_TRUE(gp().resultShown());
  // Time is already stopped by the result, so the key has two ways to go wrong: marking a pause,
  // or taking the stopped clock for a pause and setting it running. Both are checked.
  pressBackKey();
  step(2);
  EXPECT_FALSE(PlayerPref::IsGamePause) << "a result screen is not paused";
  EXPECT_EQ(world.time().timeScale, 0.0f);
}

TEST_F(MissionTest, TheZoomSliderSetsTheZoomStepAndLeavesTheMissionState) {
  loadManagerScene(10);
  PlayerPref::IsGamePause = true;
  // The slider's onValueChanged entry in the scene calls ValueChangeCheck on the manager, which
  // drops the fraction: 33.7 gives 33. The pause flag is set beforehand to show that the call
  // leaves it alone.
  object("Zoom Slider").getComponent<Slider>()->setValue(33.7f);
  EXPECT_EQ(PlayerPref::Fov, 33);
  EXPECT_TRUE(PlayerPref::IsGamePause);
  PlayerPref::IsGamePause = false;
  PlayerPref::IsGameOver = true;
  gp().ValueChangeCheck();
  EXPECT_TRUE(PlayerPref::IsGameOver);
}

// Zooming in hides the buttons at once but moves the gun to the hidden layer only after a delay,
// between 0.1 and 0.4 seconds here. Zooming out has to undo both and also call off a move that is
// still waiting.
TEST_F(MissionTest, ZoomingHidesTheGunBehindTheScopeAndAQuickZoomOutLeavesItShown) {
  loadManagerScene(10);
  SceneObject& gun = object("Gun");
  SceneObject& barrel = object("Barrel");
  // The manager hides whatever CurrentGun points to, together with its children, so the gun must
  // be set before zooming.
  PlayerPref::CurrentGun.reset(&gun);
  Camera* camera = object("Main Camera").getComponent<Camera>();
  // Layer numbers: the scene's "Weapon" layer is 8, and 22 is where the gun is put while the scope
  // is up.
  const int weapon = 8, hidden = 22;

  gp().Zoom_in1();
  EXPECT_FALSE(object("Pause Button").activeSelf());
  EXPECT_FALSE(object("Move").activeSelf());
  EXPECT_EQ(PlayerPref::Fov, 25);
  stepSeconds(0.1f);
  EXPECT_EQ(gun.layer(), weapon) << "the gun goes only once the scope is up";
  stepSeconds(0.3f);
  EXPECT_EQ(gun.layer(), hidden);
  EXPECT_EQ(barrel.layer(), hidden) << "inactive parts of the gun too";
  EXPECT_TRUE(object("Scope").activeSelf());
  camera->fieldOfView = 30;  // the scope's slider zooms the view
  gp().Zoom_out();
  step(2);
  EXPECT_EQ(gun.layer(), weapon);
  EXPECT_FALSE(object("Scope").activeSelf());
  EXPECT_TRUE(object("Pause Button").activeSelf());
  EXPECT_EQ(camera->fieldOfView, 60.0f) << "the view widens back to what it was";

  // The second zoom is left after 0.1 seconds, before the gun is hidden. The half second that
  // follows runs past the moment the hiding was due, so a delayed move that had not been called
  // off would be caught here.
  gp().Zoom_in1();
  stepSeconds(0.1f);
  gp().Zoom_out();
  stepSeconds(0.5f);
  EXPECT_EQ(gun.layer(), weapon) << "the zoom called off before the scope came up hides nothing";
  EXPECT_FALSE(object("Scope").activeSelf());
}

// The stock is read from the saved preferences on use, so the test can change it between calls.
// With two packs, the first call wears one and IsPickArmor makes the second do nothing, leaving 1.
// The second grenade call finds none left and stays at 0.
TEST_F(MissionTest, ArmourIsPutOnOncePerMissionAndGrenadesNeverGoBelowZero) {
  loadManagerScene(10);
  gp().usearmor();
  EXPECT_FALSE(PlayerPref::IsPickArmor) << "no armour to put on";
  EXPECT_EQ(PlayerPref::TotalArmor, 0);
  PlayerPrefs::SetInt(prefkey::kTotalArmor, 2);
  gp().usearmor();
  gp().usearmor();
  EXPECT_TRUE(PlayerPref::IsPickArmor);
  EXPECT_TRUE(object("Glow").activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt(prefkey::kTotalArmor), 1) << "one pack per mission";

  PlayerPrefs::SetInt(prefkey::kTotalGarnade, 1);
  gp().usegarnade();
  gp().usegarnade();
  EXPECT_EQ(PlayerPref::TotalGrenade, 0);
  EXPECT_EQ(PlayerPrefs::GetInt(prefkey::kTotalGarnade), 0);
}

// The label is rounds left, then spare magazines. The second half changes the magazines alone,
// since a label redrawn only when the rounds differ would go on showing "8/3".
TEST_F(MissionTest, TheAmmunitionTextFollowsRoundsAndSpareMagazines) {
  loadManagerScene(10);
  PlayerPref::BulletLeft = 8;
  PlayerPref::Ammo = 3;
  gp().Ammo();
  EXPECT_EQ(text("Ammo"), "8/3");
  PlayerPref::Ammo = 4;  // a box adds a magazine, the gun stays as it was
  gp().Ammo();
  EXPECT_EQ(text("Ammo"), "8/4");
  // Health is capped at 100 and loses its fraction: 140.7 is stored as 100 and 37.9 as 37.
  gp().Health(140.7f);
  EXPECT_EQ(PlayerPref::Health, 100);
  gp().Health(37.9f);
  EXPECT_EQ(PlayerPref::Health, 37);
}

// Each kind of count has its own saved key, built from the weapon's name or the kind of shot, so
// the names used in the calls and in the lookups must be spelled alike.
TEST_F(MissionTest, KillAndHeadShotStatisticsCountEveryCall) {
  loadManagerScene(10);
  PlayerPref::CurrentWeaponName = "Shootgun";
  for (int i = 0; i < 3; ++i) {
    gp().SaveTotalEnemiesKillInAllMission();
    gp().SaveTotalEnemiesKillByWeapon();
  }
  gp().SaveTotalHeadShoot("HeadShot");
  EXPECT_EQ(PlayerPrefs::GetInt(prefkey::kTotalEnemiesKillsInAllMissions), 3);
  EXPECT_EQ(PlayerPrefs::GetInt(prefkey::totalEnemiesKillsByWeapon("Shootgun")), 3);
  EXPECT_EQ(PlayerPrefs::GetInt(prefkey::totalShots("HeadShot")), 1);
}

// 20 seconds of play and the 2 seconds before the result make 22. The third second stepped is not
// play, as the result has stopped the clock. The time is banked with the win, so Home must not add
// it again.
TEST_F(MissionTest, PlayTimeIsBankedOnceAndTheSoundComesBackOnLeaving) {
  loadManagerScene(1);
  stepSeconds(20);
  kill(gp(), 1);
  stepSeconds(3);
  ASSERT_TRUE(gp().resultShown());
  float played = controller()->TotalTimePlayed;
  EXPECT_NEAR(played, 22.0f, 0.1f);
  gp().Home();
  EXPECT_FLOAT_EQ(controller()->TotalTimePlayed, played) << "leaving the result screen adds nothing more";
  EXPECT_EQ(AudioListener::volume(), 1.0f);
  EXPECT_FALSE(AudioListener::paused());
  EXPECT_EQ(world.time().timeScale, 1.0f);
}

// A defeat is due one second after the death, so the time is 10 + 1 = 11, although 12 seconds were
// stepped. The menu's scene change is only pending at the end, as no step follows to carry it out.
TEST_F(MissionTest, LeavingAMissionAfterDefeatBanksItsTimeAndRestoresTheSound) {
  loadManagerScene(5);
  stepSeconds(10);
  GP_manager::playerDied = true;
  stepSeconds(2);
  ASSERT_TRUE(object("Game Over Panel").activeSelf());
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  EXPECT_FALSE(text("Lost Hint").empty());
  gp().LoadLevelMenu();
  EXPECT_NEAR(controller()->TotalTimePlayed, 11.0f, 0.1f);
  EXPECT_EQ(AudioListener::volume(), 1.0f);
  EXPECT_TRUE(world.sceneChangePending());
}

// The same call is made twice from mission 0. Before the win it is refused with a log line and the
// mission number stays put; after the win it moves both numbers on and copies row 1 of the mission
// table into PlayerPref. Mission 2 stays locked, because choosing a mission opens nothing.
TEST_F(MissionTest, NextMissionGoesOnOnlyFromAWonMission) {
  loadManagerScene(10);
  PlayerPref::MissionNo = PlayerPref::LevelNo = 0;
  gp().NextMission();
  EXPECT_TRUE(log().contains("mission 1 is still locked")) << "mission 1 is locked until mission 0 is won";
  EXPECT_EQ(PlayerPref::MissionNo, 0);
  ASSERT_FALSE(controller()->levels[1]);

  kill(gp(), 10);
  stepSeconds(2.5f);
  ASSERT_TRUE(gp().resultShown());
  PlayerPref::IsComeFromMenu = true;
  gp().NextMission();
  EXPECT_EQ(PlayerPref::MissionNo, 1);
  EXPECT_EQ(PlayerPref::LevelNo, 1);
  EXPECT_FALSE(PlayerPref::IsComeFromMenu) << "the next mission skips the menus' introduction";
  ASSERT_TRUE(gp().info);
  EXPECT_EQ(PlayerPref::TotalEnemyToBeKilled, gp().info->TotalKillInMission[1]);
  EXPECT_EQ(PlayerPref::MissionTask, gp().info->MissionTask[1]);
  EXPECT_EQ(PlayerPref::MissionName, gp().info->MissionName[1]);
  EXPECT_TRUE(controller()->levels[1]);
  EXPECT_FALSE(controller()->levels[2]);
}

// The checks follow without a step, so Replay itself has to set the flags and clear the kills, not
// the start of the next mission.
TEST_F(MissionTest, ReplayMarksTheRestartAndThePlayerComesBackWithoutTheMenusIntroduction) {
  loadManagerScene(10);
  kill(gp(), 4);
  PlayerPref::IsComeFromMenu = true;
  gp().Replay();
  EXPECT_TRUE(PlayerPref::isGameRestarted);
  EXPECT_FALSE(PlayerPref::IsComeFromMenu);
  EXPECT_EQ(PlayerPref::ZombieKilled, 0);
}

}  // namespace
}  // namespace gs::test
