// MM_manager: the main menu's manager. It shows the balances (coins and
// medals), runs the weapon shop — inspecting a weapon, buying it with coins
// or medals, upgrading its range, damage and accuracy with coins, choosing
// the primary and secondary weapon — and the shop page of the two
// consumables (grenade and armour), the statistics page, the claim of a
// finished task, the two tutorial purchases, the free gift and the links.
// Every change of balances, ownership, upgrades or slots is saved at once
// through GameController.
//
// Its operations are bound to the menu's buttons in scene data. A confirm
// pays only for what its dialog offered, and checks again at the moment it
// pays what is owned, the level and the balance, so a double press of a
// confirm pays once. A weapon's statistics are shown the same way everywhere: its base
// value plus the bonus its upgrades stored (range and damage in the save's
// `weaponp`, accuracy in the preference "PlusAccuracy" + n).
//
// Scene data (records: see below), with the shop tables:
//   {"type": "MM_manager", "OBMenu": {...}, "OBWeapon": {"Gun": [...], "range": [...], ...},
//    "OBQuest": {...}, "OBScore": {...}, "OBShope": {...}, "OBTutorial": {...},
//    "TextTotalQuest": "<object with a Text>", "counting": "<SoundPlayer>", ...}
//
// Depends on: core, ui (text, image, slider), sound (sound player,
// listener), services (push notifications, links), progress
// (GameController, PlayerPref, preference keys), rewards (the clock),
// menus (MM_Animation, Quest, shop_rules.h).
#pragma once

#include <string>
#include <vector>

#include "engine/core/description.h"
#include "engine/core/record_fields.h"
#include "engine/render/texture.h"
#include "game/progress/shared_array.h"

namespace gs {

class GameController;
class Image;
class Slider;
class SoundPlayer;
class Text;

class MM_manager : public Component {
  GS_COMPONENT(MM_manager, Component)

 public:
  static void describe(Describe<MM_manager>& d);

  // --- Records of scene links ---
  // The main menu's balances and the shop's weapon stage.
  struct Menu {
    Ref<Text> MenueTxtMedal;
    Ref<Text> MenueTxtCash;
    Ref<SceneObject> Gun_modal;
    static void describe(DescribeRecord<Menu>& d);
  };
  // The task panel's balances.
  struct Quest {
    Ref<Text> TxtMedal;
    Ref<Text> TxtCash;
    static void describe(DescribeRecord<Quest>& d);
  };
  // The balances shown beside the shop's not-enough panels.
  struct Shope {
    Ref<Text> TxtMedal;
    Ref<Text> TxtCash;
    static void describe(DescribeRecord<Shope>& d);
  };
  // The statistics page.
  struct Score {
    Ref<Text> TxtHeadshot;
    Ref<Text> TxtKill;
    Ref<Text> TxtTotalTime;
    Ref<Text> TxtMedal;
    Ref<Text> TxtCash;
    static void describe(DescribeRecord<Score>& d);
  };
  struct Tutorial {
    Ref<SceneObject> Menu;
    Ref<SceneObject> shop;
    static void describe(DescribeRecord<Tutorial>& d);
  };
  // The shop page: its objects and its tables, one entry per weapon
  // (index = weapon number) unless said otherwise.
  struct Weapon {
    std::vector<Ref<SceneObject>> Gun;  // the weapon models
    Ref<Slider> slPower, slDamage, slAccuracy;           // shown statistics
    Ref<Slider> slBRange, slBDamage, slBAccuracy;        // before the pending upgrade
    Ref<Slider> slBPlusRange, slBPlusDamage, slBPlusAccuracy;  // after it
    Ref<Text> TxtTotalDaller, TxtTotalMedal;
    std::vector<int> range, damage, accuracy;  // base statistics [bar units, 0..100]
    std::vector<int> GunPrice;                 // in coins or medals
    SharedArray<bool> IsBuyedByDoller;         // true: bought with coins, false: with medals
    std::vector<int> upgradePrice;             // coins, by upgrade level 0..4
    std::vector<int> OtherItemPrice;           // medals, by item level
    std::vector<int> upgRange, upgDamage, upgAccuracy;  // statistics after every upgrade
    Ref<SceneObject> Buy, upgrade, ItemUpgrade;
    Ref<Text> TxtGunName;
    std::vector<std::string> GunName;
    Ref<SceneObject> primary, secondary;  // the slot buttons
    TexturePtr Select_Pr_Sec, UnSelect_Pr_Sec;
    Ref<SceneObject> LOfMondy, LOfMedal;
    Ref<SceneObject> SWantoBuyGun, SWantoBuyOtherItem, SWantoUpgradeGun, SWantoUpgradeItem, SWantoUpgradeOtherItem;
    Ref<Text> txtCDollerBuy, TxtCMedalUpgrade;
    Ref<SceneObject> CDoller, CMedal;
    std::vector<Ref<SceneObject>> WUpgradeIcon;  // one per upgrade level 0..4
    Ref<Text> WTxtupgradePrice;
    Ref<SceneObject> CSliders, CGarnade, CArmor, BtnOtherItem, BtnGuns;
    int grenadePrice = 0;
    int ArmorPrice = 0;
    Ref<Image> Btnprimary, BtnSecodary;
    TexturePtr BtnCheck, BtnUncheck;
    std::vector<Ref<SceneObject>> GunPanel;  // the weapon list's entries
    static void describe(DescribeRecord<Weapon>& d);
  };

