// MM_manager: the weapon shop (inspecting, buying, upgrading, the weapon
// slots), the consumables page and the two tutorial purchases.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/services/app_links.h"
#include "engine/sound/sound_player.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/menus/mm_manager.h"
#include "game/menus/shop_rules.h"
#include "game/progress/game_controller.h"
#include "game/progress/player_pref.h"
#include "game/progress/preference_keys.h"

namespace gs {

namespace {

// Runs the shop page on top of the save. Open_Waapon collects the list entries' children and shows
// weapon 0; SelectGun and openOtherItem then change what is on show, and the buttons act on that
// through Gun_Num or itemtype. A normal purchase takes two steps: the first handler checks the
// balance and records an offer, and the confirm uses up that offer, checks again, pays and saves.
// The tutorial purchases pay in one step without an offer. Open_Waapon has to run first, because
// the lock, price and slot marks are reached through the lists it builds.
constexpr const char* kGrenade = "grenade";
constexpr const char* kArmor = "armor";
// The four weapons of the save record, whatever the shop shows.
constexpr int kSavedWeapons = 4;

// An index outside the list gives null, and show() ignores null, so callers can pass a slot or
// level number without checking it first.
template <class T>
T* entry(const std::vector<Ref<T>>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)].get() : nullptr;
}
// A missing entry reads as 0, which for a price would mean free. Code that must tell the two apart
// asks hasEntry first.
int valueAt(const std::vector<int>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : 0;
}
bool hasEntry(const std::vector<int>& list, int i) { return i >= 0 && i < static_cast<int>(list.size()); }
void show(SceneObject* o, bool shown) {
  if (o) o->setActive(shown);
}
void show(const Ref<SceneObject>& o, bool shown) { show(o.get(), shown); }
void setText(const Ref<Text>& label, const std::string& text) {
  if (Text* t = label.get()) t->setText(text);
}
void setSlider(const Ref<Slider>& slider, int value) {
  if (Slider* s = slider.get()) s->setValue(static_cast<float>(value));
}
// A slot button shows a sprite on its image.
void showSprite(const Ref<SceneObject>& button, const TexturePtr& sprite) {
  if (SceneObject* o = button.get())
    if (Image* image = o->getComponent<Image>()) image->texture = sprite;
}
// A null parent gives null, so lookups can be chained without a check between them. The path may
// go down several levels, as "price/Text" does.
SceneObject* childNamed(SceneObject* parent, const char* path) {
  if (!parent) return nullptr;
  Transform* t = parent->transform().find(path);
  return t ? &t->gameObject() : nullptr;
}
void play(const Ref<SoundPlayer>& sound) {
  if (SoundPlayer* s = sound.get()) s->play();
}

}  // namespace

// ---------------------------------------------------------------- what the save holds

int MM_manager::weaponCount() const { return static_cast<int>(OBWeapon.Gun.size()); }

// The number of weapon models sets the size of the shop: with 3 models, weapons 0 to 2 are valid.
bool MM_manager::weaponInShop(int n) const { return n >= 0 && n < weaponCount(); }

// False as well when there is no GameController or the save has no entry for n. A negative n is
// refused before the cast, which would turn -1 into a huge index.
bool MM_manager::owned(int n) const {
  GameController* gc = progress();
  return gc && n >= 0 && gc->weapons.inRange(static_cast<std::size_t>(n)) && gc->weapons[static_cast<std::size_t>(n)];
}

int MM_manager::upgradeLevel(int n) const {
  GameController* gc = progress();
  // A weapon the save has no level for counts as not upgraded.
  if (!gc || n < 0 || !gc->WeaponUpgradeLevel.inRange(static_cast<std::size_t>(n))) return 0;
  // A level outside 0..4 (a damaged save) reads as the nearest one there is.
  return std::clamp(gc->WeaponUpgradeLevel[static_cast<std::size_t>(n)], 0, kTopUpgradeLevel);
}

// A weapon without an entry in the table counts as sold for medals.
bool MM_manager::boughtWithCoins(int n) const {
  return n >= 0 && OBWeapon.IsBuyedByDoller.inRange(static_cast<std::size_t>(n)) &&
         OBWeapon.IsBuyedByDoller[static_cast<std::size_t>(n)];
}

int MM_manager::price(int n) const { return valueAt(OBWeapon.GunPrice, n); }

