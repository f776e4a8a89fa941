// The menu's reward panels.
#include "game/rewards/reward_panels.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/progress/game_controller.h"
#include "game/progress/preference_keys.h"
#include "game/rewards/daily_prizes.h"
#include "game/rewards/reward_clock.h"

namespace gs {

// Runs the menu's reward panels, each built on a timer of its own. In the first two, a payout
// opens a panel and its button adds to the panels' money, while the clock on screen is counted
// separately and decides no payout. RewardManager lets the streak's callback light one day button,
// and ClaimReward pays the lit day and darkens it. The click timer stores the time of the last
// click in PlayerPrefs and keeps its button off until the wait is over.
GS_REGISTER_COMPONENT(RewardActive)
GS_REGISTER_COMPONENT(TimeRewardManager)
GS_REGISTER_COMPONENT(RewardManager)
GS_REGISTER_COMPONENT(timer)

namespace {

// A label the scene leaves unset is skipped, so callers need no check of their own.
void setText(const Ref<Text>& label, std::string text) {
  if (Text* t = label.get()) t->setText(std::move(text));
}

void show(const Ref<SceneObject>& o, bool on) {
  if (SceneObject* p = o.get()) p->setActive(on);
}

std::string clockText(int days, int hour, int min, int sec) {
  return std::to_string(days) + ":" + std::to_string(hour) + ":" + std::to_string(min) + ":" + std::to_string(sec);
}

// The panels' own money, as the panels say it: "You have: 150$".
void addMoney(int& money, int amount, const Ref<Text>& label) {
  money += amount;
  setText(label, "You have: " + std::to_string(money) + "$");
  PlayerPrefs::SetInt(prefkey::kMoney, money);
}

}  // namespace

// Each unit carries into the next only when it is full: 0 days 23:59:59 becomes 1 day 0:0:0. Days
// have no upper limit.
void countUp(int& sec, int& min, int& hour, int& days) {
  if (++sec < 60) return;
  sec = 0;
  if (++min < 60) return;
  min = 0;
  if (++hour < 24) return;
  hour = 0;
  ++days;
}

// Seconds and minutes run from 60 down to 1 and hours from 24 down to 1, so a unit wraps on
// leaving 1 rather than 0: 3:05:01 is followed by 3:04:60.
void countDown(int& sec, int& min, int& hour, int& days) {
  if (sec != 1) {
    --sec;
    return;
  }
  sec = 60;
  if (min != 1) {
    --min;
    return;
  }
  min = 60;
  if (hour != 1) {
    --hour;
    return;
  }
  hour = 24;
  ++days;
}

// ---------------------------------------------------------------- counted play

void RewardActive::describe(Describe<RewardActive>& d) {
  using R = RewardActive;
  d.field("sec", &R::sec).field("min", &R::min).field("hour", &R::hour).field("days", &R::days)
      .field("money", &R::money).field("TimeReward", &R::TimeReward).field("Money", &R::Money)
      .field("time", &R::time).op("ButtonTime", &R::ButtonTime);
}

void RewardActive::onStart() {
  // Five seconds and no minutes: a period of 5 seconds of counted play.
  timeR = std::make_unique<ActiveTimeReward>("active", 5, 0);
  // The callback holds its own copy of the reference, so it does not depend on this component.
  Ref<SceneObject> panel = TimeReward;
  timeR->AddCallBack([panel](int) {
    show(panel, true);
    log("Congratz!");
  });
  money = PlayerPrefs::GetInt(prefkey::kMoney);
  startRoutine(elapsed());
  timeR->Start();
  startRoutine(timeR->Run());
}

void RewardActive::frameUpdate() { setText(time, clockText(days, hour, min, sec)); }

void RewardActive::onDestroyed() {
  // timeR is still null if onStart has not run.
  if (timeR) timeR->Stop();
}

Routine RewardActive::elapsed() {
  for (;;) {
    co_await wait_seconds(1.0f);
    countUp(sec, min, hour, days);
  }
}

void RewardActive::ButtonTime() {
  show(TimeReward, false);
  addMoney(money, 50, Money);
}

// ---------------------------------------------------------------- twelve hours

void TimeRewardManager::describe(Describe<TimeRewardManager>& d) {
  using R = TimeRewardManager;
  d.field("sec", &R::sec).field("min", &R::min).field("hour", &R::hour).field("days", &R::days)
      .field("money", &R::money).field("TimeReward", &R::TimeReward).field("Money", &R::Money)
      .field("time", &R::time).op("ButtonTime", &R::ButtonTime);
}

void TimeRewardManager::onStart() {
  // The gs:: is needed because the field TimeReward hides the class of the same name inside this
  // component.
  timeR = std::make_unique<gs::TimeReward>("time", 0, 0, 12);
  Ref<SceneObject> panel = TimeReward;
  timeR->AddCallBack([panel](int) {
    show(panel, true);
    log("Congratz!");
  });
  money = PlayerPrefs::GetInt(prefkey::kMoney);
  startRoutine(elapsed());
}

void TimeRewardManager::frameUpdate() {
  // This timer has no routine of its own here, so it is checked every frame.
  if (timeR) timeR->Check();
  setText(time, clockText(days, hour, min, sec));
}

Routine TimeRewardManager::elapsed() {
  for (;;) {
    co_await wait_seconds(1.0f);
    countUp(sec, min, hour, days);
  }
}

void TimeRewardManager::ButtonTime(int amount) {
  show(TimeReward, false);
  addMoney(money, amount, Money);
}

// ---------------------------------------------------------------- the four-day streak

void RewardButton::describe(DescribeRecord<RewardButton>& d) {
  d.called("a day's button")
      .field("buttonsDaily", &RewardButton::buttonsDaily)
      .field("RewardFrame", &RewardButton::RewardFrame);
}

void RewardManager::describe(Describe<RewardManager>& d) {
  using R = RewardManager;
  d.field("sec", &R::sec).field("min", &R::min).field("hour", &R::hour).field("days", &R::days)
      .field("money", &R::money).field("TimeReward", &R::TimeReward).field("DailyRewardG", &R::DailyRewardG)
      .field("RewardB", &R::RewardB).field("Money", &R::Money).field("time", &R::time)
      .field("ClaimButton", &R::ClaimButton)
      .op("UpdateRewardUI", &R::UpdateRewardUI)
      .op("ClaimReward", &R::ClaimReward)
      .op("TimerCheck", &R::TimerCheck)
      .op("ActiveClaim", &R::ActiveClaim);
}

void RewardManager::onStart() {
  money = PlayerPrefs::GetInt(prefkey::kMoney);
  // Every day's button starts off; the streak's check then lights the day
  // it pays (done the other way round, the lit day would go dark at once).
  for (std::size_t i = 0; i < RewardB.size(); ++i)
    if (Button* b = RewardB[i].buttonsDaily.get()) b->setInteractable(false);
  timeR = std::make_unique<DailyReward>("daily", 4);
  // Must come before the Check below: that call may pay a day and save it at once, and without the
  // callback no button would light for it.
  timeR->AddCallBack([this](int day) {
    log("Congratz!");
    UpdateRewardUI(day);
  });
  timeR->Check();
  countdown_ = startRoutine(countdown());
}

void RewardManager::frameUpdate() {
  setText(time, std::to_string(hour) + ":" + std::to_string(min) + ":" + std::to_string(sec));
  if (timeR) timeR->Check();
}

Routine RewardManager::countdown() {
  for (;;) {
    co_await wait_seconds(1.0f);
    countDown(sec, min, hour, days);
  }
}

// Ignores an index outside RewardB, so a scene with fewer than five buttons simply has no button
// for the later days.
void RewardManager::setDay(int index, bool on, bool frameShown) {
  if (index < 0 || index >= static_cast<int>(RewardB.size())) return;
  RewardButton& day = RewardB[static_cast<std::size_t>(index)];
  if (Button* b = day.buttonsDaily.get()) b->setInteractable(on);
  show(day.RewardFrame, frameShown);
}

// Turns the day the streak paid into a button index. Day 0, the first payout of a fresh file,
// lights button 0; day 2 darkens button 1 and lights button 2. Day 4 lights index 4, so a four-day
// streak uses five buttons.
void RewardManager::UpdateRewardUI(int d) {
  if (d == 0) {
    setDay(0, true, true);
    stopRoutine(countdown_);
    countdown_ = startRoutine(countdown());
  } else if (d >= 1 && d <= 4) {
    setDay(d - 1, false, false);
    setDay(d, true, true);
  } else {
    log("Default");
    return;
  }
  // The day lit is the day a claim pays.
  days = d;
}

void RewardManager::ClaimReward() {
  struct DayPrize {
    const char* line;
    int coins, medals, money;
  };
  // Indexed by days, one row for each of the days 0 to 4; day 1, for example, pays 50 medals.
  static constexpr DayPrize kPrizes[] = {{"Reward Player 300 XP", 300, 0, 0},
                                         {"Reward Player 50 Medals", 0, 50, 0},
                                         {"Reward Player 250 XP", 250, 0, 0},
                                         {"Reward Player 500 Money", 0, 0, 500},
                                         {"Reward Player 250 XP", 250, 0, 0}};
  // Keeps the index inside kPrizes, and days must not be negative for the button lookup either.
  if (days < 0 || days > 4) {
    log("Default");
    return;
  }
  const DayPrize& prize = kPrizes[days];
  // Only the day the streak lit pays, and once: its button goes dark.
  const Button* button =
      days < static_cast<int>(RewardB.size()) ? RewardB[static_cast<std::size_t>(days)].buttonsDaily.get() : nullptr;
  // The button's state is the only record that a day is open for claiming, so a missing button
  // means no payout.
  if (!button || !button->interactable()) return;
  log(prize.line);
  // The game has no experience points: "XP" is paid in coins, which the
  // menus show, and "Money" in the panels' own money.
  GameController* gc = GameController::instance.get();
  if (gc && (prize.coins || prize.medals)) {
    // At least one of the two amounts is 0 in every row, so only one balance changes.
    addToBalance(*gc, PrizeBalance::Coins, prize.coins);
    addToBalance(*gc, PrizeBalance::Medals, prize.medals);
    gc->Save();
  }
  if (prize.money) addMoney(money, prize.money, Money);
  // The frame goes away with the claim, except on day 4, where it stays.
  setDay(days, false, days == 4);
}

// ---------------------------------------------------------------- the click timer

void timer::describe(Describe<timer>& d) {
  d.field("Time", &timer::Time)
      .field("msToWait", &timer::msToWait)
      .field("ClickButton", &timer::ClickButton)
      .op("Click", &timer::Click)
      .op("Ready", &timer::Ready);
}

void timer::onStart() {
  const std::string stored = PlayerPrefs::GetString(prefkey::kLastTimeClicked);
  lastTimeClicked = 0;
  // Digits only, since std::stoull would also accept a leading minus sign or space and stop
  // quietly at trailing text. A number too long for the type still throws and is caught below.
  // Either way the value falls back to 0, a click at the very first tick, long in the past.
  if (!stored.empty() && stored.find_first_not_of("0123456789") == std::string::npos) {
    try {
      lastTimeClicked = std::stoull(stored);
    } catch (const std::exception&) {
      lastTimeClicked = 0;
    }
  }
  // Only switches the button off; frameUpdate switches it on again when the wait ends.
  if (!Ready())
    if (Button* b = ClickButton.get()) b->setInteractable(false);
}

// Not a plain query: a last click ahead of the clock is replaced by the present time and stored
// again, so Ready can write to PlayerPrefs too.
double timer::remainingSeconds() {
  const serial::DateTime now = RewardClock::now();
  // The limit is applied before the cast, because a huge stored number would turn negative as a
  // signed value. Limited, it lies ahead of the clock and is handled below.
  const serial::DateTime last{static_cast<std::int64_t>(std::min<std::uint64_t>(lastTimeClicked, serial::kMaxDateTimeTicks)),
                              serial::DateTimeKind::Local};
  double waited = secondsBetween(now, last);
  if (waited < 0) {
    // A click dated ahead of the clock: the wait starts again now, and no
    // longer than its own length.
    lastTimeClicked = static_cast<std::uint64_t>(now.ticks);
    PlayerPrefs::SetString(prefkey::kLastTimeClicked, std::to_string(lastTimeClicked));
    waited = 0;
  }
  // With msToWait 5000 and 2 s waited, (5000 - 2000) / 1000 leaves 3 s.
  return (msToWait - waited * 1000.0) / 1000.0;
}

// Exactly 0 still counts as waiting, the same test frameUpdate makes.
bool timer::Ready() { return remainingSeconds() < 0; }

void timer::frameUpdate() {
  Button* b = ClickButton.get();
  // A lit button has no wait to show, so the text stays at "Ready!" until the next click.
  if (!b || b->interactable()) return;
  const double left = remainingSeconds();
  if (left < 0) {
    b->setInteractable(true);
    setText(Time, "Ready!");
    return;
  }
  // Drops the fraction: 3725.9 s becomes 3725 and shows as "1h02m 05s".
  const long long whole = static_cast<long long>(left);
  char text[48];
  std::snprintf(text, sizeof text, "%lldh%02lldm %02llds", whole / 3600, whole % 3600 / 60, whole % 60);
  setText(Time, text);
}

void timer::Click() {
  lastTimeClicked = static_cast<std::uint64_t>(RewardClock::now().ticks);
  PlayerPrefs::SetString(prefkey::kLastTimeClicked, std::to_string(lastTimeClicked));
  // Turning the button off is also what makes frameUpdate start showing the time left.
  if (Button* b = ClickButton.get()) b->setInteractable(false);
}

}  // namespace gs
