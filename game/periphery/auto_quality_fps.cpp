// Quality levels that follow the frame rate.
#include "game/periphery/auto_quality_fps.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "engine/render/quality_settings.h"

namespace gs {

// Measures the frame rate over intervals of real time and moves the quality level down or up when
// it leaves the target band. After a starting delay, frameUpdate gathers frames and time, and
// measure turns them into a rate, acts on it and starts a new interval. Each measurement also adds
// to a tally per level. If a time limit is set, the most used level is applied once it is reached
// and the component switches itself off.
GS_REGISTER_COMPONENT(Auto_Quality_FPS)

void Auto_Quality_FPS::describe(Describe<Auto_Quality_FPS>& d) {
  using A = Auto_Quality_FPS;
  d.field("ShowDebugLog", &A::ShowDebugLog)
      .field("TargetFPS_min", &A::TargetFPS_min, Range::above(0))
      .field("TargetFPS_max", &A::TargetFPS_max, Range::above(0))
      .field("DelayBeforeStarting", &A::DelayBeforeStarting, Range::atLeast(0))
      .field("AtStart_CheckEvery", &A::AtStart_CheckEvery, Range::above(0))
      .field("Then_WhenItsStable_CheckEvery", &A::Then_WhenItsStable_CheckEvery, Range::above(0))
      .field("StayOnTheMostUsedQualitySettingsAfterTheTimeBelow", &A::StayOnTheMostUsedQualitySettingsAfterTheTimeBelow)
      .field("StayOnTheMostUsedQualitySettingsAfter", &A::StayOnTheMostUsedQualitySettingsAfter)
      .field("SaveHowManyTimesTheCurrentQualityWasUsed_Array", &A::SaveHowManyTimesTheCurrentQualityWasUsed_Array)
      .field("ApplyExpensiveQualityChanges", &A::ApplyExpensiveQualityChanges)
      .field("FramesToSkip_AfterTheQualityHasChanged", &A::FramesToSkip_AfterTheQualityHasChanged, Range::atLeast(0))
      .op("SaveCurrentQualitySettings", &A::SaveCurrentQualitySettings)
      .op("StayOnTheMostUsedQualitySettings", &A::StayOnTheMostUsedQualitySettings);
}

void Auto_Quality_FPS::say(const std::string& line) const {
  if (ShowDebugLog) log(line);
}

void Auto_Quality_FPS::onStart() {
  OK_To_Start_Counting = false;
  Current_Frames = 0;
  Current_Time = 0;
  // The starting delay counts towards the limit for settling on a level.
  Total_Time = DelayBeforeStarting;
  Currently_CheckEvery = AtStart_CheckEvery;
  ItsTimeToSkipFrames_ToLetTheNewQualityApply = false;
  CurrentFramesSkiped_AfterTheQualityHasChanged = 0;
  // The limit alone decides whether the component settles: a positive value turns the flag on and
  // zero or less turns it off, whatever the scene data says. The tally gets one zeroed slot per
  // quality level, so that a level can be used as its index.
  if (StayOnTheMostUsedQualitySettingsAfter > 0) {
    StayOnTheMostUsedQualitySettingsAfterTheTimeBelow = true;
    SaveHowManyTimesTheCurrentQualityWasUsed_Array.assign(static_cast<std::size_t>(QualitySettings::levelCount()), 0);
  } else {
    StayOnTheMostUsedQualitySettingsAfterTheTimeBelow = false;
  }
  // Counting waits for this routine to set OK_To_Start_Counting, which keeps the frames of the
  // delay out of the first measurement.
  startRoutine(LetsCheckFPS());
}

Routine Auto_Quality_FPS::LetsCheckFPS() {
  co_await wait_real_seconds(DelayBeforeStarting);
  OK_To_Start_Counting = true;
}

void Auto_Quality_FPS::frameUpdate() {
  if (!framesAreReal || !OK_To_Start_Counting) return;
  // The frames just after a change still pay for it (new targets, shaders).
  if (ItsTimeToSkipFrames_ToLetTheNewQualityApply) {
    // With a setting of 3, three frames go by uncounted. They add nothing to Current_Time, and so
    // nothing to Total_Time either.
    if (++CurrentFramesSkiped_AfterTheQualityHasChanged >= FramesToSkip_AfterTheQualityHasChanged) {
      ItsTimeToSkipFrames_ToLetTheNewQualityApply = false;
      CurrentFramesSkiped_AfterTheQualityHasChanged = 0;
    }
    return;
  }
  ++Current_Frames;
  // Unscaled time keeps slow motion from distorting the measured rate.
  Current_Time += world().time().unscaledDeltaTime;
  // Measuring comes before the limit check because measure is what advances Total_Time and the
  // tally, so the last interval is included in the choice.
  if (Current_Time >= Currently_CheckEvery) measure();
  if (StayOnTheMostUsedQualitySettingsAfterTheTimeBelow && Total_Time >= StayOnTheMostUsedQualitySettingsAfter) {
    OK_To_Start_Counting = false;
    StayOnTheMostUsedQualitySettings();
  }
}

void Auto_Quality_FPS::measure() {
  // 90 frames in 3 s give 30. The check intervals are declared above 0, so Current_Time is
  // positive by the time frameUpdate calls this.
  Current_FPS = static_cast<float>(Current_Frames) / Current_Time;
  Current_Quality = QualitySettings::getQualityLevel();
  say("Current FPS = " + std::to_string(Current_FPS));
  // The level before any change; comparing it with the level read back afterwards shows whether
  // there was still a step to take.
  const int old = Current_Quality;
  if (Current_FPS < TargetFPS_min) {
    QualitySettings::decreaseLevel(ApplyExpensiveQualityChanges);
    const int now = QualitySettings::getQualityLevel();
    if (now == old) {
      say("Currently in the lowest quality level (" + std::to_string(now) + ")");
    } else {
      // Set only when the level really changed; at the lowest or highest level there is nothing to
      // wait for.
      ItsTimeToSkipFrames_ToLetTheNewQualityApply = true;
      say("Decreasing Quality Level from (" + std::to_string(old) + ") to (" + std::to_string(now) + ")");
    }
  } else if (Current_FPS > TargetFPS_max) {
    QualitySettings::increaseLevel(ApplyExpensiveQualityChanges);
    const int now = QualitySettings::getQualityLevel();
    if (now == old) {
      say("Currently in the highest quality level (" + std::to_string(now) + ")");
    } else {
      ItsTimeToSkipFrames_ToLetTheNewQualityApply = true;
      say("Increasing Quality Level from (" + std::to_string(old) + ") to (" + std::to_string(now) + ")");
    }
  } else {
    say("Between min and max fps: No changes to the current quality level (" + std::to_string(old) + ")");
    // A rate equal to either bound counts as stable. The interval then stays at this value, even
    // if a later measurement leaves the band.
    Currently_CheckEvery = Then_WhenItsStable_CheckEvery;
  }
  // Called after the change, so the tally credits the level just chosen, not the one that was
  // measured.
  SaveCurrentQualitySettings();
  Total_Time += Current_Time;
  Current_Frames = 0;
  Current_Time = 0;
}

void Auto_Quality_FPS::SaveCurrentQualitySettings() {
  if (!StayOnTheMostUsedQualitySettingsAfterTheTimeBelow) return;
  const int level = QualitySettings::getQualityLevel();
  auto& counts = SaveHowManyTimesTheCurrentQualityWasUsed_Array;
  // Counts measurements, not seconds. The bounds check also covers a tally that is empty or
  // shorter than the level number.
  if (level >= 0 && level < static_cast<int>(counts.size())) ++counts[static_cast<std::size_t>(level)];
}

void Auto_Quality_FPS::StayOnTheMostUsedQualitySettings() {
  const auto& counts = SaveHowManyTimesTheCurrentQualityWasUsed_Array;
  int best = 0;
  // The strict comparison lets the lower level win a tie: counts of 2, 5 and 5 choose level 1.
  // With no counts the choice is level 0.
  for (int i = 1; i < static_cast<int>(counts.size()); ++i)
    if (counts[static_cast<std::size_t>(i)] > counts[static_cast<std::size_t>(best)]) best = i;
  say("The most used quality level is (" + std::to_string(best) + ").");
  const int current = QualitySettings::getQualityLevel();
  if (best == current) {
    say("And that's the current quality level.");
  } else {
    say("Changing quality level from (" + std::to_string(current) + ") to (" + std::to_string(best) + ").");
    QualitySettings::setQualityLevel(best, ApplyExpensiveQualityChanges);
  }
  // Ends the checks, so the chosen level is no longer adjusted from here.
  setEnabled(false);
}

}  // namespace gs
