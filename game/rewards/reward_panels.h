// The reward panels of the menu (each a component of a menu scene; its
// labels, buttons and panels come from the scene). They pay into the
// panels' own "money" counter, shown as "You have: N$", or into the coins
// and medals the menus show.
//
//   RewardActive       a prize every 5 s of the panel being open (counted
//                      play time, kept between sessions in "active.dat"),
//                      and the time the panel has been open;
//   TimeRewardManager  a prize 12 hours after the last ("time.dat"), and
//                      the same clock;
//   RewardManager      a four-day streak ("daily.dat"): the day's button
//                      lights, and its claim pays that day's prize once;
//                      a countdown clock;
//   timer              a button that can be pressed again `msToWait`
//                      milliseconds after its last press, with the wait shown.
//
// Scene data, e.g.:
//   {"type": "RewardActive", "TimeReward": "prizePanel", "Money": "moneyText", "time": "clockText"}
//   {"type": "RewardManager", "RewardB": [{"buttonsDaily": "day1", "RewardFrame": "day1Frame"}, ...], ...}
//   {"type": "timer", "Time": "waitText", "msToWait": 60000, "ClickButton": "freeButton"}
//
// Depends on engine/core, engine/ui, game/progress (GameController,
// preference keys) and the reward timers.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/description.h"
#include "engine/core/record_fields.h"
#include "game/rewards/active_time_reward.h"
#include "game/rewards/daily_reward.h"
#include "game/rewards/time_reward.h"

namespace gs {

class Button;
class Text;

// A panel's clock one second later, carrying into minutes, hours and days.
void countUp(int& sec, int& min, int& hour, int& days);
// One second earlier, as the streak panel's countdown counts.
void countDown(int& sec, int& min, int& hour, int& days);

class RewardActive final : public Component {
  GS_COMPONENT(RewardActive, Component)

 public:
  static void describe(Describe<RewardActive>& d);
  int sec = 0, min = 0, hour = 0, days = 0;
  int money = 0;
  Ref<SceneObject> TimeReward;  // the prize panel
  Ref<Text> Money, time;
  std::unique_ptr<ActiveTimeReward> timeR;

  // The prize panel's button: 50 $.
  void ButtonTime();

  void onStart() override;
  void frameUpdate() override;
  void onDestroyed() override;

 private:
  Routine elapsed();
};

class TimeRewardManager final : public Component {
  GS_COMPONENT(TimeRewardManager, Component)

 public:
  static void describe(Describe<TimeRewardManager>& d);
  int sec = 0, min = 0, hour = 0, days = 0;
  int money = 0;
  Ref<SceneObject> TimeReward;
  Ref<Text> Money, time;
  std::unique_ptr<gs::TimeReward> timeR;

  void ButtonTime(int money);

  void onStart() override;
  void frameUpdate() override;

 private:
  Routine elapsed();
};

struct RewardButton {
  Ref<Button> buttonsDaily;      // the day's button
  Ref<SceneObject> RewardFrame;  // its highlight
  static void describe(DescribeRecord<RewardButton>& d);
};
template <>
struct FieldCodec<RewardButton> : RecordCodec<RewardButton> {};

class RewardManager final : public Component {
  GS_COMPONENT(RewardManager, Component)

 public:
  static void describe(Describe<RewardManager>& d);
  int sec = 5, min = 1, hour = 23, days = 0;
  int money = 0;
  Ref<SceneObject> TimeReward;
  Ref<SceneObject> DailyRewardG;
  std::vector<RewardButton> RewardB;
  Ref<Text> Money, time;
  Ref<Button> ClaimButton;
  std::unique_ptr<DailyReward> timeR;

  void UpdateRewardUI(int d);
  void ClaimReward();
  void TimerCheck() {}
  void ActiveClaim() {}

  void onStart() override;
  void frameUpdate() override;

 private:
  Routine countdown();
  void setDay(int index, bool on, bool frameShown);
  RoutineHandle countdown_;
};

class timer final : public Component {
  GS_COMPONENT(timer, Component)

 public:
  static void describe(Describe<timer>& d);
  Ref<Text> Time;
  float msToWait = 0;  // from the last click to the next [Limit: >= 0, milliseconds]
  Ref<Button> ClickButton;
  std::uint64_t lastTimeClicked = 0;  // local ticks of the last click

  bool Ready();
  void Click();

  void onStart() override;
  void frameUpdate() override;

 private:
  double remainingSeconds();
};

}  // namespace gs