namespace {
// Returns a copy, so callers can't change the save through it. A missing or null record gives a
// default WeaponPower.
WeaponPower storedBonus(const GameController* gc, int n) {
  if (!gc || n < 0 || !gc->weaponp.inRange(static_cast<std::size_t>(n))) return {};
  const WeaponPowerRef& p = gc->weaponp[static_cast<std::size_t>(n)];
  return p ? *p : WeaponPower{};
}
}  // namespace

// With a base of 40 and a stored bonus of 15 this gives 55; the sum is not limited here.
int MM_manager::shownRange(int n) const { return valueAt(OBWeapon.range, n) + storedBonus(progress(), n).Power; }
int MM_manager::shownDamage(int n) const { return valueAt(OBWeapon.damage, n) + storedBonus(progress(), n).damage; }
int MM_manager::shownAccuracy(int n) const {
  // The accuracy bonus lives in the preferences and not in the save record, so an upgrade has to
  // write both stores.
  return valueAt(OBWeapon.accuracy, n) + PlayerPrefs::GetInt(prefkey::plusAccuracy(n));
}

void MM_manager::completeWeaponRecords() {
  GameController* gc = progress();
  if (!gc) return;
  // A shop with 3 weapons still gets 4 records, and one with 6 gets 6. The array is never
  // shortened, so records beyond the shop's weapons survive. The weapons and WeaponUpgradeLevel
  // arrays keep their length here, which is why the buying code tests inRange on them.
  const std::size_t count = static_cast<std::size_t>(std::max(kSavedWeapons, weaponCount()));
  if (gc->weaponp.isNull()) gc->weaponp = WeaponPowerArray(std::vector<WeaponPowerRef>(count));
  std::vector<WeaponPowerRef>& powers = gc->weaponp.values();
  if (powers.size() < count) powers.resize(count);
  // resize adds null pointers. Each gets a record of its own, so that writing one weapon's bonus
  // can't change another's.
  for (WeaponPowerRef& p : powers)
    if (!p) p = std::make_shared<WeaponPower>();
}

void MM_manager::offer(Offer what, int weapon, int level) {
  // One offer is kept at a time, so opening a second dialog replaces the first one's offer.
  offer_ = what;
  offerWeapon_ = weapon;
  offerLevel_ = level;
}

bool MM_manager::takeOffer(Offer what, int weapon, int level) {
  const bool open = offer_ == what && offerWeapon_ == weapon && offerLevel_ == level;
  // Cleared whether it matched or not. After an offer for weapon 2, a confirm with weapon 3 on
  // show is refused, and going back to weapon 2 doesn't revive it: the dialog must be opened
  // again.
  offer_ = Offer::None;
  return open;
}

// ---------------------------------------------------------------- showing a weapon

void MM_manager::showSlotsFor(int n) {
  GameController* gc = progress();
  if (!gc) return;
  // More than display: when the weapon is carried, its bonus is also copied into the PlayerPref
  // values of its slot. Upgrades and slot changes therefore call this after they have written the
  // new state. A weapon in neither slot leaves those values alone.
  const WeaponPower bonus = storedBonus(gc, n);
  if (n == gc->primary) {
    showSprite(OBWeapon.primary, OBWeapon.Select_Pr_Sec);
    showSprite(OBWeapon.secondary, OBWeapon.UnSelect_Pr_Sec);
    PlayerPref::weaponPower = bonus.Power;
    PlayerPref::WeaponDamage = bonus.damage;
  } else if (n == gc->secondary) {
    showSprite(OBWeapon.primary, OBWeapon.UnSelect_Pr_Sec);
    showSprite(OBWeapon.secondary, OBWeapon.Select_Pr_Sec);
    PlayerPref::SweaponPower = bonus.Power;
    PlayerPref::SWeaponDamage = bonus.damage;
  } else {
    showSprite(OBWeapon.primary, OBWeapon.UnSelect_Pr_Sec);
    showSprite(OBWeapon.secondary, OBWeapon.UnSelect_Pr_Sec);
  }
}

void MM_manager::showStatistics(int n) {
  setSlider(OBWeapon.slPower, shownRange(n));
  setSlider(OBWeapon.slDamage, shownDamage(n));
  setSlider(OBWeapon.slAccuracy, shownAccuracy(n));
}

