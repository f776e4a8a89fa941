// MM_manager: its description, start, balances and counters, the
// statistics page, the task claim, the free gift, links and dialogs. The
// weapon shop and the consumables are in mm_shop.cpp.
#include "game/menus/mm_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/services/app_links.h"
#include "engine/services/push_notifications.h"
#include "engine/sound/audio_listener.h"
#include "engine/sound/sound_player.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/menus/free_gift.h"
#include "game/menus/mm_animation.h"
#include "game/menus/quest.h"
#include "game/menus/shop_rules.h"
#include "game/progress/game_controller.h"
#include "game/progress/player_pref.h"
#include "game/progress/preference_keys.h"

namespace gs {

// Fills the menu's labels from the player's progress and pays out a finished task's reward and the
// free gift. The balances live in the shared GameController; the labels are copies that have to be
// rewritten after a change, either at once or by a tween that counts up through callbacks given by
// name. Where progress() finds no controller, the work that needs it is skipped. Panel slides are
// left to MM_Animation on the same object, which in turn calls back here to close dialogs and
// leave the shop. onStart() does the first fill; after that, the operations listed in describe()
// are the way in.
GS_REGISTER_COMPONENT(MM_manager)

namespace {

// An unset label is skipped, so callers can write to labels a scene doesn't have without checking
// first.
void setText(const Ref<Text>& label, const std::string& text) {
  if (Text* t = label.get()) t->setText(text);
}
void show(const Ref<SceneObject>& o, bool shown) {
  if (SceneObject* obj = o.get()) obj->setActive(shown);
}
bool showing(const Ref<SceneObject>& o) {
  SceneObject* obj = o.get();
  return obj && obj->activeSelf();
}
// "07": the task count as the menu shows it.
std::string twoDigits(int n) {
  char buffer[16];
  // Two is the least width, not a limit: 7 gives "07" and 123 gives "123".
  std::snprintf(buffer, sizeof buffer, "%02d", n);
  return buffer;
}

}  // namespace

// ---------------------------------------------------------------- description

void MM_manager::Menu::describe(DescribeRecord<Menu>& d) {
  d.called("the main menu's record").field("MenueTxtMedal", &Menu::MenueTxtMedal)
      .field("MenueTxtCash", &Menu::MenueTxtCash).field("Gun_modal", &Menu::Gun_modal);
}
void MM_manager::Quest::describe(DescribeRecord<Quest>& d) {
  d.called("the task panel's record").field("TxtMedal", &Quest::TxtMedal).field("TxtCash", &Quest::TxtCash);
}
void MM_manager::Shope::describe(DescribeRecord<Shope>& d) {
  d.called("the shop's balance record").field("TxtMedal", &Shope::TxtMedal).field("TxtCash", &Shope::TxtCash);
}
void MM_manager::Score::describe(DescribeRecord<Score>& d) {
  d.called("the statistics record").field("TxtHeadshot", &Score::TxtHeadshot).field("TxtKill", &Score::TxtKill)
      .field("TxtTotalTime", &Score::TxtTotalTime).field("TxtMedal", &Score::TxtMedal)
      .field("TxtCash", &Score::TxtCash);
}
void MM_manager::Tutorial::describe(DescribeRecord<Tutorial>& d) {
  d.called("the tutorial record").field("Menu", &Tutorial::Menu).field("shop", &Tutorial::shop);
}

void MM_manager::Weapon::describe(DescribeRecord<Weapon>& d) {
  using W = Weapon;
  d.called("the shop record")
      .field("Gun", &W::Gun)
      .field("slPower", &W::slPower).field("slDamage", &W::slDamage).field("slAccuracy", &W::slAccuracy)
      .field("slBRange", &W::slBRange).field("slBDamage", &W::slBDamage).field("slBAccuracy", &W::slBAccuracy)
      .field("slBPlusRange", &W::slBPlusRange).field("slBPlusDamage", &W::slBPlusDamage)
      .field("slBPlusAccuracy", &W::slBPlusAccuracy)
      .field("TxtTotalDaller", &W::TxtTotalDaller).field("TxtTotalMedal", &W::TxtTotalMedal)
      .field("range", &W::range).field("damage", &W::damage).field("accuracy", &W::accuracy)
      .field("GunPrice", &W::GunPrice).field("IsBuyedByDoller", &W::IsBuyedByDoller)
      .field("upgradePrice", &W::upgradePrice).field("OtherItemPrice", &W::OtherItemPrice)
      .field("upgRange", &W::upgRange).field("upgDamage", &W::upgDamage).field("upgAccuracy", &W::upgAccuracy)
      .field("Buy", &W::Buy).field("upgrade", &W::upgrade).field("ItemUpgrade", &W::ItemUpgrade)
      .field("TxtGunName", &W::TxtGunName).field("GunName", &W::GunName)
      .field("primary", &W::primary).field("secondary", &W::secondary)
      .field("Select_Pr_Sec", &W::Select_Pr_Sec).field("UnSelect_Pr_Sec", &W::UnSelect_Pr_Sec)
      .field("LOfMondy", &W::LOfMondy).field("LOfMedal", &W::LOfMedal)
      .field("SWantoBuyGun", &W::SWantoBuyGun).field("SWantoBuyOtherItem", &W::SWantoBuyOtherItem)
      .field("SWantoUpgradeGun", &W::SWantoUpgradeGun).field("SWantoUpgradeItem", &W::SWantoUpgradeItem)
      .field("SWantoUpgradeOtherItem", &W::SWantoUpgradeOtherItem)
      .field("txtCDollerBuy", &W::txtCDollerBuy).field("TxtCMedalUpgrade", &W::TxtCMedalUpgrade)
      .field("CDoller", &W::CDoller).field("CMedal", &W::CMedal)
      .field("WUpgradeIcon", &W::WUpgradeIcon).field("WTxtupgradePrice", &W::WTxtupgradePrice)
      .field("CSliders", &W::CSliders).field("CGarnade", &W::CGarnade).field("CArmor", &W::CArmor)
      .field("BtnOtherItem", &W::BtnOtherItem).field("BtnGuns", &W::BtnGuns)
      .field("grenadePrice", &W::grenadePrice).field("ArmorPrice", &W::ArmorPrice)
      .field("Btnprimary", &W::Btnprimary).field("BtnSecodary", &W::BtnSecodary)
      .field("BtnCheck", &W::BtnCheck).field("BtnUncheck", &W::BtnUncheck)
      .field("GunPanel", &W::GunPanel)
      .check([](const W& w) -> std::string {
        // A weapon is one position across these tables, so each must be as long as "Gun". With 8
        // weapons and 7 damage values the message names "damage", 7 and 8. Only the first problem
        // found is returned; an empty string means there is none.
        const std::size_t n = w.Gun.size();
        const std::pair<const char*, std::size_t> tables[] = {
            {"range", w.range.size()}, {"damage", w.damage.size()}, {"accuracy", w.accuracy.size()},
            {"GunPrice", w.GunPrice.size()}, {"IsBuyedByDoller", w.IsBuyedByDoller.size()},
            {"upgRange", w.upgRange.size()}, {"upgDamage", w.upgDamage.size()},
            {"upgAccuracy", w.upgAccuracy.size()}, {"GunName", w.GunName.size()}};
        for (const auto& [name, size] : tables)
          if (size != n)
            return std::string("the shop's \"") + name + "\" has " + std::to_string(size) + " entries; give one per weapon (" +
                   std::to_string(n) + " in \"Gun\")";
        // This table goes by upgrade level, not by weapon, so its length is tested on its own.
        // Extra entries are accepted; too few are not.
        if (w.upgradePrice.size() < kTopUpgradeLevel + 1)
          return "the shop's \"upgradePrice\" needs an entry for each upgrade level 0 to 4";
        // Zero passes in all three price loops, so a thing may be free. A negative price is
        // rejected, since subtracting it would raise a balance.
        for (int p : w.GunPrice)
          if (p < 0) return "the shop's weapon prices must be 0 or more";
        for (int p : w.upgradePrice)
          if (p < 0) return "the shop's upgrade prices must be 0 or more";
        for (int p : w.OtherItemPrice)
          if (p < 0) return "the shop's item prices must be 0 or more";
        return "";
      });
}

void MM_manager::describe(Describe<MM_manager>& d) {
  using M = MM_manager;
  // The counting callbacks "questmadal" and "stopsound" are also handed to the tween as strings
  // further down, so renaming one of these operations means changing it in both places.
  d.field("total_level_unlock", &M::total_level_unlock)
      .field("OBMenu", &M::OBMenu)
      .field("OBWeapon", &M::OBWeapon)
      .field("OBQuest", &M::OBQuest)
      .field("OBScore", &M::OBScore)
      .field("OBShope", &M::OBShope)
      .field("OBTutorial", &M::OBTutorial)
      .field("plus_range", &M::plus_range)
      .field("plus_demage", &M::plus_demage)
      .field("plus_accuracy", &M::plus_accuracy)
      .field("IsGunBuyed", &M::IsGunBuyed)
      .field("CurrentGun", &M::CurrentGun)
      .field("CurrentUpgradeGun_Level", &M::CurrentUpgradeGun_Level)
      .field("WLock", &M::WLock)
      .field("WPrimary", &M::WPrimary)
      .field("WSeconary", &M::WSeconary)
      .field("WPrice", &M::WPrice)
      .field("WTextPrice", &M::WTextPrice)
      .field("GameName", &M::GameName)
      .field("TextTotalQuest", &M::TextTotalQuest)
      .field("counting", &M::counting)
      .field("Exit_window", &M::Exit_window)
      .field("otheritemtype", &M::otheritemtype)
      .field("ColorDark", &M::ColorDark)
      .field("ColorLowAlpha", &M::ColorLowAlpha)
      .field("sprt", &M::sprt)
      .field("WeaponBuyedEffect", &M::WeaponBuyedEffect)
      .field("WeaponUpgradeEffect", &M::WeaponUpgradeEffect)
      .field("Turotial_primary_gun1", &M::Turotial_primary_gun1)
      .field("Turotial_wseconady_gun1", &M::Turotial_wseconady_gun1)
      .field("Turotial_primary_gun2", &M::Turotial_primary_gun2)
      .field("Turotial_wseconady_gun2", &M::Turotial_wseconady_gun2)
      .field("Tutorial_Lock_gun1", &M::Tutorial_Lock_gun1)
      .field("Tutorial_Lock_gun2", &M::Tutorial_Lock_gun2)
      .field("Tutorial_price_gun1", &M::Tutorial_price_gun1)
      .field("Tutorial_price_gun2", &M::Tutorial_price_gun2)
      .field("itemtype", &M::itemtype)
      .field("grenadesPerPack", &M::grenadesPerPack)
      .field("armorPerPack", &M::armorPerPack)
      .field("TxtItemCount", &M::TxtItemCount)
      .field("TxtFreeGift", &M::TxtFreeGift)
      .field("pushApplicationId", &M::pushApplicationId)
      .field("partnerPageUrl", &M::partnerPageUrl)
      .field("privacyPageUrl", &M::privacyPageUrl)
      .op("Open_Waapon", &M::Open_Waapon)
      .op("SelectGun", &M::SelectGun)
      .op("Buy_Gun", &M::Buy_Gun)
      .op("YesBuyGun", &M::YesBuyGun)
      .op("WeaponUpgrade", &M::WeaponUpgrade)
      .op("YesUpdrage", &M::YesUpdrage)
      .op("openOtherItem", &M::openOtherItem)
      .op("ItemUpgrade", &M::ItemUpgrade)
      .op("YesBuyOtherItem", &M::YesBuyOtherItem)
      .op("Primary", &M::Primary)
      .op("Secondary", &M::Secondary)
      .op("Tutorial_Gun1", &M::Tutorial_Gun1)
      .op("Tutorial_Gun2", &M::Tutorial_Gun2)
      .op("MenutoShop", &M::MenutoShop)
      .op("ShoptoMenu", &M::ShoptoMenu)
      .op("ShoptoStores", &M::ShoptoStores)
      .op("MenuToScore", &M::MenuToScore)
      .op("RessetMainMenueUi", &M::RessetMainMenueUi)
      .op("QuestTaskComplete", &M::QuestTaskComplete)
      .op("questmadal", &M::questmadal)
      .op("shopCashAnaimation", &M::shopCashAnaimation)
      .op("shopMedalAnaimation", &M::shopMedalAnaimation)
      .op("stopsound", &M::stopsound)
      .op("GiveExtraFree", &M::GiveExtraFree)
      .op("saveMenuData", &M::saveMenuData)
      .op("LoadMainMenu", &M::LoadMainMenu)
      .op("exitGame", &M::exitGame)
      .op("openurl", &M::openurl)
      .op("OpenPellary", &M::OpenPellary)
      .op("QuillfenPrivacy", &M::QuillfenPrivacy)
      .op("CloseDialogs", &M::CloseDialogs);
}

// ---------------------------------------------------------------- start and balances

GameController* MM_manager::progress() const { return GameController::instance.get(); }

void MM_manager::onStart() {
  PushNotifications::initialise(pushApplicationId);
  // The scene points at an object, but the count is written to a Text found through it. It is
  // looked up once and kept in totalQuestText_; if there is none, refreshQuestCount() writes
  // nothing.
  if (SceneObject* o = TextTotalQuest.get()) totalQuestText_.reset(o->getComponentInChildren<Text>(true));
  AudioListener::setVolume(1.0f);
  // Back from a mission the mouse may still be held for looking around; the menu wants a pointer.
  Input::current().setMouseCaptured(false);
  completeWeaponRecords();
  if (GameController* gc = progress()) {
    setText(OBMenu.MenueTxtCash, std::to_string(gc->coinMoney));
    setText(OBMenu.MenueTxtMedal, std::to_string(gc->TotalMedals));
    setText(OBQuest.TxtCash, std::to_string(gc->coinMoney));
    setText(OBQuest.TxtMedal, std::to_string(gc->TotalMedals));
  }
  // The menu's task count is the task panel's, which counts before it is first opened.
  if (auto* tasks = world().findObjectOfType<gs::Quest>(true)) tasks->prepare();
  // Has to follow prepare(): it prints PlayerPref::TotalQuest as it stands and counts nothing
  // itself.
  refreshQuestCount();
}

void MM_manager::refreshQuestCount() { setText(totalQuestText_, twoDigits(PlayerPref::TotalQuest)); }

// Copies both balances to the four places that show them: the menu, the task panel, the shop's
// balance record and the weapon record. Call it after changing coins or medals, since nothing here
// watches the GameController. The statistics labels aren't included because MenuToScore() fills
// them itself.
void MM_manager::RessetMainMenueUi() {
  GameController* gc = progress();
  if (!gc) return;
  const std::string coins = std::to_string(gc->coinMoney), medals = std::to_string(gc->TotalMedals);
  setText(OBMenu.MenueTxtCash, coins);
  setText(OBMenu.MenueTxtMedal, medals);
  setText(OBQuest.TxtCash, coins);
  setText(OBQuest.TxtMedal, medals);
  setText(OBShope.TxtCash, coins);
  setText(OBShope.TxtMedal, medals);
  setText(OBWeapon.TxtTotalDaller, coins);
  setText(OBWeapon.TxtTotalMedal, medals);
}

void MM_manager::saveMenuData() {
  if (GameController* gc = progress()) gc->Save();
}

// ---------------------------------------------------------------- counters

void MM_manager::animation_number(int from_value, int to_value, std::string updatefunction) {
  // Counts a label from one balance to another for show; the caller changes the real balance. The
  // tween passes each step's value to the method named in updatefunction, for example
  // "questmadal", and calls "stopsound" at the end to silence the sound started here.
  if (SoundPlayer* s = counting.get()) s->play();
  TweenOptions options;
  options.ease = Ease::Linear;
  options.onUpdate = std::move(updatefunction);
  options.onComplete = "stopsound";
  Tweens::value(gameObject(), static_cast<float>(from_value), static_cast<float>(to_value),
                shop::counterSeconds(from_value, to_value), options);
}

// Runs at each step of a medal count. The fraction is cut off, so 149.8 reads "149" and a rising
// count doesn't show its final total early. The counter is slid in again at each step, if this
// object has an MM_Animation.
void MM_manager::questmadal(float value) {
  setText(OBQuest.TxtMedal, std::to_string(static_cast<int>(value)));
  if (auto* a = gameObject().getComponent<MM_Animation>()) a->QuestMedalA();
}

void MM_manager::shopCashAnaimation(float value) {
  setText(OBWeapon.TxtTotalDaller, std::to_string(static_cast<int>(value)));
  if (auto* a = gameObject().getComponent<MM_Animation>()) a->ShopCashA();
}

void MM_manager::shopMedalAnaimation(float value) {
  setText(OBWeapon.TxtTotalMedal, std::to_string(static_cast<int>(value)));
  if (auto* a = gameObject().getComponent<MM_Animation>()) a->ShopMedalA();
}

void MM_manager::stopsound() {
  if (SoundPlayer* s = counting.get()) s->stop();
}

int MM_manager::upgragevalue(int up, int org) const { return shop::upgradeStep(up, org); }

// ---------------------------------------------------------------- pages

void MM_manager::MenutoShop() { show(OBMenu.Gun_modal, true); }

// Hides Gun_modal and CurrentGun but, unlike ShoptoMenu(), closes no dialog and rewrites no
// balance. MM_Animation::ShopToStore() does the sliding.
void MM_manager::ShoptoStores() {
  show(OBMenu.Gun_modal, false);
  show(CurrentGun, false);
}

void MM_manager::ShoptoMenu() {
  // A dialog left open would still be up when the shop is next opened.
  CloseDialogs();
  show(CurrentGun, false);
  show(OBMenu.Gun_modal, false);
  // Coins or medals may have changed in the shop, so the menu's copies are rewritten on the way
  // out.
  if (GameController* gc = progress()) {
    setText(OBMenu.MenueTxtCash, std::to_string(gc->coinMoney));
    setText(OBMenu.MenueTxtMedal, std::to_string(gc->TotalMedals));
  }
}

// Only fills the statistics labels; MM_Animation::MenuToScore() slides the page in. The values are
// those at the time of the call, so it has to run at each opening to stay current.
void MM_manager::MenuToScore() {
  GameController* gc = progress();
  if (!gc) return;
  setText(OBScore.TxtKill, std::to_string(gc->TotalZombieKilled));
  setText(OBScore.TxtHeadshot, std::to_string(gc->headShots));
  setText(OBScore.TxtMedal, std::to_string(gc->TotalMedals));
  setText(OBScore.TxtCash, std::to_string(gc->coinMoney));
  // Whole seconds, so 59.7 s reads "00:59", never "00:60".
  double seconds = std::isfinite(gc->TotalTimePlayed) && gc->TotalTimePlayed > 0 ? gc->TotalTimePlayed : 0.0;
  // The line above has turned NaN, infinity and negative times into 0; converting NaN or infinity
  // to an integer is undefined behaviour.
  long long whole = static_cast<long long>(std::floor(seconds));
  char buffer[48];
  // Minutes aren't folded into hours: 3725 s gives 62 and 5, shown as "62:05", and from 100
  // minutes on the first number takes three digits.
  std::snprintf(buffer, sizeof buffer, "%02lld:%02lld", whole / 60, whole % 60);
  setText(OBScore.TxtTotalTime, buffer);
}

// ---------------------------------------------------------------- tasks

void MM_manager::QuestTaskComplete(SceneObject* gm) {
  // The claim button gm carries its data in two child sliders: "No" holds the task number and
  // "Price" the medals it pays. Without a button or without progress the tap is ignored.
  GameController* gc = progress();
  if (!gm || !gc) return;
  Transform* noChild = gm->transform().find("No");
  Transform* priceChild = gm->transform().find("Price");
  Slider* noSlider = noChild ? noChild->gameObject().getComponent<Slider>() : nullptr;
  Slider* priceSlider = priceChild ? priceChild->gameObject().getComponent<Slider>() : nullptr;
  if (!noSlider || !priceSlider) {
    log("MM_manager: the claim button \"" + gm->name() + "\" needs the sliders \"No\" and \"Price\" under it");
    return;
  }
  const int n = static_cast<int>(noSlider->value());
  // A task pays once, and only when finished: a second tap finds it claimed.
  if (n < 0 || PlayerPrefs::GetInt(prefkey::taskCompleted(n)) == 1 ||
      PlayerPrefs::GetInt(prefkey::tempPercentage(n)) < 100)
    return;
  PlayerPrefs::SetInt(prefkey::taskCompleted(n), 1);
  // A negative price counts as 0, so a claim can't lower the balance; a fraction is dropped.
  const int reward = std::max(0, static_cast<int>(priceSlider->value()));
  // Must start before the total changes, because it takes the old total as its starting point.
  // With 120 medals and a reward of 30 it counts from 120 to 150; placed after the addition it
  // would count from 150 to 180.
  animation_number(gc->TotalMedals, gc->TotalMedals + reward, "questmadal");
  gc->TotalMedals += reward;
  gc->Save();
  // The task panel's medal label is left out because the running count writes to it. The menu's
  // medal label has no count of its own and gets the new total at once.
  setText(OBQuest.TxtCash, std::to_string(gc->coinMoney));
  setText(OBMenu.MenueTxtMedal, std::to_string(gc->TotalMedals));
  // A claimed task is left with a percentage of 0 or less (task 3 gets -30), so it no longer
  // passes the test for 100 either.
  PlayerPrefs::SetInt(prefkey::tempPercentage(n), -10 * n);
  PlayerPrefs::Save();
  // One claim takes one off the count, which stops at 0 so the label can't show a negative number.
  PlayerPref::TotalQuest = std::max(0, PlayerPref::TotalQuest - 1);
  refreshQuestCount();
}

// ---------------------------------------------------------------- the free gift

void MM_manager::GiveExtraFree() {
  GameController* gc = progress();
  if (!gc) return;
  if (!FreeGift::availableToday()) {
    setText(TxtFreeGift, "Today's gift is taken. Come back tomorrow!");
    return;
  }
  // The balances change and are saved first; only then is the day marked as used and are the
  // labels rewritten from the new totals. Marking first would lose the gift if the game stopped
  // before the save.
  gc->coinMoney += kFreeGiftCoins;
  gc->TotalMedals += kFreeGiftMedals;
  gc->Save();
  FreeGift::markTakenToday();
  RessetMainMenueUi();
  setText(TxtFreeGift, "+" + std::to_string(kFreeGiftCoins) + " coins and +" + std::to_string(kFreeGiftMedals) +
                           " medals! Come back tomorrow for more.");
}

// ---------------------------------------------------------------- scenes, links, dialogs

void MM_manager::LoadMainMenu(std::string name) { world().loadScene(name); }

// Progress is saved and the preferences are flushed before the quit is requested, so neither
// depends on code that runs after it.
void MM_manager::exitGame() {
  saveMenuData();
  PlayerPrefs::flushIfOpen();
  Application::quit();
}

void MM_manager::openurl(std::string url) { AppLinks::openUrl(url); }
void MM_manager::OpenPellary() { openurl(partnerPageUrl); }
void MM_manager::QuillfenPrivacy() { openurl(privacyPageUrl); }

// Drops the pending offer together with the dialogs. The list must match the one in dialogOpen():
// a dialog named only there would stay up, and since MM_Animation::BackKey() returns after calling
// this, the back key would get no further while it showed.
void MM_manager::CloseDialogs() {
  offer_ = Offer::None;
  for (const Ref<SceneObject>* d : {&OBWeapon.LOfMondy, &OBWeapon.LOfMedal, &OBWeapon.SWantoBuyGun,
                                    &OBWeapon.SWantoBuyOtherItem, &OBWeapon.SWantoUpgradeGun,
                                    &OBWeapon.SWantoUpgradeItem, &OBWeapon.SWantoUpgradeOtherItem, &Exit_window})
    show(*d, false);
}

// Goes by each dialog's own active flag, the one show() sets. A dialog missing from this list
// wouldn't hold the back key, which would then leave the page with the dialog still up.
bool MM_manager::dialogOpen() const {
  for (const Ref<SceneObject>* d : {&OBWeapon.LOfMondy, &OBWeapon.LOfMedal, &OBWeapon.SWantoBuyGun,
                                    &OBWeapon.SWantoBuyOtherItem, &OBWeapon.SWantoUpgradeGun,
                                    &OBWeapon.SWantoUpgradeItem, &OBWeapon.SWantoUpgradeOtherItem, &Exit_window})
    if (showing(*d)) return true;
  return false;
}

}  // namespace gs
