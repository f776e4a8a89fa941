// Daily and timed prizes of the daily-reward package, paid into the save.
#include "game/rewards/integration_daily_rewards.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/services/daily_rewards.h"
#include "game/progress/game_controller.h"
#include "game/progress/preference_keys.h"

namespace gs {

// Connects the daily-reward package to the game's balances. The daily component hands its calendar
// the prize table, then pays each claim through payDailyPrize and redraws the week from
// RewardCounter. The timed component listens for claims while it is enabled and turns a prize's
// unit into one of the two balances. Both look up GameController at the moment they need it and go
// without it when there is none.
GS_REGISTER_COMPONENT(IntegrationDailyRewards)
GS_REGISTER_COMPONENT(IntegrationTimedRewards)

std::optional<PrizeBalance> balanceOfUnit(const std::string& unit) {
  // "Coins" becomes "coins" and then "coin". Only one final "s" is dropped, so "coinss" matches
  // nothing.
  std::string word = unit;
  // Taking the character as unsigned char matters: tolower is undefined for the negative values a
  // plain char can hold.
  std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
  if (!word.empty() && word.back() == 's') word.pop_back();
  if (word == "coin") return PrizeBalance::Coins;
  if (word == "medal") return PrizeBalance::Medals;
  return std::nullopt;
}

// ---------------------------------------------------------------- daily

void IntegrationDailyRewards::describe(Describe<IntegrationDailyRewards>& d) {
  d.op("OnClaimPrizeDailyRewards", &IntegrationDailyRewards::OnClaimPrizeDailyRewards)
      .op("ResetDailyRewards", &IntegrationDailyRewards::ResetDailyRewards);
}

void IntegrationDailyRewards::onStart() {
  calendar_.reset(DailyRewards::instance());
  DailyRewards* calendar = calendar_.get();
  if (!calendar) return;
  std::vector<RewardPrize> prizes;
  for (const DailyPrize& p : dailyPrizeTable())
    prizes.push_back({p.balance == PrizeBalance::Coins ? "coins" : "medals", p.amount});
  calendar->setPrizes(std::move(prizes));
  resetToken_ = calendar->onReset.addListener([this] { ResetDailyRewards(); });
  showWeek();
}

void IntegrationDailyRewards::onDestroyed() {
  // The listener captures this, so it must be gone before the component is.
  if (DailyRewards* calendar = calendar_.get()) calendar->onReset.removeListener(resetToken_);
}

void IntegrationDailyRewards::showWeek() {
  DailyRewards* calendar = calendar_.get();
  if (!calendar) return;
  GameController* gc = GameController::instance.get();
  const int counter = gc ? gc->RewardCounter : 0;
  // A counter of 7 has two meanings: while a claim is open it shows as step 0 of a new week,
  // otherwise it stays 7, a week with all prizes claimed.
  calendar->setWeek(calendar->canClaim() ? dailyPrizeStep(counter) : std::clamp(counter, 0, kDailyPrizeSteps));
}

void IntegrationDailyRewards::OnClaimPrizeDailyRewards(int) {
  GameController* gc = GameController::instance.get();
  if (!gc) {
    log("IntegrationDailyRewards: no GameController in this scene, so the daily prize is not paid");
    return;
  }
  const DailyPrize prize = payDailyPrize(*gc);
  logs("Daily prize: ", prizeText(prize));
  showWeek();
}

void IntegrationDailyRewards::ResetDailyRewards() {
  GameController* gc = GameController::instance.get();
  if (gc) gc->RewardCounter = 0;
  if (DailyRewards* calendar = calendar_.get()) calendar->resetState();
  if (gc) gc->Save();
  // Comes last because showWeek reads both the counter and the calendar's claim state, which are
  // reset above.
  showWeek();
}

// ---------------------------------------------------------------- timed

void IntegrationTimedRewards::describe(Describe<IntegrationTimedRewards>& d) {
  d.op("OnClaimPrizeTimedRewards", &IntegrationTimedRewards::OnClaimPrizeTimedRewards);
}

void IntegrationTimedRewards::onEnabled() {
  package_.reset(TimedRewards::instance());
  if (TimedRewards* p = package_.get()) {
    token_ = p->onClaimPrize.addListener([this](int index) { OnClaimPrizeTimedRewards(index); });
    // This only warns at start-up; a claim of such a prize still raises the tally but reaches no
    // balance.
    for (const RewardPrize& prize : p->rewards)
      if (!balanceOfUnit(prize.unit))
        log("IntegrationTimedRewards: a timed prize in \"" + prize.unit +
            "\" has no balance to go to; name its unit \"coins\" or \"medals\"");
  }
}

void IntegrationTimedRewards::onDisabled() {
  if (TimedRewards* p = package_.get()) p->onClaimPrize.removeListener(token_);
  package_.reset();
}

void IntegrationTimedRewards::OnClaimPrizeTimedRewards(int index) {
  TimedRewards* p = package_.get();
  // An index outside the package's list leaves before the tally is touched.
  if (!p || index < 0 || index >= static_cast<int>(p->rewards.size())) return;
  const RewardPrize& prize = p->rewards[static_cast<std::size_t>(index)];
  log(prize.unit);
  logs(prize.reward);
  PlayerPrefs::SetInt(prefkey::kMyRewardKey, PlayerPrefs::GetInt(prefkey::kMyRewardKey) + prize.reward);
  PlayerPrefs::Save();
  // The tally above is read by nothing: the prize itself goes to the
  // balance the menus show.
  const std::optional<PrizeBalance> balance = balanceOfUnit(prize.unit);
  GameController* gc = GameController::instance.get();
  if (!balance || !gc) return;
  addToBalance(*gc, *balance, prize.reward);
  gc->Save();
}

}  // namespace gs
