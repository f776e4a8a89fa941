// The whole-game driver: screens, plans of presses, the bot's missions and
// the summary.
#include "game/autoplay/campaign/campaign_driver.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include "engine/core/application.h"
#include "engine/core/json_file.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/services/ad_service.h"
#include "engine/services/daily_rewards.h"
#include "engine/services/house_ad_view.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/admob_manager.h"
#include "game/autoplay/autoplay_bot.h"
#include "game/autoplay/screen_button.h"
#include "game/menus/free_gift.h"
#include "game/menus/mm_manager.h"
#include "game/missions/gp_flags.h"
#include "game/progress/game_controller.h"
#include "game/progress/game_data_record.h"
#include "game/progress/player_pref.h"
#include "game/progress/save_show.h"

namespace gs {

GS_REGISTER_COMPONENT(CampaignDriver)

namespace {

// The driver's finger, apart from the bot's and a player's.
constexpr std::int64_t kFinger = 7100;
constexpr const char* kClaimWhileShown = "*CLAIM";

}  // namespace

std::vector<CampaignDriver::ShopWeapon> CampaignDriver::readShopWeapons() {
  nlohmann::json j;
  std::vector<ShopWeapon> out;
  if (std::string err = readJsonFile(contentPath("menus/shop.json"), j); !err.empty()) {
    log("CAMPAIGN: the shop's prices cannot be read, so nothing is bought: " + err);
    return out;
  }
  if (!j.contains("weapons") || !j["weapons"].is_array()) return out;
  for (const auto& w : j["weapons"]) {
    // A row it cannot read keeps its place, never bought, so the rest keep their weapon numbers.
    ShopWeapon row{"", 1 << 30, true};
    if (w.is_object() && w.contains("name") && w["name"].is_string() && w.contains("price") &&
        w["price"].is_number_integer()) {
      row = {w["name"].get<std::string>(), w["price"].get<int>(), !w.contains("coins") || w["coins"] != false};
    }
    out.push_back(row);
  }
  return out;
}

namespace {

bool sameWords(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// A level button's label with a leading number ("2. ", "2 ") taken off.
std::string_view withoutNumber(std::string_view label) {
  std::size_t i = 0;
  while (i < label.size() && std::isdigit(static_cast<unsigned char>(label[i]))) ++i;
  if (i == 0) return label;
  if (i < label.size() && label[i] == '.') ++i;
  while (i < label.size() && label[i] == ' ') ++i;
  return label.substr(i);
}

}  // namespace

void CampaignDriver::onStart() {
  std::string err;
  table_ = MissionTable::load("missions", &err);
  if (!table_) log("CAMPAIGN: the mission table cannot be read: " + err);
  weapons_ = readShopWeapons();
}

void CampaignDriver::onDestroyed() { dropBot(); }

std::string CampaignDriver::missionName(int n) const {
  const MissionRow* row = table_ ? table_->mission(n) : nullptr;
  return row ? row->name : "Mission " + std::to_string(n);
}

// The label of the level button that shows mission n's name, as the screen
// has it, when one is shown and can be pressed.
std::string CampaignDriver::missionButtonLabel(int n) const {
  const std::string name = missionName(n);
  for (Button* b : world().findObjectsOfType<Button>()) {
    if (!b->isActiveAndEnabled() || !b->interactable()) continue;
    for (Text* t : b->gameObject().getComponentsInChildren<Text>())
      if (sameWords(withoutNumber(t->getText()), name)) return t->getText();
  }
  return "";
}

CampaignDriver::Screen CampaignDriver::whichScreen(GP_manager*& gp) {
  gp = world().findObjectOfType<GP_manager>();
  if (gp) return Screen::Mission;
  if (world().findObjectOfType<MM_manager>()) return Screen::MainMenu;
  if (!missionButtonLabel(0).empty()) return Screen::LevelSelection;
  return Screen::Other;  // a loading screen, a scene on its way
}

bool CampaignDriver::labelShowing(const std::string& label) const {
  for (Button* b : world().findObjectsOfType<Button>()) {
    if (!b->isActiveAndEnabled() || !b->interactable()) continue;
    for (Text* t : b->gameObject().getComponentsInChildren<Text>())
      if (sameWords(t->getText(), label)) return true;
  }
  return false;
}

bool CampaignDriver::tap(const std::string& label) {
  Vec2 at;
  if (!autoplay::findScreenButton(world(), label, at)) return false;
  const std::uint64_t frame = world().time().frameCount;
  Seen& last = seen_[label];
  const bool still = last.frame + 1 == frame && (last.at - at).magnitude() < 0.5f;
  last = {at, frame};
  if (!still) return false;
  Input::current().touchDown(kFinger, at);
  fingerDown_ = true;
  fingerAt_ = at;
  sinceTap_ = 0;
  ++taps_;
  logs("CAMPAIGN: frame ", world().time().frameCount, ": pressed \"", label, "\"");
  return true;
}

// The device's back key (Escape on a keyboard), as a player presses it.
void CampaignDriver::pressBackKey() {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  Input::current().handleEvent(e);
  backKeyDown_ = true;
  sinceTap_ = 0;
  ++taps_;
  logs("CAMPAIGN: frame ", world().time().frameCount, ": pressed the back key");
}

void CampaignDriver::frameUpdate() {
  // A press lasts one frame: the finger (or key) comes up on the next.
  if (fingerDown_) {
    Input::current().touchUp(kFinger, fingerAt_);
    fingerDown_ = false;
    return;
  }
  if (backKeyDown_) {
    SDL_Event e{};
    e.type = SDL_KEYUP;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    Input::current().handleEvent(e);
    backKeyDown_ = false;
    return;
  }
  if (finished_) return;
  sinceTap_ += world().time().unscaledDeltaTime;
  GP_manager* gp = nullptr;
  const Screen screen = whichScreen(gp);
  if (screen != Screen::Mission) dropBot();
  if (screen != Screen::MainMenu) choresTried_ = 0;
  if (screen == Screen::Mission) onMission(*gp);
  // While the bot plays, the screen is its own.
  if (bot_ || sinceTap_ < kSettleSeconds) return;
  if (clearTheWay()) return;
  switch (screen) {
    case Screen::MainMenu: onMainMenu(); break;
    case Screen::LevelSelection: onLevelSelection(); break;
    case Screen::Mission:
    case Screen::Other: runPlan(); break;
  }
}

// What stands between the driver and the screen it wants.
bool CampaignDriver::clearTheWay() {
  if (auto* ads = world().findSystem<ads::AdService>(); ads && ads->showing()) return tap(ads::kCloseLabel);
  return tap("NO, NOT PERSONALISED") || tap("RESUME");
}

// ---------------------------------------------------------------------------
// Plans of presses.

void CampaignDriver::runPlan() {
  if (plan_.empty()) return;
  const std::string next = plan_.front();
  const bool repeat = next == kClaimWhileShown;
  if (tap(repeat ? "CLAIM" : next)) {
    if (!repeat) plan_.pop_front();
    waitedForPlan_ = 0;
    return;
  }
  waitedForPlan_ += world().time().unscaledDeltaTime;
  // A BACK button that something covers is the back key's job, as it would
  // be a player's. Without a BACK on the screen the key is not pressed: on
  // the main menu it asks whether to quit (a press the menu let pass while
  // it slid in left the panel shut).
  if (next == "BACK" && waitedForPlan_ > kSettleSeconds && labelShowing("BACK")) {
    pressBackKey();
    plan_.pop_front();
    waitedForPlan_ = 0;
    return;
  }
  // A claim list goes on once nothing is left to claim; another button
  // that does not come is given up on with a line in the log.
  if (waitedForPlan_ > (repeat ? kSettleSeconds : kPatienceSeconds)) {
    if (!repeat) logs("CAMPAIGN: no \"", next, "\" on the screen; going on without it");
    plan_.pop_front();
    waitedForPlan_ = 0;
  }
}

bool CampaignDriver::weaponInReach(int& weapon) const {
  GameController* gc = GameController::instance.get();
  if (!gc) return false;
  const std::vector<ShopWeapon>& weapons = weapons_;
  for (int i = static_cast<int>(weapons.size()) - 1; i >= 0; --i) {
    const auto k = static_cast<std::size_t>(i);
    if (gc->weapons.inRange(k) && gc->weapons[k]) continue;
    const int balance = weapons[k].coins ? gc->coinMoney : gc->TotalMedals;
    if (balance >= weapons[k].price) {
      weapon = i;
      return true;
    }
  }
  return false;
}

// One chore at a time, chosen on what the menu shows now: prizes first, as
// they pay for the shop.
// Each chore is tried once a visit, so one that cannot be done (a prize the
// screen does not offer after all) does not hold the run in the menu.
void CampaignDriver::planMenuVisit() {
  auto untried = [&](Chore c) {
    const bool fresh = !(choresTried_ & c);
    choresTried_ |= c;
    return fresh;
  };
  if (DailyRewards* calendar = DailyRewards::instance(); calendar && calendar->canClaim() && untried(kDailyPrize)) {
    plan_ = {"DAILY REWARD", "CLAIM", "CLOSE", "BACK"};
    return;
  }
  if (FreeGift::availableToday() && untried(kFreeGift)) {
    plan_ = {"FREE GIFT"};
    return;
  }
  if (PlayerPref::TotalQuest > 0 && untried(kTasks)) {
    plan_ = {"TASKS", kClaimWhileShown, "BACK"};
    return;
  }
  int weapon = -1;
  GameController* gc = GameController::instance.get();
  if (gc && weaponInReach(weapon) && untried(kShop)) {
    const std::vector<ShopWeapon>& weapons = weapons_;
    const int replaced = gc->primary;
    plan_ = {"SHOP", weapons[static_cast<std::size_t>(weapon)].name, "BUY", "YES", "SET PRIMARY"};
    // The weapon it replaces is carried still when it beats the secondary.
    if (replaced > gc->secondary && replaced < static_cast<int>(weapons.size())) {
      plan_.push_back(weapons[static_cast<std::size_t>(replaced)].name);
      plan_.push_back("SET SECONDARY");
    }
    plan_.push_back("BACK");
    return;
  }
  toMenu_ = false;
  plan_ = {"PLAY"};
}

void CampaignDriver::onMainMenu() {
  if (plan_.empty()) planMenuVisit();
  runPlan();
}

void CampaignDriver::onLevelSelection() {
  plan_.clear();
  if (toMenu_) {
    tap("BACK");
    return;
  }
  // Level selection opens its missions through the pre-mission ad moment.
  if (!missionScene.empty())
    for (AdmobManager* ads : world().findObjectsOfType<AdmobManager>()) ads->missionScene = missionScene;
  const std::string label = missionButtonLabel(mission_);
  if (label.empty()) {
    logs("CAMPAIGN: level selection shows no open button for mission ", mission_, " (\"", missionName(mission_),
         "\")");
    sinceTap_ = 0;
    return;
  }
  tap(label);  // not yet when it is covered (the loading screen on its way) or moving
}

// ---------------------------------------------------------------------------
// Missions.

void CampaignDriver::onMission(GP_manager& gp) {
  // A mission run that was not seen before is a new attempt.
  if (gp.gameObject().id() != attemptOf_) {
    attemptOf_ = gp.gameObject().id();
    resultNoted_ = false;
    plan_.clear();
    mission_ = PlayerPref::MissionNo;
    ++summary_.mission(mission_, missionName(mission_)).attempts;
  }
  if (!gp.resultShown()) {
    if (!bot_) {
      SceneObject& o = world().create("Autoplay Bot");
      o.keepAcrossScenes();
      bot_ = &o.addComponent<AutoplayBot>();
    }
    return;
  }
  // The mission is over: the bot stops, and the driver takes the screen.
  dropBot();
  if (!resultNoted_) noteResult(gp);
  // A press the result screen let pass (an ad came up over it) is made again.
  if (plan_.empty() && !finished_) plan_ = {resultPress_};
}

void CampaignDriver::noteResult(GP_manager& gp) {
  resultNoted_ = true;
  MissionResult& row = summary_.mission(mission_, missionName(mission_));
  row.gameSeconds += GP_manager::timer;
  row.kills += PlayerPref::ZombieKilled;
  row.headShots += PlayerPref::HeadShoot;
  const bool won = gp.medalsEarned() > 0 || gp.coinsEarned() > 0;
  if (GP_manager::playerDied) ++row.deaths;
  logs("CAMPAIGN: mission ", mission_, " ", won ? "won" : "lost", " after ", row.attempts, " attempt(s), ",
       PlayerPref::ZombieKilled, " kills");
  if (!won) {
    resultPress_ = "PLAY AGAIN";
    plan_ = {resultPress_};
    return;
  }
  row.won = true;
  row.coins = gp.coinsEarned();
  row.medals = gp.medalsEarned();
  if (mission_ >= lastMission) {
    finish();
    return;
  }
  ++mission_;
  int weapon = -1;
  toMenu_ = weaponInReach(weapon);
  resultPress_ = toMenu_ ? "MISSIONS" : "NEXT MISSION";
  plan_ = {resultPress_};
}

void CampaignDriver::finish() {
  finished_ = true;
  closeSummary();
  logs("CAMPAIGN: done at frame ", summary_.frames, ": ", summary_.won(), " missions won");
  if (quitWhenDone) Application::quit();
}

void CampaignDriver::closeSummary() {
  summary_.frames = world().time().frameCount;
  const std::string file = dataDir() + "/GameData.dat";
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const serial::RecordSchema* const kinds[] = {&gameDataSchema()};
  if (auto shown = recordFileJson(bytes, kinds); shown) summary_.finalSave = shown.value();
  else summary_.finalSaveProblem = file + ": " + shown.error().text();
}

void CampaignDriver::dropBot() {
  if (AutoplayBot* bot = bot_.get()) world().destroy(&bot->gameObject());
  bot_.reset();
}

}  // namespace gs
