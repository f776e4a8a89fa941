// [Rewards][Panels] The menu's reward panels: counted play time paying every
// 5 s, the 12-hour prize, the four-day streak whose lit day pays once into
// a balance the player sees, and the click timer, whose wait a clock set
// back neither skips nor stretches past its length.
#include <gtest/gtest.h>

#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/progress/game_controller.h"
#include "game/progress/preference_keys.h"
#include "game/rewards/reward_panels.h"
#include "game/rewards/reward_records.h"
#include "reward_fixture.h"

namespace gs::test {
namespace {

// Adds a world, a controller and fresh preferences to the reward fixture. Two separate times drive
// the panels: run() steps the world's frames, while advance() moves the reward clock, and neither
// moves the other. Most tests therefore call advance() and then run(), so that a panel gets a
// frame in which to see the new time.
class PanelTest : public RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    PlayerPrefs::reopen();
    GameController::instance.reset();
    gc = &world.create("GameController").addComponent<GameController>();
  }
  // Undoes the set-up in reverse order: the controller and the preferences go before the base
  // class ends its own part.
  void TearDown() override {
    GameController::instance.reset();
    PlayerPrefs::reopen();
    RewardTest::TearDown();
  }
  void run(float seconds) {
    // The small margin takes up the rounding error of adding 0.1f, so run(0.2f) makes two steps
    // and not a third.
    for (float t = 0; t < seconds - 1e-4f; t += 0.1f) world.step(0.1f);
  }
  Text& label(const char* name) { return world.create(name).addComponent<Text>(); }
  Button& button(const char* name) {
    SceneObject& o = world.create(name);
    o.addComponent<Image>();
    return o.addComponent<Button>();
  }

  World world{ProjectSettings::project()};
  GameController* gc = nullptr;
};

TEST_F(PanelTest, CountedPlayPaysEveryFiveSecondsAndThePrizeButtonAddsFifty) {
  SceneObject& prize = world.create("Prize");
  prize.setActive(false);
  SceneObject& o = world.create("Active");
  RewardActive& panel = o.addComponent<RewardActive>();
  panel.TimeReward.reset(&prize);
  panel.Money.reset(&label("Money"));
  panel.time.reset(&label("Clock"));
  // Just under five seconds of play, and the run below goes just over. This panel counts frame
  // time, so the reward clock is not moved.
  run(4.9f);
  EXPECT_FALSE(prize.activeSelf());
  run(0.2f);
  EXPECT_TRUE(prize.activeSelf());
  EXPECT_TRUE(logged("Congratz!"));
  EXPECT_EQ(panel.time->getText(), "0:0:0:5");
  panel.ButtonTime();
  EXPECT_FALSE(prize.activeSelf());
  EXPECT_EQ(panel.Money->getText(), "You have: 50$");
  // This money is kept in the preferences and is separate from the controller's coins.
  EXPECT_EQ(PlayerPrefs::GetInt(prefkey::kMoney), 50);
}

TEST_F(PanelTest, PanelClocksCarry) {
  // The last second of a day, so a single step has to carry through seconds, minutes and hours
  // into the days.
  int sec = 59, min = 59, hour = 23, days = 0;
  countUp(sec, min, hour, days);
  EXPECT_EQ((std::vector<int>{days, hour, min, sec}), (std::vector<int>{1, 0, 0, 0}));
  sec = 1, min = 1, hour = 1, days = 0;
  countDown(sec, min, hour, days);
  EXPECT_EQ((std::vector<int>{days, hour, min, sec}), (std::vector<int>{1, 24, 60, 60}));
  sec = 5, min = 1, hour = 23;
  countDown(sec, min, hour, days);
  EXPECT_EQ((std::vector<int>{hour, min, sec}), (std::vector<int>{23, 1, 4}));
}

