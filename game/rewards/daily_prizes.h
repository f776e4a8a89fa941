// The daily prize: seven steps of coins and medals, one step per claim,
// kept in RewardCounter of GameController. After the seventh step (a counter
// of 7) the week starts again with the first; a counter outside the table
// (a damaged save) starts there too.
// Depends on game/progress (GameController).
#pragma once

#include <span>
#include <string>

namespace gs {

class GameController;

enum class PrizeBalance { Coins, Medals };

struct DailyPrize {
  PrizeBalance balance;
  int amount;
};

inline constexpr int kDailyPrizeSteps = 7;

// The week's prizes in order.
std::span<const DailyPrize> dailyPrizeTable();
// The step a claim pays with this counter.
int dailyPrizeStep(int rewardCounter);
// "150 coins", "45 medals".
std::string prizeText(const DailyPrize& prize);

// Pays the step of gc.RewardCounter, moves the counter on and saves.
DailyPrize payDailyPrize(GameController& gc);

// Adds to the balance the player sees in the menus.
void addToBalance(GameController& gc, PrizeBalance balance, int amount);

}  // namespace gs
