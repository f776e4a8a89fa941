// The daily-reward package: the week's calendar and the timed prizes.
#include "engine/services/daily_rewards.h"

#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/services/world_clock.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace gs {

// Runs two prize schemes on the world clock and draws their panels. The calendar stores the day of
// the last claim and the streak; the prizes and the next day of the week are held in memory, set
// through setPrizes and setWeek, and Claim does not move them on. The timed scheme stores the time
// of its last claim and a position in its prize list. Both write their record first, then raise
// onClaimPrize, then redraw from the record. Both look again each frame, so midnight or the end of
// a wait shows without a call.
GS_REGISTER_COMPONENT(DailyRewards)
GS_REGISTER_COMPONENT(TimedRewards)

namespace {

constexpr const char* kDailyKey = "DailyRewards";
constexpr const char* kTimedKey = "TimedRewards";
constexpr std::int64_t kTicksPerDay = 86'400 * serial::kTicksPerSecond;

const Color kClaimedTile{0.16f, 0.36f, 0.2f, 0.95f};
const Color kTodayTile{0.85f, 0.62f, 0.16f, 1.0f};
const Color kNextTile{0.22f, 0.24f, 0.3f, 0.95f};
const Color kLaterTile{0.12f, 0.13f, 0.17f, 0.9f};

// Two whole numbers kept as "a|b" under one key; missing or damaged: none.
bool readPair(const char* key, std::int64_t& a, std::int64_t& b) {
  const std::string text = PlayerPrefs::GetString(key);
  const std::size_t bar = text.find('|');
  if (bar == std::string::npos) return false;
  try {
    // `used` receives how many characters the number took, so trailing text is refused: "7x|12"
    // stops after 1 character while the bar is at 2. An empty or overflowing number throws and
    // counts as damaged too. `a` may already be overwritten when this returns false, so callers
    // drop both values.
    std::size_t used = 0;
    a = std::stoll(text.substr(0, bar), &used);
    if (used != bar) return false;
    b = std::stoll(text.substr(bar + 1), &used);
    return used == text.size() - bar - 1;
  } catch (const std::exception&) {
    return false;
  }
}

void writePair(const char* key, std::int64_t a, std::int64_t b) {
  PlayerPrefs::SetString(key, std::to_string(a) + "|" + std::to_string(b));
  PlayerPrefs::Save();
}

// Days are local calendar days: the number steps at local midnight, not 24 hours after a claim.
std::int64_t today() { return WorldClock::localDayNumber(WorldClock::now()); }

struct DailyState {
  std::int64_t lastDay = -1;  // local day number of the last claim; -1: none
  std::int64_t streak = 0;
};

DailyState dailyState() {
  DailyState s;
  // A fresh state is returned, not `s`, because a failed read may already have filled lastDay.
  if (!readPair(kDailyKey, s.lastDay, s.streak) || s.streak < 0) return {};
  return s;
}

std::string prizeLabel(const RewardPrize& p) { return std::to_string(p.reward) + " " + p.unit; }

void setText(const Ref<Text>& label, std::string text) {
  // A label the scene leaves unset is skipped.
  if (Text* t = label.get()) t->setText(std::move(text));
}

}  // namespace

std::string waitText(double seconds) {
  // Rounded up, so 00:00:00 appears only once the wait is over: 0.2 s gives 00:00:01, and 3661.2 s
  // gives 01:01:02. Hours are not wrapped into days.
  const long long whole = std::max(0LL, static_cast<long long>(std::ceil(seconds)));
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
  return text;
}

void RewardPrize::describe(DescribeRecord<RewardPrize>& d) {
  d.called("a prize")
      .field("unit", &RewardPrize::unit)
      .field("reward", &RewardPrize::reward)
      .check([](const RewardPrize& p) { return p.unit.empty() ? "a prize needs its \"unit\"" : ""; });
}

// ---------------------------------------------------------------- the calendar

void DailyRewards::describe(Describe<DailyRewards>& d) {
  d.field("panel", &DailyRewards::panel)
      .field("dayTiles", &DailyRewards::dayTiles)
      .field("dayTexts", &DailyRewards::dayTexts)
      .field("prizeTexts", &DailyRewards::prizeTexts)
      .field("claimButton", &DailyRewards::claimButton)
      .field("statusText", &DailyRewards::statusText)
      .field("streakText", &DailyRewards::streakText)
      .field("resetWhenDayMissed", &DailyRewards::resetWhenDayMissed)
      .field("onClaimPrize", &DailyRewards::onClaimPrize)
      .field("onReset", &DailyRewards::onReset)
      .op("Claim", &DailyRewards::Claim)
      .op("Reset", &DailyRewards::Reset)
      .op("Show", &DailyRewards::Show)
      .op("Hide", &DailyRewards::Hide);
}