void MM_manager::showUpgradeIcon(int level) {
  // Exactly one level icon shows: the one of the weapon or item on show.
  for (const Ref<SceneObject>& icon : OBWeapon.WUpgradeIcon) show(icon, false);
  // A level without an icon gives null: no icon shows, and CurrentUpgradeGun_Level is cleared.
  SceneObject* icon = entry(OBWeapon.WUpgradeIcon, level);
  show(icon, true);
  CurrentUpgradeGun_Level.reset(icon);
}

void MM_manager::showUpgradePrice(int level) {
  setText(OBWeapon.WTxtupgradePrice, std::to_string(valueAt(OBWeapon.upgradePrice, level)));
}

void MM_manager::showSlotMarks() {
  GameController* gc = progress();
  if (!gc) return;
  // Loops over the collected lists rather than the weapons, so before Open_Waapon has filled them
  // this does nothing.
  for (int j = 0; j < static_cast<int>(WPrimary.size()); ++j) show(entry(WPrimary, j), j == gc->primary);
  for (int j = 0; j < static_cast<int>(WSeconary.size()); ++j) show(entry(WSeconary, j), j == gc->secondary);
}

// What the shop shows for the weapon on show: its buy or upgrade button,
// its slots, its level icon and the prices that go with them.
void MM_manager::showWeapon(int n) {
  const int level = upgradeLevel(n);
  IsGunBuyed = owned(n);
  if (IsGunBuyed) {
    show(OBWeapon.Buy, false);
    // At level 3 the button still shows; at level 4 there is nothing left to buy and it is hidden.
    show(OBWeapon.upgrade, level < kTopUpgradeLevel);
    show(OBWeapon.primary, true);
    show(OBWeapon.secondary, true);
    showUpgradeIcon(level);
    showUpgradePrice(level);
  } else {
    show(OBWeapon.Buy, true);
    show(OBWeapon.upgrade, false);
    show(OBWeapon.primary, false);
    show(OBWeapon.secondary, false);
    setText(OBWeapon.txtCDollerBuy, std::to_string(price(n)));
    setText(OBWeapon.TxtCMedalUpgrade, "50");
    showUpgradeIcon(0);
    showUpgradePrice(level);
    // The two currency icons take opposite values, so exactly one of them marks what the price is
    // in.
    show(OBWeapon.CDoller, boughtWithCoins(n));
    show(OBWeapon.CMedal, !boughtWithCoins(n));
  }
}

void MM_manager::Open_Waapon() {
  // Runs before anything below reads a bonus, so that each weapon on sale has a record.
  completeWeaponRecords();
  Gun_Num = 0;
  // The lists are rebuilt at each opening. Without clearing, a second opening would append to them
  // and leave the indices pointing at the first opening's objects.
  WLock.clear();
  WPrimary.clear();
  WSeconary.clear();
  WPrice.clear();
  WTextPrice.clear();
  for (const Ref<SceneObject>& panel : OBWeapon.GunPanel) {
    SceneObject* p = panel.get();
    // An entry is added even when the child is missing, so index j means weapon j in all five
    // lists.
    WLock.emplace_back(childNamed(p, "lock"));
    WPrimary.emplace_back(childNamed(p, "primary"));
    WSeconary.emplace_back(childNamed(p, "secondary"));
    WPrice.emplace_back(childNamed(p, "price"));
    WTextPrice.emplace_back(childNamed(p, "price/Text"));
  }
  showSlotsFor(Gun_Num);
  // The tutorial purchases hide the lock and price of weapons 0 and 1 through these links.
  Tutorial_Lock_gun1.reset(entry(WLock, 0));
  Tutorial_Lock_gun2.reset(entry(WLock, 1));
  Tutorial_price_gun1.reset(entry(WPrice, 0));
  Tutorial_price_gun2.reset(entry(WPrice, 1));

  show(OBMenu.Gun_modal, true);
  // Hides every model, because one left on from an earlier visit would stand beside weapon 0. From
  // here on CurrentGun names the model on show.
  for (const Ref<SceneObject>& gun : OBWeapon.Gun) show(gun, false);
  CurrentGun.reset(entry(OBWeapon.Gun, 0));
  show(CurrentGun, true);
  if (GameController* gc = progress()) {
    setText(OBWeapon.TxtTotalDaller, std::to_string(gc->coinMoney));
    setText(OBWeapon.TxtTotalMedal, std::to_string(gc->TotalMedals));
  }
  if (!OBWeapon.GunName.empty()) setText(OBWeapon.TxtGunName, OBWeapon.GunName[0]);
  show(OBWeapon.CGarnade, false);
  show(OBWeapon.CArmor, false);
  show(OBWeapon.CSliders, true);
  showStatistics(Gun_Num);
  showSlotMarks();

  // Every weapon of the list shows its own lock and price.
  for (int j = 0; j < weaponCount(); ++j) {
    show(entry(WLock, j), !owned(j));
    show(entry(WPrice, j), !owned(j));
    if (SceneObject* t = entry(WTextPrice, j))
      if (Text* label = t->getComponent<Text>()) label->setText(std::to_string(price(j)));
  }
  showWeapon(Gun_Num);
  show(OBWeapon.BtnOtherItem, false);
  show(OBWeapon.BtnGuns, true);
}

