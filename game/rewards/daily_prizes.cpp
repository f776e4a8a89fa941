// The daily prize table and its payout.
#include "game/rewards/daily_prizes.h"

#include <array>

#include "game/progress/game_controller.h"

namespace gs {

namespace {
// Pays the daily prize by looking up RewardCounter in this table, where entry 0 is the first step
// of the week. A claim adds the amount to a balance, moves the counter on and only then saves, so
// that one save holds both the prize and the new counter.
constexpr std::array<DailyPrize, kDailyPrizeSteps> kTable{{
    {PrizeBalance::Coins, 150},
    {PrizeBalance::Medals, 45},
    {PrizeBalance::Coins, 300},
    {PrizeBalance::Medals, 100},
    {PrizeBalance::Coins, 285},
    {PrizeBalance::Coins, 200},
    {PrizeBalance::Coins, 500},
}};
}  // namespace

std::span<const DailyPrize> dailyPrizeTable() { return kTable; }

int dailyPrizeStep(int rewardCounter) {
  return rewardCounter >= 0 && rewardCounter < kDailyPrizeSteps ? rewardCounter : 0;
}

std::string prizeText(const DailyPrize& prize) {
  return std::to_string(prize.amount) + (prize.balance == PrizeBalance::Coins ? " coins" : " medals");
}

void addToBalance(GameController& gc, PrizeBalance balance, int amount) {
  (balance == PrizeBalance::Coins ? gc.coinMoney : gc.TotalMedals) += amount;
}

DailyPrize payDailyPrize(GameController& gc) {
  const int step = dailyPrizeStep(gc.RewardCounter);
  const DailyPrize prize = kTable[static_cast<std::size_t>(step)];
  addToBalance(gc, prize.balance, prize.amount);
  // Counts on from the step paid, not from the old counter: a counter of 7 or -1 pays entry 0 and
  // becomes 1.
  gc.RewardCounter = step + 1;
  gc.Save();
  return prize;
}

}  // namespace gs