DailyRewards* DailyRewards::instance() {
  World* w = World::currentOrNull();
  return w ? w->findObjectOfType<DailyRewards>(true) : nullptr;
}

void DailyRewards::setPrizes(std::vector<RewardPrize> prizes) {
  prizes_ = std::move(prizes);
  refresh();
}

void DailyRewards::setWeek(int next) {
  // kDays itself is allowed and means a finished week. The value is not saved here, so it has to
  // be set again for each new component.
  nextDay_ = std::clamp(next, 0, kDays);
  refresh();
}

// Without a record lastDay is -1, so the first claim is open at once.
bool DailyRewards::canClaim() const { return dailyState().lastDay < today(); }

int DailyRewards::streak() const { return static_cast<int>(dailyState().streak); }

void DailyRewards::checkMissedDay() {
  DailyState s = dailyState();
  const std::int64_t day = today();
  if (s.lastDay > day) {
    // A claim dated after today (the time zone moved west): today counts
    // as claimed, and tomorrow is claimable again.
    writePair(kDailyKey, day, s.streak);
    return;
  }
  // Last claim on day 100: day 101 is still in time, day 102 is a miss. Clearing the record puts
  // lastDay back to -1, which keeps frameUpdate from raising the reset again on the next frame; a
  // listener that takes the reset over has to call resetState for the same reason.
  if (resetWhenDayMissed && s.lastDay >= 0 && day > s.lastDay + 1 && s.streak > 0) Reset();
}

void DailyRewards::Claim() {
  // A lapsed streak is reset before the new claim is written; afterwards lastDay would be today
  // and the miss could no longer be seen.
  checkMissedDay();
  if (!canClaim()) return;
  DailyState s = dailyState();
  const std::int64_t day = today();
  // The streak grows only from a claim made yesterday: 3 on day 100 becomes 4 on day 101. The
  // record is written before the event, so a listener that asks canClaim gets false.
  writePair(kDailyKey, day, s.lastDay == day - 1 ? s.streak + 1 : 1);
  // A finished week goes on with its first day.
  onClaimPrize.invoke(nextDay_ >= kDays ? 0 : nextDay_);
  refresh();
}

void DailyRewards::Reset() {
  // More listeners than calls() holds means that some were added outside that list, and those take
  // the reset over. Counted before the invoke, since a listener may change the list.
  const bool takenOver = onReset.listenerCount() > onReset.calls().size();
  onReset.invoke();
  if (!takenOver) resetState();
  refresh();
}

void DailyRewards::resetState() {
  PlayerPrefs::DeleteKey(kDailyKey);
  PlayerPrefs::Save();
}

void DailyRewards::Show() {
  if (SceneObject* p = panel.get()) p->setActive(true);
  // Checked before drawing, so the panel does not open with a streak that has already lapsed.
  checkMissedDay();
  refresh();
}

void DailyRewards::Hide() {
  if (SceneObject* p = panel.get()) p->setActive(false);
}

void DailyRewards::onStart() { refresh(); }

void DailyRewards::frameUpdate() {
  // Looked at once every component has started, so that whoever took the
  // reset over hears of a missed day; and again each frame, for a menu left
  // open across midnight.
  checkMissedDay();
  // The wait for tomorrow counts down on screen.
  if (!canClaim()) refresh();
}

void DailyRewards::refresh() {
  const bool claimable = canClaim();
  // After a finished week (7), a new claimable day shows day 0 as today. Until then 7 stays, so
  // all seven tiles are drawn as claimed.
  const int next = claimable && nextDay_ >= kDays ? 0 : nextDay_;
  for (int i = 0; i < kDays; ++i) {
    const auto at = static_cast<std::size_t>(i);
    // The lists come from scene data and the game and may be shorter than the week, so each is
    // checked by itself.
    if (at < dayTexts.size()) setText(dayTexts[at], i == next && claimable ? "TODAY" : "DAY " + std::to_string(i + 1));
    if (at < prizeTexts.size() && at < prizes_.size()) setText(prizeTexts[at], prizeLabel(prizes_[at]));
    if (Image* tile = at < dayTiles.size() ? dayTiles[at].get() : nullptr) {
      if (i < next) tile->color = kClaimedTile;
      else if (i == next) tile->color = claimable ? kTodayTile : kNextTile;
      else tile->color = kLaterTile;
    }
  }
  if (Button* b = claimButton.get()) b->setInteractable(claimable);
  if (claimable) {
    const auto at = static_cast<std::size_t>(next);
    setText(statusText, at < prizes_.size() ? "Today's prize: " + prizeLabel(prizes_[at]) : "Today's prize is ready");
  } else {
    const serial::DateTime now = WorldClock::now();
    // Whole days are cut off and one is added: at 3.75 days this is 4 - 3.75 = 0.25 day, or 21600
    // s. Exactly at midnight it gives a full day, not 0.
    const double toMidnight =
        static_cast<double>((now.ticks / kTicksPerDay + 1) * kTicksPerDay - now.ticks) / serial::kTicksPerSecond;
    setText(statusText, "Claimed today. Next prize in " + waitText(toMidnight));
  }
  const int days = streak();
  setText(streakText, "Streak: " + std::to_string(days) + (days == 1 ? " day" : " days"));
}