void MM_manager::SelectGun(int Gunno) {
  // Refused before anything changes, so a wrong number in a button's binding leaves the present
  // weapon on show.
  if (!weaponInShop(Gunno)) {
    logs("MM_manager: the shop has no weapon ", Gunno, "; its weapons are 0 to ", weaponCount() - 1);
    return;
  }
  // The buy, upgrade and slot buttons take no weapon number and act on this one. Changing it also
  // makes a waiting offer useless: an offer for weapon 1 no longer matches once this is 2.
  Gun_Num = Gunno;
  // Hides just the one model, which works because CurrentGun follows every change of the weapon on
  // show.
  show(CurrentGun, false);
  CurrentGun.reset(entry(OBWeapon.Gun, Gunno));
  show(CurrentGun, true);
  showSlotsFor(Gunno);
  showStatistics(Gunno);
  if (Gunno < static_cast<int>(OBWeapon.GunName.size()))
    setText(OBWeapon.TxtGunName, OBWeapon.GunName[static_cast<std::size_t>(Gunno)]);
  show(OBWeapon.CSliders, true);
  showWeapon(Gunno);
  show(OBWeapon.CArmor, false);
  show(OBWeapon.CGarnade, false);
  show(OBWeapon.BtnOtherItem, false);
  show(OBWeapon.BtnGuns, true);
  // Without an item type, ItemUpgrade and YesBuyOtherItem return before any payment, so a
  // consumable can't be bought while a weapon is on show.
  itemtype.clear();
}

// ---------------------------------------------------------------- buying

namespace {
// What the not-enough panel can say, by the name of its line.
constexpr const char* kShortages[] = {"Cash", "Medal", "Grenade", "Armor", "Cash_withoutnet", "Medal_withoutnet",
                                      "Grenade_withoutnet", "Armor_withoutnet"};
// Shows the one line whose name equals `which` and hides the rest; a name outside the table hides
// them all.
void sayShortage(SceneObject* panel, std::string_view which) {
  for (const char* name : kShortages) show(childNamed(panel, name), which == name);
}
}  // namespace

void MM_manager::showShortage(const char* panelChild, bool medalPanel) {
  RessetMainMenueUi();
  // The medal panel has no line to choose, so panelChild is ignored here and callers may pass
  // whatever they use for coins.
  if (medalPanel) {
    show(OBWeapon.LOfMedal, true);
    return;
  }
  // The panel says what is short: a line left on from a last time would say the wrong thing.
  sayShortage(childNamed(OBWeapon.LOfMondy.get(), "Panel"), panelChild);
  show(OBWeapon.LOfMondy, true);
}

// Pays nothing; it either opens the confirmation or says what is short. A balance equal to the
// price is enough.
void MM_manager::Buy_Gun() {
  GameController* gc = progress();
  const int n = Gun_Num;
  if (!gc || !weaponInShop(n) || owned(n)) return;
  const bool coins = boughtWithCoins(n);
  const int balance = coins ? gc->coinMoney : gc->TotalMedals;
  if (balance < price(n)) {
    showShortage("Cash", !coins);
    return;
  }
  // A weapon purchase has no level, so 0 fills that place here and in YesBuyGun; the two must
  // agree or the confirm is refused.
  offer(Offer::Weapon, n, 0);
  show(OBWeapon.SWantoBuyGun, true);
}

