// The whole game played through its screens (--campaign): from the first
// start to the last mission won, the driver presses the buttons a player
// presses — found by what they show (autoplay/screen_button.h) and tapped
// with a finger through the input layer — and hands each mission to the
// autoplay bot. It reads the world to decide (which screen is up, the
// balances, the prices, whether a prize waits) and never calls game code
// to act. On each screen, in turn:
//   - anything in the way: an ad (closed once it can be), the consent
//     dialog (answered), the pause screen (resumed);
//   - the main menu: the daily prize and the free gift when they wait, the
//     finished tasks claimed, a weapon it can afford bought and carried
//     (the newest as the primary, the one it replaces as the secondary
//     when that is better than the secondary), then PLAY;
//   - level selection: the first mission not yet won, by its name (or BACK
//     to the menu when it came to shop);
//   - a mission: the bot plays it; on the complete screen NEXT MISSION, or
//     MISSIONS when a weapon is in reach, to go by the menu; on the
//     game-over screen PLAY AGAIN, so a mission it loses is played again.
// It keeps the summary (campaign_summary.h) as it goes, and is done when
// the last mission is won.
//
// Depends on engine/core, engine/input (the finger), engine/ui (labels),
// engine/services (the ad service, the daily calendar), game/autoplay (the
// bot, finding buttons), game/missions (the mission run and table),
// game/menus (the free gift), game/progress (balances, the save).
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/core/description.h"
#include "engine/core/object.h"
#include "game/autoplay/campaign/campaign_summary.h"
#include "game/missions/mission_table.h"

namespace gs {

class AutoplayBot;
class GP_manager;

class CampaignDriver final : public Component {
  GS_COMPONENT(CampaignDriver, Component)

 public:
  // Where the missions are played; "" leaves it to level selection (tests
  // play them in the small test town).
  std::string missionScene;
  // The run is done when this mission is won [Limit: 0..13].
  int lastMission = kMissionCount - 1;
  // Ask the game to quit when done (the game's --campaign).
  bool quitWhenDone = false;

  void onStart() override;
  void frameUpdate() override;
  void onDestroyed() override;

  bool finished() const { return finished_; }
  const CampaignSummary& summary() const { return summary_; }
  // Puts the frame count and the save as it is now into the summary (done
  // by itself when the run is won; a run cut short calls it at its end).
  void closeSummary();
  // The mission now being played, or the next one to play.
  int currentMission() const { return mission_; }
  // Presses made so far.
  int taps() const { return taps_; }

  // Real seconds between one press and the next, so a panel has slid in
  // before its buttons are pressed [Limit: > 0].
  static constexpr float kSettleSeconds = 0.7f;
  // Real seconds a planned button may stay away before the plan goes on without it [Limit: > 0].
  static constexpr float kPatienceSeconds = 8.0f;

 private:
  enum class Screen { Other, MainMenu, LevelSelection, Mission };
  Screen whichScreen(GP_manager*& gp);
  // Whether an interactive button shows `label`, covered or not.
  bool labelShowing(const std::string& label) const;
  bool tap(const std::string& label);
  void pressBackKey();
  bool clearTheWay();
  void onMainMenu();
  void onLevelSelection();
  void onMission(GP_manager& gp);
  void planMenuVisit();
  void runPlan();
  bool weaponInReach(int& weapon) const;
  void noteResult(GP_manager& gp);
  void finish();
  void dropBot();
  std::string missionName(int n) const;
  std::string missionButtonLabel(int n) const;

  // A weapon of the shop (content/menus/shop.json): its label and price, and
  // whether it costs coins or medals.
  struct ShopWeapon {
    std::string name;
    int price = 0;
    bool coins = true;
  };
  static std::vector<ShopWeapon> readShopWeapons();

  MissionTablePtr table_;
  std::vector<ShopWeapon> weapons_;
  CampaignSummary summary_;
  int mission_ = 0;
  bool finished_ = false;
  bool toMenu_ = false;        // going by the menu before the next mission
  enum Chore { kDailyPrize = 1, kFreeGift = 2, kTasks = 4, kShop = 8 };
  int choresTried_ = 0;           // this visit of the menu
  std::deque<std::string> plan_;  // labels still to press on this screen; "*CLAIM" presses CLAIM while shown
  float waitedForPlan_ = 0;       // real seconds the plan's next button has been away
  float sinceTap_ = 0;            // real seconds since the last press
  bool fingerDown_ = false;
  bool backKeyDown_ = false;
  Vec2 fingerAt_;
  // Where each label's button was last seen, and on which frame: a button
  // is pressed once it holds still (a sliding panel's button moves from
  // under a finger between its press and its release, and takes no click).
  struct Seen {
    Vec2 at;
    std::uint64_t frame = 0;  // 0: never (the first frame is 1)
  };
  std::map<std::string, Seen, std::less<>> seen_;
  int taps_ = 0;
  Ref<AutoplayBot> bot_;
  ObjectId attemptOf_ = 0;     // the mission run whose attempt is counted
  bool resultNoted_ = false;
  std::string resultPress_;    // the result screen's button that leads on
};

}  // namespace gs