TEST_F(PanelTest, TheTwelveHourPrizeShowsOnlyAfterTwelveHours) {
  SceneObject& prize = world.create("Prize");
  prize.setActive(false);
  TimeRewardManager& panel = world.create("Time").addComponent<TimeRewardManager>();
  panel.TimeReward.reset(&prize);
  panel.Money.reset(&label("Money"));
  // Gives the panel its first frames, so that its wait starts before the clock is moved.
  run(0.2f);
  // Exactly twelve hours is not yet enough; the prize shows one second later. The daily streak
  // differs, as it pays at exactly 86,400 s.
  advance(43'200);
  run(0.2f);
  EXPECT_FALSE(prize.activeSelf());
  advance(1);
  run(0.2f);
  EXPECT_TRUE(prize.activeSelf());
  panel.ButtonTime(120);
  EXPECT_EQ(panel.Money->getText(), "You have: 120$");
}

TEST_F(PanelTest, TheStreaksLitDayPaysOnceIntoABalanceThePlayerSees) {
  RewardManager& panel = world.create("Streak").addComponent<RewardManager>();
  // The frames are also kept here as plain pointers, so the test can check them without going
  // through the panel.
  std::vector<SceneObject*> frames;
  for (int i = 0; i < 5; ++i) {
    RewardButton day;
    day.buttonsDaily.reset(&button("Day"));
    frames.push_back(&world.create("Frame"));
    day.RewardFrame.reset(frames.back());
    // The panel lights entry d of this list on day d, so the order in which the days are added
    // matters.
    panel.RewardB.push_back(day);
  }
  panel.Money.reset(&label("Money"));
  // Starts the streak. No day has passed yet, so every button must still be off.
  run(0.2f);
  for (const RewardButton& day : panel.RewardB) EXPECT_FALSE(day.buttonsDaily->interactable());

  struct Day {
    const char* line;
    int coins, medals, money;
  };
  // Running totals after each day. The lines that speak of XP pay into the controller's coins, 300
  // and then 250 more for 550, while the 500 Money goes to the preference and leaves the coins
  // alone.
  const Day days[] = {{"Reward Player 300 XP", 300, 0, 0},
                      {"Reward Player 50 Medals", 300, 50, 0},
                      {"Reward Player 250 XP", 550, 50, 0},
                      {"Reward Player 500 Money", 550, 50, 500}};
  for (int d = 0; d < 4; ++d) {
    SCOPED_TRACE(d);
    // The earliest moment at which the next day counts, so each round continues the streak.
    advance(86'400);
    run(0.2f);
    EXPECT_TRUE(panel.RewardB[static_cast<std::size_t>(d)].buttonsDaily->interactable()) << "the day lights";
    EXPECT_TRUE(frames[static_cast<std::size_t>(d)]->activeSelf());
    panel.ClaimReward();
    // The second claim must change nothing. A repeated payment would show as 600 coins on the
    // first day.
    panel.ClaimReward();
    EXPECT_TRUE(logged(days[d].line));
    EXPECT_EQ(gc->coinMoney, days[d].coins) << "paid once";
    EXPECT_EQ(gc->TotalMedals, days[d].medals);
    EXPECT_EQ(PlayerPrefs::GetInt(prefkey::kMoney), days[d].money);
    EXPECT_FALSE(panel.RewardB[static_cast<std::size_t>(d)].buttonsDaily->interactable());
  }
}

TEST_F(PanelTest, TheClickTimerWaitsItsLengthWhateverTheClockDoes) {
  struct Case {
    const char* name;
    const char* stored;  // "LastTimeClicked"
    bool readyAtStart;
  };
  // A missing or unreadable time counts as ready, so a damaged preference cannot lock the button.
  // The time for the last row depends on the test clock and is worked out in the loop.
  const Case cases[] = {{"never clicked", nullptr, true}, {"not a number", "soon", true}, {"a minute ago", "", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.stored) PlayerPrefs::SetString(prefkey::kLastTimeClicked, c.stored);
    else PlayerPrefs::DeleteKey(prefkey::kLastTimeClicked);
    if (c.stored && !*c.stored)
      PlayerPrefs::SetString(prefkey::kLastTimeClicked, std::to_string(addSeconds(now, -60).ticks));
    SceneObject& o = world.create("Timer");
    timer& t = o.addComponent<timer>();
    // 90,000 ms is 90 s. With the last click 60 s ago, 30 s remain, shown as "0h00m 30s".
    t.msToWait = 90'000;
    t.ClickButton.reset(&button("Free"));
    t.Time.reset(&label("Wait"));
    run(0.1f);
    EXPECT_EQ(t.ClickButton->interactable(), c.readyAtStart);
    if (!c.readyAtStart) {
      EXPECT_EQ(t.Time->getText(), "0h00m 30s");
    }
    // Removed before the next row, so that only one timer is alive at a time.
    world.destroyNow(&o);
  }

  timer& t = world.create("Timer").addComponent<timer>();
  t.msToWait = 60'000;
  t.ClickButton.reset(&button("Free"));
  t.Time.reset(&label("Wait"));
  run(0.1f);
  t.Click();
  // The click time is stored as the tick count in decimal text, the same form the loop above
  // writes by hand.
  EXPECT_EQ(PlayerPrefs::GetString(prefkey::kLastTimeClicked), std::to_string(now.ticks));
  // An hour back puts the click in the future. Taken literally the wait would be 61 minutes, but
  // it is held to the timer's own 60 s.
  advance(-3'600);
  run(0.1f);
  EXPECT_FALSE(t.ClickButton->interactable()) << "a clock set back does not make it ready";
  EXPECT_EQ(t.Time->getText(), "0h01m 00s") << "and waits no longer than its length";
  // Counted from the time after the clock went back: 60.5 s later the full wait is over, although
  // the clock still reads earlier than the click.
  advance(60.5);
  run(0.1f);
  EXPECT_TRUE(t.ClickButton->interactable());
  EXPECT_EQ(t.Time->getText(), "Ready!");
}

}  // namespace
}  // namespace gs::test