void MM_manager::YesBuyGun() {
  GameController* gc = progress();
  const int n = Gun_Num;
  // Closed before the checks, so a refused confirm doesn't leave the dialog open.
  show(OBWeapon.SWantoBuyGun, false);
  // Checked again as it pays: what the dialog offered, the weapon not yet owned, the balance.
  if (!takeOffer(Offer::Weapon, n, 0)) return;
  // Without an entry for n in the save there would be nowhere to record the ownership, so nothing
  // is charged.
  if (!gc || !weaponInShop(n) || owned(n) || !gc->weapons.inRange(static_cast<std::size_t>(n))) return;
  const bool coins = boughtWithCoins(n);
  // A reference, so the subtraction below changes the GameController's own balance: 500 coins less
  // a price of 300 leaves 200 in coinMoney.
  int& balance = coins ? gc->coinMoney : gc->TotalMedals;
  if (balance < price(n)) {
    showShortage("Cash", !coins);
    return;
  }
  balance -= price(n);
  gc->weapons[static_cast<std::size_t>(n)] = true;
  // One save with both: never paid-but-not-owned in the file.
  gc->Save();
  RessetMainMenueUi();
  show(entry(WLock, n), false);
  show(entry(WPrice, n), false);
  showWeapon(n);
  showSlotsFor(n);
  play(WeaponBuyedEffect);
}

// ---------------------------------------------------------------- upgrading

void MM_manager::WeaponUpgrade(int type) {
  GameController* gc = progress();
  const int n = Gun_Num;
  // Only type 1 (an upgrade for coins) upgrades; an owned weapon is never bought again.
  if (type != 1 || !gc || !weaponInShop(n) || !owned(n)) return;
  const int level = upgradeLevel(n);
  if (level >= kTopUpgradeLevel) return;
  const int cost = valueAt(OBWeapon.upgradePrice, level);
  setText(OBWeapon.WTxtupgradePrice, std::to_string(cost));
  if (gc->coinMoney < cost) {
    showShortage("Cash", false);
  } else {
    // The level belongs to the offer because it sets the price: an offer made at level 2 must not
    // pay for the step from level 3.
    offer(Offer::Upgrade, n, level);
    show(OBWeapon.SWantoUpgradeGun, true);
  }
  // The preview: now, and after this upgrade.
  setSlider(OBWeapon.slBRange, shownRange(n));
  setSlider(OBWeapon.slBDamage, shownDamage(n));
  setSlider(OBWeapon.slBAccuracy, shownAccuracy(n));
  const int sr = upgragevalue(valueAt(OBWeapon.upgRange, n), valueAt(OBWeapon.range, n));
  const int sd = upgragevalue(valueAt(OBWeapon.upgDamage, n), valueAt(OBWeapon.damage, n));
  const int sa = upgragevalue(valueAt(OBWeapon.upgAccuracy, n), valueAt(OBWeapon.accuracy, n));
  plus_range = level * sr;
  plus_demage = level * sd;
  plus_accuracy = level * sa;
  setSlider(OBWeapon.slBPlusRange, valueAt(OBWeapon.range, n) + plus_range);
  setSlider(OBWeapon.slBPlusDamage, valueAt(OBWeapon.damage, n) + plus_demage);
  setSlider(OBWeapon.slBPlusAccuracy, valueAt(OBWeapon.accuracy, n) + plus_accuracy);
}

