// The analytics events and their ten-second buckets.
#include "game/analytics/analytics_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace gs {

// Turns game and menu actions into named events for the analytics service. One AnalyticsManager
// stays alive across scenes and is reached through its static instance; it holds the counters and
// the session's start time. AnalyticsManagerCore starts the service and, once that has succeeded,
// reports the main menu as opened. MenuAnalytics offers the same sending operations to menu
// objects and passes each call on to the live manager, if there is one.
GS_REGISTER_COMPONENT(AnalyticsManager)
GS_REGISTER_COMPONENT(AnalyticsManagerCore)
GS_REGISTER_COMPONENT(MenuAnalytics)

namespace Utils {

std::string GetElapsedTimeRange(DateTime start, DateTime now) {
  const auto s = std::chrono::duration_cast<std::chrono::seconds>(now - start).count();
  // Compares the time points and not s, because duration_cast cuts towards zero: a clock set back
  // by half a second would give s = 0 and look like a new session.
  if (now < start) return "N/A";
  // Integer division drops the last digit: 37 s gives 30 and the text "[30, 40) seconds", while
  // exactly 40 s falls into the next bucket.
  const long long a = s / 10 * 10;
  return "[" + std::to_string(a) + ", " + std::to_string(a + 10) + ") seconds";
}

std::string GetElapsedTimeRange(DateTime start) { return GetElapsedTimeRange(start, std::chrono::system_clock::now()); }

}  // namespace Utils

// ---------------------------------------------------------------- AnalyticsManager

void AnalyticsManager::describe(Describe<AnalyticsManager>& d) {
  using A = AnalyticsManager;
  d.op("SendSceneOpenedEvent", &A::SendSceneOpenedEvent)
      .op("lEVELPlauy", &A::lEVELPlauy)
      .op("SendOpenReward", &A::SendOpenReward)
      .op("SendShopeOpened", &A::SendShopeOpened)
      .op("_senPlaybtn", &A::_senPlaybtn)
      .op("sendStats", &A::sendStats)
      .op("sendQuest", &A::sendQuest)
      .op("weaponshope", &A::weaponshope)
      .op("SendActionButtonPressedEvent", &A::SendActionButtonPressedEvent)
      .op("SendSessionLengthEvent", &A::SendSessionLengthEvent)
      .op("initializeva", &A::initializeva);
}

void AnalyticsManager::onCreated() {
  // The first manager wins. When a scene brings another one, that one removes itself and leaves
  // instance, with its counts and start time, untouched.
  if (instance && instance.get() != this) {
    world().destroy(this);
    return;
  }
  instance.reset(this);
}

void AnalyticsManager::onStart() {
  m_SessionStartTime = std::chrono::system_clock::now();
  // Counting starts from zero for each manager; as the object then survives scene changes, the
  // counts run on through the whole session.
  initializeva();
  gameObject().keepAcrossScenes();
}

void AnalyticsManager::onDestroyed() {
  // A surplus manager is destroyed too, and it must not clear the pointer to the one that stays.
  if (instance.get() == this) instance.reset();
}

void AnalyticsManager::initializeva() { stats = que = _qweaponshopeopnedue = _Playbtn = _ShopeOpened = _OpenReward = 0; }

void AnalyticsManager::send(const char* name, analytics::Parameters values) {
  analytics::Service::get().customEvent(name, values);
}

void AnalyticsManager::SendSceneOpenedEvent(std::string ss) { send("SceneOpened", {{"sceneName", std::move(ss)}}); }
void AnalyticsManager::lEVELPlauy(int i) { send("LevelName", {{"LevelIndex", i}}); }
// The counters go up before they are sent, so the first event carries 1 and later ones the running
// total.
void AnalyticsManager::SendOpenReward() { send("OpenReward", {{"userOpenToGetReward", ++_OpenReward}}); }
void AnalyticsManager::SendShopeOpened() { send("ShopeOpened", {{"shopevisits", ++_ShopeOpened}}); }
void AnalyticsManager::_senPlaybtn() { send("Playbtn", {{"startPlay", ++_Playbtn}}); }
void AnalyticsManager::sendStats() { send("statsbtn", {{"statistics", ++stats}}); }
void AnalyticsManager::sendQuest() { send("Questbtn", {{"questopned", ++que}}); }
void AnalyticsManager::weaponshope() { send("weaponshope", {{"weaponshopeopned", ++_qweaponshopeopnedue}}); }