// ---------------------------------------------------------------- timed prizes

namespace {

struct TimedState {
  std::int64_t lastUtc = 0;  // universal ticks of the last claim (or of the first look)
  std::int64_t index = 0;
};

// Reading can also write: a missing, damaged or future record is replaced at once, so even the
// const queries below may change the store.
TimedState timedState() {
  TimedState s;
  const std::int64_t now = WorldClock::nowUtcTicks();
  if (!readPair(kTimedKey, s.lastUtc, s.index) || s.index < 0) {
    // The first wait starts when the prizes are first seen.
    s = {now, 0};
    writePair(kTimedKey, s.lastUtc, s.index);
  } else if (s.lastUtc > now) {
    // A claim dated ahead of the clock: the wait starts again now.
    s.lastUtc = now;
    writePair(kTimedKey, s.lastUtc, s.index);
  }
  return s;
}

}  // namespace

void TimedRewards::describe(Describe<TimedRewards>& d) {
  d.field("rewards", &TimedRewards::rewards)
      .field("waitSeconds", &TimedRewards::waitSeconds)
      .field("claimButton", &TimedRewards::claimButton)
      .field("statusText", &TimedRewards::statusText)
      .field("prizeText", &TimedRewards::prizeText)
      .field("onClaimPrize", &TimedRewards::onClaimPrize)
      .op("Claim", &TimedRewards::Claim);
}

TimedRewards* TimedRewards::instance() {
  World* w = World::currentOrNull();
  return w ? w->findObjectOfType<TimedRewards>(true) : nullptr;
}

double TimedRewards::secondsLeft() const {
  const TimedState s = timedState();
  // Claimed 4000 s ago with a wait of 14400 s leaves 10400 s; a longer absence stops at 0 and does
  // not add up to several prizes.
  const double waited = static_cast<double>(WorldClock::nowUtcTicks() - s.lastUtc) / serial::kTicksPerSecond;
  return std::max(0.0, static_cast<double>(waitSeconds) - waited);
}

bool TimedRewards::canClaim() const { return !rewards.empty() && secondsLeft() <= 0; }

int TimedRewards::nextIndex() const {
  // The remainder keeps a stored position valid when the list has become shorter: position 5 with
  // 3 rewards gives 2.
  return rewards.empty() ? 0 : static_cast<int>(timedState().index % static_cast<std::int64_t>(rewards.size()));
}

void TimedRewards::Claim() {
  if (!canClaim()) return;
  // Taken before the write, which moves the stored position on; the event must name the prize just
  // claimed.
  const int index = nextIndex();
  // The next wait runs from this claim, not from when the prize became ready. After the last
  // reward the position returns to 0.
  writePair(kTimedKey, WorldClock::nowUtcTicks(), (index + 1) % static_cast<int>(rewards.size()));
  onClaimPrize.invoke(index);
  refresh();
}

void TimedRewards::onStart() {
  // Written as a negation so that a NaN is caught as well as zero and negative values.
  if (!(waitSeconds > 0)) {
    log("TimedRewards: \"waitSeconds\" is " + std::to_string(waitSeconds) + "; a wait of 1 s is used. Give it more than 0");
    waitSeconds = 1;
  }
  refresh();
}

void TimedRewards::frameUpdate() { refresh(); }

void TimedRewards::refresh() {
  const bool claimable = canClaim();
  // nextIndex gives 0 for an empty list, which would be out of range here, hence the check.
  if (!rewards.empty()) setText(prizeText, prizeLabel(rewards[static_cast<std::size_t>(nextIndex())]));
  setText(statusText, claimable ? "Ready!" : "Next in " + waitText(secondsLeft()));
  if (Button* b = claimButton.get()) b->setInteractable(claimable);
}

}  // namespace gs