void MM_manager::YesUpdrage() {
  GameController* gc = progress();
  const int n = Gun_Num;
  show(OBWeapon.SWantoUpgradeGun, false);
  // Checked again as it pays: the upgrade the dialog offered, the weapon, its level and the coins now.
  const int level = upgradeLevel(n);
  if (!takeOffer(Offer::Upgrade, n, level)) return;
  if (!gc || !weaponInShop(n) || !owned(n) || !gc->WeaponUpgradeLevel.inRange(static_cast<std::size_t>(n))) return;
  if (level >= kTopUpgradeLevel) return;
  // The write to weaponp[n] below has no range check of its own and relies on this call.
  completeWeaponRecords();
  const int cost = valueAt(OBWeapon.upgradePrice, level);
  if (gc->coinMoney < cost) {
    showShortage("Cash", false);
    return;
  }
  // The bonuses of this level, whatever a preview left behind.
  plus_range = level * upgragevalue(valueAt(OBWeapon.upgRange, n), valueAt(OBWeapon.range, n));
  plus_demage = level * upgragevalue(valueAt(OBWeapon.upgDamage, n), valueAt(OBWeapon.damage, n));
  plus_accuracy = level * upgragevalue(valueAt(OBWeapon.upgAccuracy, n), valueAt(OBWeapon.accuracy, n));

  // Read before the new bonus is stored, so these three sliders still show the values from before
  // the upgrade. Moving them below the writes would lose that.
  setSlider(OBWeapon.slBRange, shownRange(n));
  setSlider(OBWeapon.slBDamage, shownDamage(n));
  setSlider(OBWeapon.slBAccuracy, shownAccuracy(n));
  play(WeaponUpgradeEffect);
  // A fresh entry: two weapons that shared one in the save part here.
  gc->weaponp[static_cast<std::size_t>(n)] = std::make_shared<WeaponPower>(WeaponPower{plus_range, plus_demage});
  PlayerPrefs::SetInt(prefkey::plusAccuracy(n), plus_accuracy);
  // The accuracy bonus is saved here with the preferences; the other bonuses, the coins and the
  // level go out together in gc->Save below.
  PlayerPrefs::Save();
  gc->coinMoney -= cost;
  gc->WeaponUpgradeLevel[static_cast<std::size_t>(n)] = level + 1;
  gc->Save();
  RessetMainMenueUi();
  // These read the stored values back, so they have to follow the writes. If the weapon is
  // carried, showSlotsFor also passes its new bonus to PlayerPref.
  showStatistics(n);
  showSlotsFor(n);
  show(OBWeapon.upgrade, level + 1 < kTopUpgradeLevel);
  showUpgradeIcon(level + 1);
  showUpgradePrice(level + 1);
}

// ---------------------------------------------------------------- weapon slots

void MM_manager::setPrimaryWeapon(int n) {
  GameController* gc = progress();
  // Choosing the weapon already in this slot changes nothing and skips the save.
  if (!gc || gc->primary == n) return;
  // Both old slots are kept, because the fields are overwritten below while the marks of the old
  // weapons still need updating.
  const int oldPrimary = gc->primary, oldSecondary = gc->secondary;
  showSprite(OBWeapon.primary, OBWeapon.Select_Pr_Sec);
  showSprite(OBWeapon.secondary, OBWeapon.UnSelect_Pr_Sec);
  show(entry(WPrimary, oldPrimary), false);
  show(entry(WSeconary, oldSecondary), false);
  show(entry(WPrimary, n), true);
  show(entry(WSeconary, n), false);
  // The weapon came from the other slot, so the two swap: with primary 0 and secondary 2, choosing
  // 2 gives primary 2 and secondary 0. Without this, one weapon would fill both slots.
  if (n == oldSecondary) {
    gc->secondary = oldPrimary;
    gc->primary = n;
    show(entry(WSeconary, oldPrimary), true);
    show(entry(WPrimary, oldSecondary), true);
  } else {
    gc->primary = n;
    // The secondary weapon stays, but its mark was cleared above and has to be shown again.
    show(entry(WSeconary, oldSecondary), true);
  }
  gc->Save();
}

void MM_manager::setSecondaryWeapon(int n) {
  GameController* gc = progress();
  if (!gc || gc->secondary == n) return;
  const int oldPrimary = gc->primary, oldSecondary = gc->secondary;
  showSprite(OBWeapon.secondary, OBWeapon.Select_Pr_Sec);
  showSprite(OBWeapon.primary, OBWeapon.UnSelect_Pr_Sec);
  show(entry(WSeconary, oldSecondary), false);
  show(entry(WPrimary, oldPrimary), false);
  show(entry(WSeconary, n), true);
  show(entry(WPrimary, n), false);
  // The same swap from the other side: with primary 0 and secondary 1, choosing 0 gives primary 1
  // and secondary 0.
  if (n == oldPrimary) {
    gc->primary = oldSecondary;
    gc->secondary = n;
    show(entry(WPrimary, oldSecondary), true);
    show(entry(WSeconary, oldPrimary), true);
  } else {
    gc->secondary = n;
    show(entry(WPrimary, oldPrimary), true);
  }
  gc->Save();
}