// The event carries the button's name: without it every press looks alike.
void AnalyticsManager::SendActionButtonPressedEvent(std::string buttonName) {
  send("ActionButtonPressed", {{"buttonName", std::move(buttonName)}});
}

// The event carries the session's length, as its bucket.
void AnalyticsManager::SendSessionLengthEvent() {
  const std::string length = Utils::GetElapsedTimeRange(m_SessionStartTime);
  log("Sending SceneSessionLength event: " + length);
  send("SceneSessionLength", {{"sessionLength", length}});
}

// ---------------------------------------------------------------- AnalyticsManagerCore

void AnalyticsManagerCore::describe(Describe<AnalyticsManagerCore>&) {}

// The service starts in the background; the returned handle is kept and polled in frameUpdate.
void AnalyticsManagerCore::onStart() { start_ = analytics::Service::get().initialize(); }

// The start's outcome is read here, on the main loop, and only while this
// component lives: a menu left before the start ends reports nothing.
void AnalyticsManagerCore::frameUpdate() {
  if (!start_ || !start_->done()) return;
  // Taking the handle out of start_ makes the next frames return at once, so success or failure is
  // handled a single time.
  auto finished = std::move(start_);
  if (!finished->succeeded()) {
    log(finished->error());
    return;
  }
  // Without a live manager the event is skipped, but the start still counts as complete.
  if (AnalyticsManager* m = AnalyticsManager::instance.get()) m->SendSceneOpenedEvent("MainMenu");
  log("Initialization  complete....");
}

// ---------------------------------------------------------------- MenuAnalytics

void MenuAnalytics::describe(Describe<MenuAnalytics>& d) {
  using M = MenuAnalytics;
  // The same names as on AnalyticsManager except initializeva, so a menu cannot reset the counters
  // through this component.
  d.op("SendSceneOpenedEvent", &M::SendSceneOpenedEvent)
      .op("lEVELPlauy", &M::lEVELPlauy)
      .op("SendOpenReward", &M::SendOpenReward)
      .op("SendShopeOpened", &M::SendShopeOpened)
      .op("_senPlaybtn", &M::_senPlaybtn)
      .op("sendStats", &M::sendStats)
      .op("sendQuest", &M::sendQuest)
      .op("weaponshope", &M::weaponshope)
      .op("SendActionButtonPressedEvent", &M::SendActionButtonPressedEvent)
      .op("SendSessionLengthEvent", &M::SendSessionLengthEvent);
}

namespace {
template <class F>
void toLive(F&& f) {
  // Looks the manager up at the moment of the call, so menu objects hold no pointer that a scene
  // change could leave stale. With no manager the call does nothing.
  if (AnalyticsManager* m = AnalyticsManager::instance.get()) f(*m);
}
}  // namespace

// Capturing by reference is enough here, since toLive runs the function before it returns.
void MenuAnalytics::SendSceneOpenedEvent(std::string ss) { toLive([&](auto& m) { m.SendSceneOpenedEvent(ss); }); }
void MenuAnalytics::lEVELPlauy(int i) { toLive([&](auto& m) { m.lEVELPlauy(i); }); }
void MenuAnalytics::SendOpenReward() { toLive([](auto& m) { m.SendOpenReward(); }); }
void MenuAnalytics::SendShopeOpened() { toLive([](auto& m) { m.SendShopeOpened(); }); }
void MenuAnalytics::_senPlaybtn() { toLive([](auto& m) { m._senPlaybtn(); }); }
void MenuAnalytics::sendStats() { toLive([](auto& m) { m.sendStats(); }); }
void MenuAnalytics::sendQuest() { toLive([](auto& m) { m.sendQuest(); }); }
void MenuAnalytics::weaponshope() { toLive([](auto& m) { m.weaponshope(); }); }
void MenuAnalytics::SendActionButtonPressedEvent(std::string buttonName) {
  toLive([&](auto& m) { m.SendActionButtonPressedEvent(buttonName); });
}
void MenuAnalytics::SendSessionLengthEvent() { toLive([](auto& m) { m.SendSessionLengthEvent(); }); }

}  // namespace gs
