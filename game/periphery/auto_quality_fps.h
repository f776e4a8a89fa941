// Auto_Quality_FPS: keeps the frame rate between two targets by stepping the
// quality level down or up. After a start delay it counts frames over a
// short window (then, once the rate is inside the targets, a long one), and
// after a set time it settles on the level used most and switches itself off.
//
// The rate is measured in real (unscaled) time: a paused game still draws
// its frames, and slow motion must not look like a slow machine. The
// default targets sit below a 60 Hz display's rate, so a machine that keeps
// up with its display does not lose quality.
//
// Scene data: {"type": "Auto_Quality_FPS", "TargetFPS_min": 45, "TargetFPS_max": 57, ...}
//
// Depends on engine/core (routines, log), engine/render (quality levels).
#pragma once

#include <vector>

#include "engine/core/description.h"

namespace gs {

class Auto_Quality_FPS : public Component {
  GS_COMPONENT(Auto_Quality_FPS, Component)

 public:
  static void describe(Describe<Auto_Quality_FPS>& d);

  // Whether this run's frames come at the pace of a real display. The game
  // sets it for a window playing live; a run of fixed steps (headless, the
  // screenshot tool, the benchmarks) or one that is recorded or replayed
  // keeps its quality, since particles (which can hurt the player) follow
  // the level, and such runs must play the same way every time.
  inline static bool framesAreReal = false;

  bool ShowDebugLog = true;
  float TargetFPS_min = 45;  // frames a second; below it quality steps down [Limit: > 0]
  float TargetFPS_max = 57;  // frames a second; above it quality steps up [Limit: > 0]
  float DelayBeforeStarting = 5;               // real seconds [Limit: >= 0]
  float AtStart_CheckEvery = 2;                // real seconds per window [Limit: > 0]
  float Then_WhenItsStable_CheckEvery = 30;    // real seconds per window [Limit: > 0]
  bool StayOnTheMostUsedQualitySettingsAfterTheTimeBelow = false;
  float StayOnTheMostUsedQualitySettingsAfter = 120;  // real seconds; 0 keeps adjusting
  std::vector<int> SaveHowManyTimesTheCurrentQualityWasUsed_Array;  // one counter per level
  bool ApplyExpensiveQualityChanges = true;
  int Current_Frames = 0;
  float Current_Time = 0;
  float Total_Time = 0;
  bool OK_To_Start_Counting = false;
  float Currently_CheckEvery = 0;
  float Current_FPS = 0;
  int Current_Quality = 0;
  bool ItsTimeToSkipFrames_ToLetTheNewQualityApply = false;
  int CurrentFramesSkiped_AfterTheQualityHasChanged = 0;
  int FramesToSkip_AfterTheQualityHasChanged = 5;

  Routine LetsCheckFPS();
  void SaveCurrentQualitySettings();
  void StayOnTheMostUsedQualitySettings();

  void onStart() override;
  void frameUpdate() override;

 private:
  void measure();
  void say(const std::string& line) const;
};

}  // namespace gs
