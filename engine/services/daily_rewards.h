// The daily-reward package: a calendar of seven daily prizes, claimable once
// per calendar day, with a streak of days claimed in a row and its reset; and
// timed prizes that become claimable after a wait. Both run on the world
// clock (world_clock.h), so a changed device clock neither pays nor stalls.
// The package only keeps the calendar and raises its claim events; what a
// claim pays is the game's, which also tells the calendar what it shows.
//
// Scene data:
//   {"type": "DailyRewards", "panel": "calendar", "dayTiles": [...7 Images],
//    "dayTexts": [...], "prizeTexts": [...], "claimButton": "claim",
//    "statusText": "status", "streakText": "streak", "resetWhenDayMissed": true,
//    "onClaimPrize": [{"target": "rewards", "op": "OnClaimPrizeDailyRewards"}]}
//   {"type": "TimedRewards", "waitSeconds": 14400,
//    "rewards": [{"unit": "coins", "reward": 100}, {"unit": "medals", "reward": 20}],
//    "claimButton": "timedClaim", "statusText": "timedStatus", "prizeText": "timedPrize"}
// The package's state lives in the preference store ("DailyRewards",
// "TimedRewards").
//
// Depends on engine/core, engine/ui (button, image, text) and world_clock.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/description.h"
#include "engine/core/event.h"
#include "engine/core/record_fields.h"

namespace gs {

class Button;
class Image;
class Text;

// A prize as the package shows it: "150" "coins".
struct RewardPrize {
  std::string unit;
  int reward = 0;
  static void describe(DescribeRecord<RewardPrize>& d);
};
template <>
struct FieldCodec<RewardPrize> : RecordCodec<RewardPrize> {};

class DailyRewards final : public Component {
  GS_COMPONENT(DailyRewards, Component)

 public:
  static void describe(Describe<DailyRewards>& d);
  static constexpr int kDays = 7;

  Ref<SceneObject> panel;               // shown by Show, hidden by Hide
  std::vector<Ref<Image>> dayTiles;     // one per day of the week, in order
  std::vector<Ref<Text>> dayTexts;      // "DAY 1" ...
  std::vector<Ref<Text>> prizeTexts;    // "150 coins" ...
  Ref<Button> claimButton;
  Ref<Text> statusText;                 // today's state and the wait for the next prize
  Ref<Text> streakText;
  bool resetWhenDayMissed = true;       // a day without a claim ends the streak
  Event<int> onClaimPrize;              // the day of the week claimed (0 first)
  // The reset control. A code listener takes the reset over (and calls
  // resetState itself); without one the package resets its own state.
  Event<> onReset;

  static DailyRewards* instance();

  // What the calendar shows: the prize of each day, and how far the week
  // has come (days before `nextDay` were claimed; the next claim is `nextDay`,
  // 0..6, or the week is done at 7).
  void setPrizes(std::vector<RewardPrize> prizes);
  void setWeek(int nextDay);
  int nextDay() const { return nextDay_; }

  // Whether today (on the world clock) has no claim yet.
  bool canClaim() const;
  int streak() const;

  void Claim();
  void Reset();
  void Show();
  void Hide();
  // The package's own reset: no claim on record, no streak.
  void resetState();

  void onStart() override;
  void frameUpdate() override;

 private:
  void checkMissedDay();
  void refresh();
  std::vector<RewardPrize> prizes_;
  int nextDay_ = 0;
};

class TimedRewards final : public Component {
  GS_COMPONENT(TimedRewards, Component)

 public:
  static void describe(Describe<TimedRewards>& d);

  std::vector<RewardPrize> rewards;  // paid in turn, one per claim
  float waitSeconds = 14'400;        // from one claim to the next [Limit: > 0, seconds]
  Ref<Button> claimButton;
  Ref<Text> statusText;
  Ref<Text> prizeText;
  Event<int> onClaimPrize;  // the index in `rewards` claimed

  static TimedRewards* instance();

  bool canClaim() const;
  // Seconds until the next prize can be claimed (0 when it can).
  double secondsLeft() const;
  int nextIndex() const;
  void Claim();

  void onStart() override;
  void frameUpdate() override;

 private:
  void refresh();
};

// "05:07:09": a wait in whole hours, minutes and seconds.
std::string waitText(double seconds);

}  // namespace gs