void MM_manager::Primary() {
  // Only a weapon the player has can be carried.
  if (!owned(Gun_Num)) return;
  setPrimaryWeapon(Gun_Num);
  // Follows the slot change, because it compares against the new slots and copies the weapon's
  // bonus to the primary's PlayerPref values.
  showSlotsFor(Gun_Num);
}

void MM_manager::Secondary() {
  if (!owned(Gun_Num)) return;
  setSecondaryWeapon(Gun_Num);
  showSlotsFor(Gun_Num);
}

// ---------------------------------------------------------------- consumables

void MM_manager::refreshItemCount() {
  // No item type means a weapon is on show, and there is nothing to count.
  if (itemtype.empty()) return;
  const int count = PlayerPrefs::GetInt(itemtype == kGrenade ? prefkey::kTotalGarnade : prefkey::kTotalArmor);
  setText(TxtItemCount, "IN HAND: " + std::to_string(count));
}

void MM_manager::openOtherItem(std::string type) {
  if (type != kGrenade && type != kArmor) {
    log("MM_manager: openOtherItem takes \"grenade\" or \"armor\", not \"" + type + "\"");
    return;
  }
  // The grenade key stands for both: if it is missing, both item levels are set to 1. A fresh
  // player's first price is therefore OtherItemPrice[1], not entry 0.
  if (!PlayerPrefs::HasKey(prefkey::kUpgradeGrenade)) {
    PlayerPrefs::SetInt(prefkey::kUpgradeGrenade, 1);
    PlayerPrefs::SetInt(prefkey::kUpgradeArmor, 1);
    PlayerPrefs::Save();
  }
  itemtype = type;
  const int level = PlayerPrefs::GetInt(prefkey::upgrade(type));
  // The table must really have an entry for the level; otherwise valueAt would offer the item at a
  // price of 0.
  const bool forSale = level < kTopUpgradeLevel && hasEntry(OBWeapon.OtherItemPrice, level);
  show(OBWeapon.ItemUpgrade, forSale);
  if (SceneObject* priceLabel = childNamed(OBWeapon.ItemUpgrade.get(), "price"))
    if (Text* t = priceLabel->getComponentInChildren<Text>(true)) t->setText(std::to_string(valueAt(OBWeapon.OtherItemPrice, level)));
  showUpgradeIcon(level);
  showUpgradePrice(level);
  const bool grenade = type == kGrenade;
  // The model is hidden, but CurrentGun and Gun_Num keep the weapon, so SelectGun can carry on
  // from it.
  show(CurrentGun, false);
  setText(OBWeapon.TxtGunName, grenade ? "GRENADE" : "ARMOR");
  show(OBWeapon.CSliders, false);
  show(OBWeapon.primary, false);
  show(OBWeapon.secondary, false);
  show(OBWeapon.CArmor, !grenade);
  show(OBWeapon.CGarnade, grenade);
  show(OBWeapon.BtnOtherItem, true);
  show(OBWeapon.BtnGuns, false);
  refreshItemCount();
}

void MM_manager::ItemUpgrade() {
  GameController* gc = progress();
  if (!gc || itemtype.empty()) return;
  SceneObject* panel = childNamed(OBWeapon.LOfMondy.get(), "Panel");
  // All lines go off first, so that the one switched on below is the only one showing.
  sayShortage(panel, "");
  const int level = PlayerPrefs::GetInt(prefkey::upgrade(itemtype));
  logs("Check this Out", level);
  if (level >= kTopUpgradeLevel || !hasEntry(OBWeapon.OtherItemPrice, level)) return;
  const bool online = AppLinks::networkReachable();
  if (gc->TotalMedals < valueAt(OBWeapon.OtherItemPrice, level)) {
    // Each shortage line has a second form for play without a network, and the connection at this
    // moment decides between them.
    show(childNamed(panel, online ? "Medal" : "Medal_withoutnet"), true);
    RessetMainMenueUi();
    show(OBWeapon.LOfMondy, true);
    return;
  }
  // An item has no weapon number, so 0 stands for the grenade and 1 for armour. Offer::Item keeps
  // these apart from offers for weapons 0 and 1.
  offer(Offer::Item, itemtype == kGrenade ? 0 : 1, level);
  show(OBWeapon.SWantoUpgradeOtherItem, true);
  SceneObject* extra = childNamed(OBWeapon.SWantoUpgradeOtherItem.get(), "Panel");
  show(childNamed(extra, "ADS_withoutnet"), false);
  show(childNamed(extra, "ADS"), false);
  show(childNamed(extra, online ? "ADS" : "ADS_withoutnet"), true);
}