  // --- Fields, in the game's order ---
  int total_level_unlock = 0;
  Menu OBMenu;
  Weapon OBWeapon;
  Quest OBQuest;
  Score OBScore;
  Shope OBShope;
  Tutorial OBTutorial;
  int plus_range = 0;  // bonuses of the pending upgrade
  int plus_demage = 0;
  int plus_accuracy = 0;
  // The weapon shown in the shop.
  static inline int Gun_Num = 0;
  bool IsGunBuyed = false;  // the weapon last shown is owned
  Ref<SceneObject> CurrentGun;
  Ref<SceneObject> CurrentUpgradeGun_Level;
  // Per weapon list entry, its children "lock", "primary", "secondary",
  // "price" and "price/Text"; built by Open_Waapon.
  std::vector<Ref<SceneObject>> WLock, WPrimary, WSeconary, WPrice, WTextPrice;
  std::string GameName;
  Ref<SceneObject> TextTotalQuest;  // the number of claimable tasks
  Ref<SoundPlayer> counting;
  Ref<SceneObject> Exit_window;
  std::string otheritemtype;
  Color ColorDark{0, 0, 0, 1};
  Color ColorLowAlpha{1, 1, 1, 0.5f};
  Ref<Image> sprt;
  Ref<SoundPlayer> WeaponBuyedEffect;
  Ref<SoundPlayer> WeaponUpgradeEffect;
  Ref<SceneObject> Turotial_primary_gun1, Turotial_wseconady_gun1, Turotial_primary_gun2, Turotial_wseconady_gun2;
  Ref<SceneObject> Tutorial_Lock_gun1, Tutorial_Lock_gun2, Tutorial_price_gun1, Tutorial_price_gun2;
  std::string itemtype;  // the consumable shown: "grenade" or "armor"

  // --- Settings of this game ---
  int grenadesPerPack = 3;  // grenades one purchase adds [Limit: >= 1]
  int armorPerPack = 1;     // armour packs one purchase adds [Limit: >= 1]
  Ref<Text> TxtItemCount;   // how many of the shown consumable are in hand
  Ref<Text> TxtFreeGift;    // what the free gift says it did
  std::string pushApplicationId;
  std::string partnerPageUrl;
  std::string privacyPageUrl;

  static constexpr int kFreeGiftCoins = 2000;
  static constexpr int kFreeGiftMedals = 300;
  static constexpr int kTutorialPrice = 100;
  static constexpr int kTopUpgradeLevel = 4;

  // --- Named operations (the menu's controls) ---
  void Open_Waapon();
  void SelectGun(int Gunno);
  void Buy_Gun();
  void YesBuyGun();
  void WeaponUpgrade(int type);
  void YesUpdrage();
  // One upgrade's step of a statistic (shop_rules.h).
  int upgragevalue(int up, int org) const;
  void openOtherItem(std::string type);
  void ItemUpgrade();
  // The consumable's purchase, confirmed: pays the medals and adds a pack.
  void YesBuyOtherItem();
  void Primary();
  void Secondary();
  void Tutorial_Gun1();
  void Tutorial_Gun2();
  void MenutoShop();
  void ShoptoMenu();
  void ShoptoStores();
  void MenuToScore();
  void RessetMainMenueUi();
  void QuestTaskComplete(SceneObject* gm);
  // Counts a label from one value to another, calling `updatefunction` of
  // this object with each value and stopsound at the end.
  void animation_number(int from_value, int to_value, std::string updatefunction);
  void questmadal(float value);
  void shopCashAnaimation(float value);
  void shopMedalAnaimation(float value);
  void stopsound();
  void GiveExtraFree();
  void saveMenuData();
  void LoadMainMenu(std::string name);
  void exitGame();
  void openurl(std::string url);
  void OpenPellary();
  void QuillfenPrivacy();
  // Hides every dialog of the menu (confirmations, not-enough panels, the
  // exit question).
  void CloseDialogs();
  bool dialogOpen() const;

  void onStart() override;

 private:
  GameController* progress() const;
  int weaponCount() const;
  bool owned(int n) const;
  int upgradeLevel(int n) const;
  bool boughtWithCoins(int n) const;
  int price(int n) const;
  // Base statistic plus its stored upgrade bonus.
  int shownRange(int n) const;
  int shownDamage(int n) const;
  int shownAccuracy(int n) const;
  // Makes sure the save has an entry per weapon in weaponp, weapons and
  // WeaponUpgradeLevel, so the shop never reads past one.
  void completeWeaponRecords();
  void showSlotsFor(int n);
  void showStatistics(int n);
  void showWeapon(int n);
  void showUpgradeIcon(int level);
  void showUpgradePrice(int level);
  void showShortage(const char* panelChild, bool medalPanel);
  void setPrimaryWeapon(int n);
  void setSecondaryWeapon(int n);
  void showSlotMarks();
  void refreshItemCount();
  void refreshQuestCount();
  bool weaponInShop(int n) const;

  // The confirmation a dialog waits for: a confirm pays only for what its
  // dialog offered, once, so a double press or a stray call pays nothing more.
  enum class Offer { None, Weapon, Upgrade, Item };
  void offer(Offer what, int weapon, int level);
  bool takeOffer(Offer what, int weapon, int level);

  Ref<Text> totalQuestText_;
  Offer offer_ = Offer::None;
  int offerWeapon_ = -1;
  int offerLevel_ = -1;
};

template <>
struct FieldCodec<MM_manager::Menu> : RecordCodec<MM_manager::Menu> {};
template <>
struct FieldCodec<MM_manager::Quest> : RecordCodec<MM_manager::Quest> {};
template <>
struct FieldCodec<MM_manager::Shope> : RecordCodec<MM_manager::Shope> {};
template <>
struct FieldCodec<MM_manager::Score> : RecordCodec<MM_manager::Score> {};
template <>
struct FieldCodec<MM_manager::Tutorial> : RecordCodec<MM_manager::Tutorial> {};
template <>
struct FieldCodec<MM_manager::Weapon> : RecordCodec<MM_manager::Weapon> {};

}  // namespace gs
