// The game's analytics events: scene openings, presses of the main menu's
// buttons with running counts, the chosen mission and the session length,
// sent to the local service (analytics_service.h).
//
//   AnalyticsManager      the one live instance, kept across scene changes;
//                         a copy arriving with a later scene removes itself.
//                         Its press counters count since it became active.
//   AnalyticsManagerCore  starts the service when the main menu opens and,
//                         once it has started, reports the main menu.
//   MenuAnalytics         what a scene's buttons call: the same operations,
//                         passed on to the live instance (a button cannot
//                         hold the instance itself, which came with an
//                         earlier scene).
//   Utils                 an elapsed time as a ten-second bucket.
//
// Scene data: {"type": "AnalyticsManager"}, {"type": "AnalyticsManagerCore"},
// {"type": "MenuAnalytics"}; buttons call MenuAnalytics's operations.
//
// Depends on engine/core, analytics_service.h.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/description.h"
#include "game/analytics/analytics_service.h"

namespace gs {

namespace Utils {
using DateTime = std::chrono::system_clock::time_point;
// "[50, 60) seconds" for 59 s since start; "N/A" when start is in the future.
std::string GetElapsedTimeRange(DateTime start, DateTime now);
std::string GetElapsedTimeRange(DateTime start);
}  // namespace Utils

class AnalyticsManager : public Component {
  GS_COMPONENT(AnalyticsManager, Component)

 public:
  static void describe(Describe<AnalyticsManager>& d);

  static inline Ref<AnalyticsManager> instance;
  Utils::DateTime m_SessionStartTime{};
  static inline int stats = 0;
  static inline int que = 0;
  static inline int _qweaponshopeopnedue = 0;
  static inline int _Playbtn = 0;
  static inline int _ShopeOpened = 0;
  static inline int _OpenReward = 0;

  void SendSceneOpenedEvent(std::string ss);
  void lEVELPlauy(int i);
  void SendOpenReward();
  void SendShopeOpened();
  void _senPlaybtn();
  void sendStats();
  void sendQuest();
  void weaponshope();
  void SendActionButtonPressedEvent(std::string buttonName);
  void SendSessionLengthEvent();
  void initializeva();

  void onCreated() override;
  void onStart() override;
  void onDestroyed() override;

 private:
  static void send(const char* name, analytics::Parameters values);
};

class AnalyticsManagerCore : public Component {
  GS_COMPONENT(AnalyticsManagerCore, Component)

 public:
  static void describe(Describe<AnalyticsManagerCore>& d);

  void onStart() override;
  void frameUpdate() override;

 private:
  std::shared_ptr<const analytics::StartTicket> start_;
};

class MenuAnalytics : public Component {
  GS_COMPONENT(MenuAnalytics, Component)

 public:
  static void describe(Describe<MenuAnalytics>& d);

  void SendSceneOpenedEvent(std::string ss);
  void lEVELPlauy(int i);
  void SendOpenReward();
  void SendShopeOpened();
  void _senPlaybtn();
  void sendStats();
  void sendQuest();
  void weaponshope();
  void SendActionButtonPressedEvent(std::string buttonName);
  void SendSessionLengthEvent();
};

}  // namespace gs