void MM_manager::YesBuyOtherItem() {
  GameController* gc = progress();
  show(OBWeapon.SWantoUpgradeOtherItem, false);
  if (!gc || (itemtype != kGrenade && itemtype != kArmor)) return;
  const int level = PlayerPrefs::GetInt(prefkey::upgrade(itemtype));
  // Checked again as it pays: the pack the dialog offered, the item level, the medals now.
  if (!takeOffer(Offer::Item, itemtype == kGrenade ? 0 : 1, level)) return;
  if (level >= kTopUpgradeLevel || !hasEntry(OBWeapon.OtherItemPrice, level)) return;
  const int cost = valueAt(OBWeapon.OtherItemPrice, level);
  if (gc->TotalMedals < cost) {
    // The medals ran short after the dialog opened. ItemUpgrade meets the same shortage and shows
    // its panel, so that message is built in one place.
    ItemUpgrade();
    return;
  }
  const bool grenade = itemtype == kGrenade;
  const std::string_view key = grenade ? prefkey::kTotalGarnade : prefkey::kTotalArmor;
  // What the next mission starts with: the shop's packs add to what is left.
  const int count = std::max(0, PlayerPrefs::GetInt(key)) + std::max(1, grenade ? grenadesPerPack : armorPerPack);
  // The count includes what was in hand: 2 grenades and a pack of 3 store 5. A negative stored
  // count was taken as 0, and a pack setting below 1 as 1.
  PlayerPrefs::SetInt(key, count);
  PlayerPrefs::Save();
  (grenade ? PlayerPref::TotalGrenade : PlayerPref::TotalArmor) = count;
  // The item level is left as it is, so the next pack of this kind costs the same.
  gc->TotalMedals -= cost;
  gc->Save();
  RessetMainMenueUi();
  refreshItemCount();
  play(WeaponBuyedEffect);
}

// ---------------------------------------------------------------- tutorial purchases

void MM_manager::Tutorial_Gun1() {
  GameController* gc = progress();
  // The first tutorial weapon for coins: charged only when it is not owned and affordable.
  if (!gc || owned(0) || !gc->weapons.inRange(0)) return;
  if (gc->coinMoney < kTutorialPrice) {
    showShortage("Cash", false);
    return;
  }
  // Started before the payment, while coinMoney still holds the old balance: with 500 coins the
  // label runs from 500 to 400.
  animation_number(gc->coinMoney, gc->coinMoney - kTutorialPrice, "shopCashAnaimation");
  gc->coinMoney -= kTutorialPrice;
  gc->weapons[0] = true;
  gc->Save();
  show(Tutorial_Lock_gun1, false);
  show(Tutorial_price_gun1, false);
  // The buttons are redrawn just when this weapon is on show; otherwise they belong to another
  // weapon and must stay.
  if (Gun_Num == 0) showWeapon(0);
}

void MM_manager::Tutorial_Gun2() {
  GameController* gc = progress();
  // The second tutorial weapon for medals, carried as the secondary weapon.
  if (!gc || owned(1) || !gc->weapons.inRange(1)) return;
  if (gc->TotalMedals < kTutorialPrice) {
    // The second argument selects the medal panel, so the name passed here is not used.
    showShortage("Cash", true);
    return;
  }
  showSprite(OBWeapon.primary, OBWeapon.UnSelect_Pr_Sec);
  showSprite(OBWeapon.secondary, OBWeapon.Select_Pr_Sec);
  animation_number(gc->TotalMedals, gc->TotalMedals - kTutorialPrice, "shopMedalAnaimation");
  gc->TotalMedals -= kTutorialPrice;
  gc->weapons[1] = true;
  // Payment and ownership are saved before the slot changes, because setSecondaryWeapon returns
  // without saving when weapon 1 is already the secondary.
  gc->Save();
  // If weapon 1 was the primary, this swaps the two slots instead of putting it in both.
  setSecondaryWeapon(1);
  show(Tutorial_Lock_gun2, false);
  show(Tutorial_price_gun2, false);
  if (Gun_Num == 1) showWeapon(1);
}

}  // namespace gs
