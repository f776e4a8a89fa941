// The game's side of the daily-reward package (engine/services/
// daily_rewards.h):
//   IntegrationDailyRewards  pays the daily prize when the calendar's claim
//                            is made (the scene binds the claim to
//                            OnClaimPrizeDailyRewards), shows the game's
//                            prize table and week in the calendar, and is
//                            the package's reset control;
//   IntegrationTimedRewards  pays a timed prize when one is claimed, into
//                            the balance its unit names ("coins" or "medals").
//
// Scene data:
//   {"type": "IntegrationDailyRewards"}  {"type": "IntegrationTimedRewards"}
//
// Depends on engine/services (daily_rewards.h), game/progress
// (GameController, preference keys) and daily_prizes.h.
#pragma once

#include <optional>
#include <string>

#include "engine/core/description.h"
#include "game/rewards/daily_prizes.h"

namespace gs {

class DailyRewards;
class TimedRewards;

class IntegrationDailyRewards final : public Component {
  GS_COMPONENT(IntegrationDailyRewards, Component)

 public:
  static void describe(Describe<IntegrationDailyRewards>& d);

  // Pays the next daily prize; the day the calendar passes is not used,
  // the week's step is RewardCounter's.
  void OnClaimPrizeDailyRewards(int day);
  // The reset control: the week starts again at its first prize.
  void ResetDailyRewards();

  void onStart() override;
  void onDestroyed() override;

 private:
  void showWeek();
  Ref<DailyRewards> calendar_;
  int resetToken_ = 0;
};

class IntegrationTimedRewards final : public Component {
  GS_COMPONENT(IntegrationTimedRewards, Component)

 public:
  static void describe(Describe<IntegrationTimedRewards>& d);

  void OnClaimPrizeTimedRewards(int index);

  void onEnabled() override;
  void onDisabled() override;

 private:
  Ref<TimedRewards> package_;
  int token_ = 0;
};

// The balance a prize's unit names: "coins" or "medals" (letter case and a
// final "s" aside); none for anything else.
std::optional<PrizeBalance> balanceOfUnit(const std::string& unit);

}  // namespace gs
