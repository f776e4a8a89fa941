// GP_manager: the mission's start, frame, result screens and flows.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/services/ui_animation.h"
#include "engine/sound/audio_listener.h"
#include "engine/sound/sound_player.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/missions/all_mission_info.h"
#include "game/missions/clock_text.h"
#include "game/missions/gp_flags.h"
#include "game/missions/quest_flags.h"
#include "game/missions/target.h"
#include "game/progress/game_controller.h"
#include "game/progress/player_pref.h"
#include "game/progress/preference_keys.h"

namespace gs {

// Runs one mission from start to result. onStart resets the run's state in PlayerPref and the
// static flags; frameUpdate then handles the back key, tests for a win or a death and advances the
// clock. Both endings are scheduled with invoke, by operation name, and share resultShown_, so the
// first to run decides the result. The result stops time and silences the mission; the flows out
// of it bank the play time, restore the sound and load the next scene, where a mission's onStart
// starts time again.
GS_REGISTER_COMPONENT(GP_manager)

namespace {

// Build-list places of the scenes a mission leads out to.
constexpr int kMainMenuScene = 0;
constexpr int kLevelMenuScene = 2;
// Render layers of the gun: seen by the weapon camera, and hidden behind the scope.
constexpr int kWeaponLayer = 8;
constexpr int kScopeHiddenLayer = 22;
constexpr float kScopeDelay = 0.25f;      // seconds before the scope covers the view
constexpr float kZoomInStep = 25.0f;      // the zoom slider as the scope comes up
constexpr float kUnzoomedFieldOfView = 90.0f;  // when the camera's own was never seen
constexpr float kCompletionDelay = 2.0f;  // seconds from the winning kill to the result
constexpr float kTimeStopDelay = 3.0f;
constexpr float kGameOverDelay = 1.0f;    // seconds from the death to the result

void show(const Ref<SceneObject>& o, bool shown) {
  if (SceneObject* obj = o.get()) obj->setActive(shown);
}
void setText(const Ref<Text>& t, std::string text) {
  if (Text* label = t.get()) label->setText(std::move(text));
}
// Opens mission `index` in the save when it has such an entry.
void unlockMission(GameController& gc, int index) {
  // An index past the end is skipped, so winning the last mission can ask for the one after it
  // without harm.
  if (index >= 0 && gc.levels.inRange(static_cast<std::size_t>(index))) gc.levels[static_cast<std::size_t>(index)] = true;
}
bool missionUnlocked(const GameController& gc, int index) {
  return index >= 0 && gc.levels.inRange(static_cast<std::size_t>(index)) && gc.levels[static_cast<std::size_t>(index)];
}
// Walks the whole hierarchy, so parts attached below the gun change layer with it.
void putOnLayer(Transform& t, int layer) {
  t.gameObject().setLayer(layer);
  for (Transform* child : t.children()) putOnLayer(*child, layer);
}

}  // namespace

// The operation names here are also the strings passed to invoke ("GameOver", "GameCompleted",
// "TimeControll"); a name changed in one place must change in the other.
void GP_manager::describe(Describe<GP_manager>& d) {
  using G = GP_manager;
  d.field("ADS", &G::ADS)
      .field("GameRestarted", &G::GameRestarted)
      .field("is_apply_change", &G::is_apply_change)
      .field("HeliCopterobj", &G::HeliCopterobj)
      .field("GPMain", &G::GPMain)
      .field("GPZoom", &G::GPZoom)
      .field("GPGameCompleted", &G::GPGameCompleted)
      .field("GPGamePause", &G::GPGamePause)
      .field("GPGameOver", &G::GPGameOver)
      .field("minutes", &G::minutes)
      .field("seconds", &G::seconds)
      .field("tempt", &G::tempt)
      .field("bulletLeft", &G::bulletLeft)
      .field("info", &G::info)
      .field("hints", &G::hints)
      .op("_StartGame", &G::_StartGame)
      .op("ValueChangeCheck", &G::ValueChangeCheck)
      .op("Health", &G::Health)
      .op("usegarnade", &G::usegarnade)
      .op("usearmor", &G::usearmor)
      .op("Ammo", &G::Ammo)
      .op("EnemyKillCounter", &G::EnemyKillCounter)
      .op("SaveTotalEnemiesKillInAllMission", &G::SaveTotalEnemiesKillInAllMission)
      .op("SaveTotalEnemiesKillByWeapon", &G::SaveTotalEnemiesKillByWeapon)
      .op("SaveTotalHeadShoot", &G::SaveTotalHeadShoot)
      .op("healthTextanimate", &G::healthTextanimate)
      .op("magzinefullanimation", &G::magzinefullanimation)
      .op("Zoom_in1", &G::Zoom_in1)
      .op("Zoom_out", &G::Zoom_out)
      .op("Pause", &G::Pause)
      .op("Resume", &G::Resume)
      .op("Replay", &G::Replay)
      .op("NextMission", &G::NextMission)
      .op("Home", &G::Home)
      .op("HomeSaveProgress", &G::HomeSaveProgress)
      .op("LoadLevelMenu", &G::LoadLevelMenu)
      .op("setting", &G::setting)
      .op("TimeControll", &G::TimeControll)
      .op("unsetting", &G::unsetting)
      .op("musiconnoff", &G::musiconnoff)
      .op("ShowBalances", &G::ShowBalances)
      .op("GameOver", &G::GameOver)
      .op("GameCompleted", &G::GameCompleted)
      .op("Timeover", &G::Timeover);
}

// ---------------------------------------------------------------- start

void GP_manager::onStart() {
  // The ad manager sits on this object when the scene has one.
  ADS.reset();
  // Found by type name, so this code needs no header of the ad manager. Where the type or the
  // component is absent, ADS stays null and the result screens skip the ad call.
  if (const ComponentType* ads = ComponentType::find("AdmobManager")) ADS.reset(gameObject().getComponent(*ads));

  if (PlayerPref::MissionNo == 0 || PlayerPref::MissionNo == 13) show(HeliCopterobj, true);
  // Replay sets this flag just before reloading; clearing it here limits the notice to one start.
  if (PlayerPref::isGameRestarted) {
    show(GameRestarted, true);
    PlayerPref::isGameRestarted = false;
  }

  // A static left true by the last run would schedule GameOver in the first frame of this one.
  playerDied = false;
  isGameStarted = false;
  AudioListener::setVolume(1.0f);
  AudioListener::setPaused(false);

  timer = 0.0f;
  PlayerPref::Health = 100;
  PlayerPref::ZombieKilled = 0;
  // If either of these two flags stayed set, frameUpdate would return before the clock and the win
  // test.
  PlayerPref::IsGameOver = false;
  PlayerPref::IsGamePause = false;
  PlayerPref::QuestCompleted = false;
  PlayerPref::HeadShoot = 0;
  // Armour worn and extra objectives met belong to the mission they were
  // earned in.
  PlayerPref::IsPickArmor = false;
  PlayerPref::ExtraTask_achivement = 0;
  PlayerPref::isMinesTextShow = false;
  // Replay and NextMission reload with the time scale still at the 0 of the pause or result
  // screen; play starts moving again here.
  world().setTimeScale(1.0f);
  // A slow motion cut short by a scene change would keep its small step.
  world().time().fixedDeltaTime = world().settings().fixedStep;

  // Other components read this copy: ComputerDestroy takes its minimap icon away only while it is
  // set.
  PlayerPref::is_apply_chang = is_apply_change;
  setText(GPMain.TxtKill, std::to_string(PlayerPref::ZombieKilled) + "/" + std::to_string(PlayerPref::TotalEnemyToBeKilled));
  // Deliberately one off. With 30 rounds loaded this holds 31, so the first Ammo call sees a
  // difference and writes the text instead of returning early.
  bulletLeft = PlayerPref::BulletLeft + 1;
  ShowBalances();
  PlayerPrefs::SetInt(prefkey::totalEnemyInMission(PlayerPref::MissionNo), PlayerPref::TotalEnemyToBeKilled);
  PlayerPref::TotalGrenade = PlayerPrefs::GetInt(prefkey::kTotalGarnade);
  PlayerPref::TotalArmor = PlayerPrefs::GetInt(prefkey::kTotalArmor);
}

// Without a GameController the labels keep the text they had.
void GP_manager::ShowBalances() {
  GameController* gc = GameController::instance.get();
  if (!gc) return;
  setText(GPMain.TxtCash, std::to_string(gc->coinMoney));
  setText(GPMain.TxtMedal, std::to_string(gc->TotalMedals));
}

// ---------------------------------------------------------------- frame

void GP_manager::frameUpdate() {
  // The device back key pauses and resumes as the pause button does.
  if (!PlayerPref::IsGameOver && Input::current().backKey(ActionEvent::Up)) {
    // Pause and Resume change state, sound and time but do not move the panel, so the back key
    // slides it in or out itself.
    if (PlayerPref::IsGamePause) {
      Resume();
      if (SceneObject* panel = GPMain.Pause.get()) UIAnimation::moveOut(*panel, MoveMode::Self);
    } else {
      Pause();
      if (SceneObject* panel = GPMain.Pause.get()) UIAnimation::moveIn(*panel, MoveMode::Self);
    }
    // The frame ends here either way, so the kill, death and clock steps wait for the next one.
    return;
  }
  if (PlayerPref::IsGameOver || PlayerPref::IsGamePause) return;

  KillEnemy();

  // A death can still overturn a win. If the winning kill comes at 0 s and the death at 0.5 s,
  // GameOver runs at 1.5 s and GameCompleted, due at 2 s, finds the result already shown.
  if (playerDied && !gameOverScheduled_) {
    // Timeover uses the same latch, so a death and an expired time limit schedule one GameOver
    // between them.
    gameOverScheduled_ = true;
    invoke("GameOver", kGameOverDelay);
  }

  // Reached only while the mission runs, so paused frames add nothing. The clock does go on during
  // the delay between the winning kill and the result.
  timer += Time::deltaTime();

  ClockReading clock = splitClock(timer);
  minutes = static_cast<float>(clock.minutes);
  seconds = static_cast<float>(clock.seconds);
  tempt = timer;
  setText(GPMain.TxtTime, missionClockText(timer));
}

// Counts no kill, whatever the name says: it redraws the counter and tests for the win.
// EnemyKillCounter does the counting.
void GP_manager::KillEnemy() {
  setText(GPMain.TxtKill, std::to_string(PlayerPref::ZombieKilled) + "/" + std::to_string(PlayerPref::TotalEnemyToBeKilled));
  CheckMissionCompleteCondition();
}

void GP_manager::CheckMissionCompleteCondition() {
  // The win condition stays true on the frames before the result appears; without this latch each
  // of them would schedule another one.
  if (completionScheduled_) return;
  // Compared with >= because several kills may land between two frames and pass the target.
  bool enoughKills = PlayerPref::ZombieKilled >= PlayerPref::TotalEnemyToBeKilled;
  // Kills alone do not win. At 20 of 20 the mission goes on until QuestCompleted or
  // ZombieKilledMission is set; with a target of 0 those flags alone decide.
  if (!enoughKills || !(PlayerPref::QuestCompleted || QuestFlags::ZombieKilledMission)) return;
  // Once: the result comes 2 s after the first frame the mission is won.
  completionScheduled_ = true;
  invoke("GameCompleted", kCompletionDelay);
  invoke("TimeControll", kTimeStopDelay);
}

// ---------------------------------------------------------------- kills and statistics

void GP_manager::EnemyKillCounter() {
  PlayerPref::ZombieKilled += 1;
  // The waves move on with each kill, never by the frame.
  if (Target* waves = gameObject().getComponent<Target>()) waves->checkClearArea();
}

void GP_manager::SaveTotalEnemiesKillInAllMission() {
  const std::string_view key = prefkey::kTotalEnemiesKillsInAllMissions;
  PlayerPrefs::SetInt(key, PlayerPrefs::GetInt(key) + 1);
}

void GP_manager::SaveTotalEnemiesKillByWeapon() {
  // The key comes from the weapon held at the moment of the call, so a kill reported after a
  // weapon switch counts for the new weapon.
  std::string key = prefkey::totalEnemiesKillsByWeapon(PlayerPref::CurrentWeaponName);
  PlayerPrefs::SetInt(key, PlayerPrefs::GetInt(key) + 1);
}

void GP_manager::SaveTotalHeadShoot(std::string shotType) {
  std::string key = prefkey::totalShots(shotType);
  PlayerPrefs::SetInt(key, PlayerPrefs::GetInt(key) + 1);
  // Each shot type has its own counter, but only this exact spelling brings up the notice.
  if (shotType == "HeadShot") callCompanion("ExtraItemADs", "headshoot_in");
}

void GP_manager::healthTextanimate() { callCompanion("ExtraItemADs", "healthfull_in"); }

void GP_manager::magzinefullanimation() { callCompanion("ExtraItemADs", "MagazineFull_in"); }

// Resolves the component by type name and the operation by its registered name. A missing type or
// component makes the call do nothing, so scenes may leave the companion out.
void GP_manager::callCompanion(const char* componentType, const char* operation) {
  const ComponentType* type = ComponentType::find(componentType);
  Component* companion = type ? gameObject().getComponent(*type) : nullptr;
  if (companion) callOperation(*companion, operation);
}

// ---------------------------------------------------------------- HUD values and buttons

void GP_manager::_StartGame() { isGameStarted = true; }

void GP_manager::ValueChangeCheck() {
  if (Slider* s = GPZoom.ZoomSlider.get()) PlayerPref::Fov = static_cast<int>(std::trunc(s->value()));
}

// Clamped first, then cut to a whole number: 130 gives 100, 99.9 gives 99 and 0.4 gives 0. A value
// of 0 does not end the mission here; frameUpdate waits for playerDied.
void GP_manager::Health(float h) { PlayerPref::Health = static_cast<int>(std::trunc(clamp(h, 0.0f, 100.0f))); }

void GP_manager::Ammo() {
  // A pick-up that adds only spare magazines changes the text too.
  if (PlayerPref::BulletLeft == bulletLeft && PlayerPref::Ammo == ammoShown_) return;
  // Both remembered values must be updated together, since the test above compares the pair.
  bulletLeft = PlayerPref::BulletLeft;
  ammoShown_ = PlayerPref::Ammo;
  setText(GPMain.TxtAmmo, std::to_string(PlayerPref::BulletLeft) + "/" + std::to_string(PlayerPref::Ammo));
}

void GP_manager::usegarnade() {
  // Starts from the saved count rather than the copy in PlayerPref, and stops at 0 when there is
  // none left to use.
  PlayerPref::TotalGrenade = std::max(0, PlayerPrefs::GetInt(prefkey::kTotalGarnade) - 1);
  PlayerPrefs::SetInt(prefkey::kTotalGarnade, PlayerPref::TotalGrenade);
}

void GP_manager::usearmor() {
  PlayerPref::TotalArmor = PlayerPrefs::GetInt(prefkey::kTotalArmor);
  // While armour is worn a second press uses nothing up. The count above is refreshed even then,
  // so PlayerPref matches the save.
  if (PlayerPref::IsPickArmor || PlayerPref::TotalArmor < 1) return;
  PlayerPref::TotalArmor = std::max(0, PlayerPref::TotalArmor - 1);
  PlayerPrefs::SetInt(prefkey::kTotalArmor, PlayerPref::TotalArmor);
  PlayerPref::IsPickArmor = true;
  show(GPMain.GlowArmor, true);
  callCompanion("ExtraItemADs", "armorPick_in");
}

// ---------------------------------------------------------------- sniper zoom

void GP_manager::Zoom_in1() {
  for (const Ref<SceneObject>* o : {&GPZoom.MainMenu, &GPZoom.Jump, &GPZoom.garnade, &GPZoom.Gun, &GPZoom.MoveInput})
    show(*o, false);
  // The view widens back to what it was before the first zoom, not to a
  // fixed angle.
  if (Camera* cam = GPZoom.WeaponCamera.get(); cam && !zoomed_) fieldOfViewBeforeZoom_ = cam->fieldOfView;
  // Set after the view is saved. A second zoom in finds it true and keeps the first, unscoped
  // angle to go back to.
  zoomed_ = true;
  // Drops a layer change still waiting from an earlier zoom, so that just one is pending.
  stopRoutine(layerRoutine_);
  layerRoutine_ = startRoutine(SetLayerOnAll(kScopeHiddenLayer, kScopeDelay));
  if (Slider* s = GPZoom.ZoomSlider.get()) {
    s->setValue(kZoomInStep);
    // Read back from the slider rather than from the constant, so the two agree even if the slider
    // limits the value.
    PlayerPref::Fov = static_cast<int>(std::trunc(s->value()));
  }
}

void GP_manager::Zoom_out() {
  // A zoom still on its way in must not hide the gun after this.
  stopRoutine(layerRoutine_);
  layerRoutine_ = {};
  show(GPZoom.Zoomimage, false);
  for (const Ref<SceneObject>* o : {&GPZoom.MainMenu, &GPZoom.Jump, &GPZoom.garnade, &GPZoom.Gun, &GPZoom.MoveInput})
    show(*o, true);
  layerRoutine_ = startRoutine(SetLayerOnAll(kWeaponLayer, 0.0f));
  // A zoom out with no zoom in before it has no saved angle and falls back to 90.
  if (Camera* cam = GPZoom.WeaponCamera.get()) cam->fieldOfView = zoomed_ ? fieldOfViewBeforeZoom_ : kUnzoomedFieldOfView;
  zoomed_ = false;
}

Routine GP_manager::SetLayerOnAll(int layer, float delay) {
  co_await wait_seconds(delay);
  // The gun is looked up after the wait, so a weapon switched during the delay is the one that
  // changes layer.
  if (SceneObject* gun = PlayerPref::CurrentGun.get()) putOnLayer(gun->transform(), layer);
  // The layer also tells the direction: the call from Zoom_out passes kWeaponLayer and must not
  // bring the scope image back.
  if (layer == kScopeHiddenLayer) show(GPZoom.Zoomimage, true);
}

// ---------------------------------------------------------------- pause

void GP_manager::Pause() {
  if (PlayerPref::IsGameOver) return;  // a result screen is not a pause
  AudioListener::setVolume(0.0f);
  if (SoundPlayer* m = GPGamePause.music.get()) m->pause();
  setText(GPGamePause.hint, randomHint());
  // Stops frameUpdate after its back-key test, which leaves that key able to resume.
  PlayerPref::IsGamePause = true;
  world().setTimeScale(0.0f);
}

void GP_manager::Resume() {
  // Resuming under a result screen would set the finished mission moving again.
  if (PlayerPref::IsGameOver) return;
  AudioListener::setVolume(1.0f);
  musiconnoff();
  world().setTimeScale(1.0f);
  PlayerPref::IsGamePause = false;
  // The pause freed the mouse to use its screen; play takes it back for
  // looking around (a touch screen has none to take).
  Input::current().setMouseCaptured(true);
}

// Resume relies on this to bring back the track that Pause stopped. A stored 1 starts it from the
// beginning; another value lets it go on from where it was paused.
void GP_manager::musiconnoff() {
  SoundPlayer* m = GPGamePause.music.get();
  if (!m) return;
  if (PlayerPrefs::GetInt(prefkey::kMusic) == 1) {
    m->stop();
    m->play();
  } else {
    m->unPause();
  }
}

// Unlike Pause, these leave IsGamePause alone, so frameUpdate keeps running its win and death
// tests while time stands still.
void GP_manager::setting() { world().setTimeScale(0.0f); }
void GP_manager::TimeControll() { world().setTimeScale(0.0f); }
void GP_manager::unsetting() { world().setTimeScale(1.0f); }

std::string GP_manager::randomHint() const {
  // An empty list has no valid index to draw.
  if (hints.empty()) return "";
  // The upper bound is exclusive: three hints give an index from 0 to 2.
  return hints[static_cast<std::size_t>(Random::range(0, static_cast<int>(hints.size())))];
}

// ---------------------------------------------------------------- results

void GP_manager::Timeover() {
  // Done before the latch is tested, so the health drops to 0 even when a game over is already on
  // its way.
  if (GameController* gc = GameController::instance.get()) gc->health = 0;
  if (gameOverScheduled_) return;
  gameOverScheduled_ = true;
  invoke("GameOver", kGameOverDelay);
}

void GP_manager::GameOver() {
  if (resultShown_) return;
  resultShown_ = true;
  // IsGameOver is set further down; setting it before this test would suppress the ad call.
  if (!PlayerPref::IsGameOver && ADS) callOperation(*ADS, "ShowLevelFPAD");
  GameController* gc = GameController::instance.get();
  if (gc) {
    // A failed mission opens itself, not the next one, so it can be chosen again.
    unlockMission(*gc, PlayerPref::MissionNo);
    gc->Save();
  }
  log("Level Failed  Boos....");
  logs("Mission ", PlayerPref::MissionNo, " failed after ", PlayerPref::ZombieKilled, " of ",
       PlayerPref::TotalEnemyToBeKilled, " kills");
  AudioListener::setVolume(0.0f);
  if (SoundPlayer* m = GPGamePause.music.get()) m->pause();
  // From here on frameUpdate does nothing, and Pause and Resume return at once. The play time is
  // not banked yet; the flows out of the mission do that.
  PlayerPref::IsGameOver = true;
  show(GPMain.Menu, false);
  show(GPMain.Minimap, false);
  show(GPGameOver.GameOver, true);
  setText(GPGameOver.Hint, randomHint());
  world().setTimeScale(0.0f);
}

void GP_manager::GameCompleted() {
  if (resultShown_) return;
  resultShown_ = true;
  // Lets NextMission pass its lock test, even when there is no GameController to record the
  // unlock.
  completed_ = true;
  if (!PlayerPref::IsGameOver && ADS) callOperation(*ADS, "ShowLevelFPAD");
  log("Level Completed Sir....");
  // The mission falls silent under the listener's pause; the win clip,
  // which ignores it, is the one sound left.
  AudioListener::setPaused(true);
  if (SoundPlayer* m = GPGamePause.music.get()) m->pause();
  PlayerPref::IsGameOver = true;
  world().setTimeScale(0.0f);
  // Banked now, with the clock at its final value; the latch inside makes the later call from Home
  // or Replay add nothing.
  bankPlayTime();

  if (SoundPlayer* win = GPGameCompleted.LevelWinClip.get()) win->play();
  show(GPGameCompleted.Gamecompleted, true);
  show(GPMain.Menu, false);
  show(GPMain.Minimap, false);
  setText(GPGameCompleted.Hint, randomHint());

  medalsEarned_ = Random::range(10, 50);
  // 20 kills pay 20 * 2 + 12 = 52 coins; the 12 is paid whatever the count.
  coinsEarned_ = PlayerPref::ZombieKilled * 2 + 12;
  GameController* gc = GameController::instance.get();
  if (gc) {
    gc->TotalMedals += medalsEarned_;
    gc->coinMoney += coinsEarned_;
    // The rewards are saved at once, before the screen is filled and the unlock is made.
    gc->Save();
  }
  logs("Mission ", PlayerPref::MissionNo, " complete: ", PlayerPref::ZombieKilled, " kills, +", medalsEarned_,
       " medals, +", coinsEarned_, " coins");
  // The screen shows what this mission earned.
  setText(GPGameCompleted.TxtMedals, "+" + std::to_string(medalsEarned_));
  setText(GPGameCompleted.TxtCash, "+" + std::to_string(coinsEarned_));
  // Tested this late so that the earnings show even without a GameController; only the unlock and
  // the lifetime totals need one.
  if (!gc) return;
  unlockMission(*gc, PlayerPref::LevelNo + 1);
  // Lifetime statistics: this mission's kills and head shots add to the rest.
  gc->TotalZombieKilled += PlayerPref::ZombieKilled;
  gc->headShots += PlayerPref::HeadShoot;
  // The save above came before the unlock and the totals, so they need this second one.
  gc->Save();
}

// ---------------------------------------------------------------- leaving the mission

void GP_manager::bankPlayTime() {
  // GameCompleted and each way out call this, and a mission of 120 s must add 120 to the total
  // once, not twice.
  if (playTimeBanked_) return;
  playTimeBanked_ = true;
  if (GameController* gc = GameController::instance.get()) {
    gc->TotalTimePlayed += timer;
    gc->Save();
  }
}

// Undoes both kinds of silence: Pause and GameOver set the volume to 0, while GameCompleted pauses
// the listener.
void GP_manager::restoreSound() {
  AudioListener::setVolume(1.0f);
  AudioListener::setPaused(false);
}

void GP_manager::loadMissionScene() {
  // The mission is played again in the scene it was played in.
  world().loadScene(world().activeScene().name());
}

void GP_manager::Replay() {
  // Must come before the reload, whose onStart sets the timer back to 0.
  bankPlayTime();
  restoreSound();
  PlayerPref::IsComeFromMenu = false;
  PlayerPref::ZombieKilled = 0;
  PlayerPref::isGameRestarted = true;
  loadMissionScene();
}

void GP_manager::NextMission() {
  const int n = PlayerPref::MissionNo;
  GameController* gc = GameController::instance.get();
  // A next mission already open in the save may be entered without winning this one. After the
  // last mission the lock is not tested, and the way leads on to level selection.
  bool nextUnlocked = gc && missionUnlocked(*gc, n + 1);
  // Only a won mission opens the next one; a locked one is not played.
  if (!completed_ && !nextUnlocked && n + 1 < kMissionCount) {
    logs("NextMission: mission ", n + 1, " is still locked; win mission ", n, " first");
    // Returns before anything is banked, restored or loaded, so the current screen stays as it
    // was.
    return;
  }
  bankPlayTime();
  restoreSound();
  if (gc) {
    if (completed_) unlockMission(*gc, n + 1);
    gc->Save();
  }
  PlayerPref::IsComeFromMenu = false;
  SceneObject* table = world().find("AllMissionInfo");
  info.reset(table ? table->getComponent<AllMissionInfo>() : nullptr);
  AllMissionInfo* missions = info.get();
  if (!missions) {
    log("NextMission: the scene has no AllMissionInfo; back to level selection");
    world().loadScene(kLevelMenuScene);
    return;
  }
  // missionCount is the length of the shortest list, so the indexing below stays in range. With 14
  // missions, n = 12 goes on to 13, while n = 13 returns to level selection.
  if (n + 1 >= missions->missionCount()) {
    // After the last mission the way goes on from level selection.
    world().loadScene(kLevelMenuScene);
    return;
  }
  const std::size_t m = static_cast<std::size_t>(n + 1);
  // Everything the next mission needs is written before the load, because its onStart reads the
  // mission number and the kill target from PlayerPref.
  PlayerPref::LevelNo = PlayerPref::MissionNo = n + 1;
  PlayerPref::MissionTask = missions->MissionTask[m];
  PlayerPref::MissionName = missions->MissionName[m];
  PlayerPref::TotalEnemyToBeKilled = missions->TotalKillInMission[m];
  loadMissionScene();
}

void GP_manager::Home() {
  // A pause or result screen left time stopped; it has to run again for the menu.
  world().setTimeScale(1.0f);
  bankPlayTime();
  restoreSound();
  world().loadScene(kMainMenuScene);
}

// Has no saving of its own: bankPlayTime, called in Home, saves if the play time was not banked
// before.
void GP_manager::HomeSaveProgress() { Home(); }

void GP_manager::LoadLevelMenu() {
  // Saved explicitly because bankPlayTime skips its own save once the time has been banked.
  if (GameController* gc = GameController::instance.get()) gc->Save();
  world().setTimeScale(1.0f);
  bankPlayTime();
  restoreSound();
  world().loadScene(kLevelMenuScene);
}

}  // namespace gs
