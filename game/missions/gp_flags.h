// GP_manager: the in-mission gameplay manager, one on the object named
// "GP_Manager" of every mission scene. At mission start it resets the run's
// mission state (PlayerPref); every frame it keeps the mission clock, shows
// the kill count and notices when the mission is won; it runs the pause,
// game-over and mission-complete screens with their rewards, and the flows
// out of a mission (replay, next mission, the menus). The HUD's buttons
// (grenade, armour, sniper zoom, pause) and the scene's events (kills,
// health, ammunition) call its named operations.
//
// Its three process-wide flags are read from every subsystem through this
// header and outlive every scene: whether the mission has started (the
// zombies' per-frame decisions wait for it), whether the player has died,
// and the mission clock.
//
// Mission states: running -> paused (IsGamePause) -> running; running ->
// over (IsGameOver) through GameOver or GameCompleted. While paused or over
// the per-frame work stops. A result screen comes up once per mission: the
// first of GameOver and GameCompleted to run wins, a later call returns.
//
// Scene data (records: gp_records.h):
//   {"type": "GP_manager", "is_apply_change": true, "HeliCopterobj": "heli",
//    "GameRestarted": "restartNotice", "GPMain": {...}, "GPZoom": {...},
//    "GPGameCompleted": {...}, "GPGamePause": {...}, "GPGameOver": {...},
//    "hints": ["Aim for the head.", ...]}
//
// Depends on: core, ui (text, slider), sound (sound player, listener),
// render (camera), services (UI animation), input (back key),
// progress (GameController, PlayerPref, preference keys), missions
// (all_mission_info.h, quest_flags.h, target.h, clock_text.h).
#pragma once

#include <string>
#include <vector>

#include "engine/core/description.h"
#include "game/missions/gp_records.h"

namespace gs {

class AllMissionInfo;

class GP_manager : public Component {
  GS_COMPONENT(GP_manager, Component)

 public:
  static void describe(Describe<GP_manager>& d);

  // --- Process-wide flags ---
  // False from mission start until the scene's start control sets it; the
  // AI agents do nothing per frame while it is false.
  inline static bool isGameStarted = false;
  // Set by the player's death.
  inline static bool playerDied = false;
  // Mission clock, seconds [>= 0].
  inline static float timer = 0.0f;

  // --- Scene data ---
  Ref<Component> ADS;                // the ad manager on this object; found again at start
  Ref<SceneObject> GameRestarted;    // shown once after a replay
  bool is_apply_change = false;      // copied to PlayerPref::is_apply_chang at start
  Ref<SceneObject> HeliCopterobj;    // shown in missions 0 and 13
  GP_MainC GPMain;
  Zoom GPZoom;
  GP_GameComplete GPGameCompleted;
  GP_GamePause GPGamePause;
  GP_GameOver GPGameOver;
  float minutes = 0.0f;  // the last clock shown
  float seconds = 0.0f;
  float tempt = 0.0f;    // the time the last clock was made from, seconds
  int bulletLeft = 0;    // the ammunition last shown
  Ref<AllMissionInfo> info;  // found when moving to the next mission
  std::vector<std::string> hints;  // tips of the pause and result screens

  // --- Named operations (HUD buttons, sliders, scene events) ---
  void _StartGame();
  void ValueChangeCheck();
  void Health(float h);
  void usegarnade();
  void usearmor();
  void Ammo();
  void EnemyKillCounter();
  void SaveTotalEnemiesKillInAllMission();
  void SaveTotalEnemiesKillByWeapon();
  void SaveTotalHeadShoot(std::string shotType);
  void healthTextanimate();
  void magzinefullanimation();
  void Zoom_in1();
  void Zoom_out();
  void Pause();
  void Resume();
  void Replay();
  void NextMission();
  void Home();
  void HomeSaveProgress();
  void LoadLevelMenu();
  void setting();
  void TimeControll();
  void unsetting();
  void musiconnoff();
  // Shows the balances on the HUD.
  void ShowBalances();
  // Called by other parts of the mission: a hostage's death, a time limit.
  void GameOver();
  void GameCompleted();
  void Timeover();

  // --- The frame's steps ---
  void KillEnemy();
  void CheckMissionCompleteCondition();

  // What the mission paid at completion (0 before).
  int medalsEarned() const { return medalsEarned_; }
  int coinsEarned() const { return coinsEarned_; }
  bool resultShown() const { return resultShown_; }

  void onStart() override;
  void frameUpdate() override;

 private:
  Routine SetLayerOnAll(int layer, float delay);
  // Adds this mission's clock to the play time once, however the mission ends.
  void bankPlayTime();
  // Before a scene change: the sound comes back for the next scene.
  void restoreSound();
  std::string randomHint() const;
  // The same operation of a companion component on this object (the ad
  // manager, the notice panel), when one is there.
  void callCompanion(const char* componentType, const char* operation);
  void loadMissionScene();

  RoutineHandle layerRoutine_;
  bool completionScheduled_ = false;
  bool gameOverScheduled_ = false;
  bool resultShown_ = false;
  bool completed_ = false;
  bool playTimeBanked_ = false;
  bool zoomed_ = false;
  float fieldOfViewBeforeZoom_ = 90.0f;
  int ammoShown_ = 0;
  int medalsEarned_ = 0;
  int coinsEarned_ = 0;
};

}  // namespace gs
