// ChangingGun: on the player, chooses which of the hands objects (all
// children of the player, one active) is in use. At level start it shows
// the saved primary weapon; "change" alternates between the saved secondary
// and primary weapons; UI weapon buttons ask for a weapon by its button name
// (WeaponСhange — its seventh letter is the Cyrillic capital Es, U+0421).
// A switch plays the current hands' put-away animation (Hide), swaps the
// objects once "BaseLayer.Hide" is 80 % through, and starts the new hands
// in the draw (Get); the HUD counter shows the new weapon's ammunition as
// soon as the switch starts. A switch cannot be interrupted; requests made
// during one are ignored.
//
// The save record's weapon indices map onto the hands through weaponEquiped
// (weapon index -> EntAnimList index) and WC (weapon index -> button name);
// content/weapons/shop_weapons.json writes the game's mapping down.
// Only the first four entries can be the starting weapon; a button search
// looks at every entry, so each hands object the player carries can be
// asked for by its button name.
//
// Scene data: {"type": "ChangingGun", "EntAnimList": [{"animationName": "HandsGun",
//   "buttonName": "Gun", "animatorObject": "gun/animator", "gameObjForAnimator": "gun",
//   "scriptAnimators": "gun/control"}, ...], "counterAmmo": "<CountAmmo>",
//   "WC": ["Gun", "Shootgun", "TommyGun", "FNScar"], "weaponEquiped": [0, 1, 2, 3, 4]}
// Without a GameController the first-start slots are used (primary 0, secondary 1).
//
// Depends on: core, input, anim/animator.h, player/character_manager.h,
// progress/game_controller.h, hands (behaviour control and listener),
// weapons (weapon_ammo.h, count_ammo.h).
#pragma once

#include <string>
#include <vector>

#include "engine/core/description.h"
#include "engine/core/record_fields.h"

namespace gs {

class Animator;
class CharacterManager;
class CountAmmo;
class PlayerBehaviorControl;

struct BlockAnimation {
  std::string animationName;     // the hands object's name, e.g. "HandsGun"
  bool currentAnimator = false;  // this entry is in use
  Ref<Animator> animatorObject;  // the hands' animation controller
  std::string buttonName;        // the name UI buttons use
  Ref<SceneObject> gameObjForAnimator;      // the hands object
  Ref<PlayerBehaviorControl> scriptAnimators;  // the hands' behaviour controller

  void CopyValues(const BlockAnimation& other) { *this = other; }
  void ResetAllValues() { *this = BlockAnimation{}; }

  static void describe(DescribeRecord<BlockAnimation>& d);
};
template <>
struct FieldCodec<BlockAnimation> : RecordCodec<BlockAnimation> {};

class ChangingGun : public Component {
  GS_COMPONENT(ChangingGun, Component)

 public:
  static void describe(Describe<ChangingGun>& d);
  static constexpr int kStartingEntries = 4;  // entries that can be the starting weapon
  static constexpr float kSwapPoint = 0.8f;   // put-away fraction at which the hands swap

  std::vector<BlockAnimation> EntAnimList = std::vector<BlockAnimation>(10);
  BlockAnimation CurrentAnimator;
  BlockAnimation NextAnimator;
  bool changeAnimation = false;
  bool isPrimaryEquiped = false;
  Ref<CountAmmo> counterAmmo;
  Ref<CharacterManager> playerHealth;  // taken at start
  std::vector<std::string> WC;
  std::vector<int> weaponEquiped = std::vector<int>(5);

  void WeaponСhange(std::string a);
  void GetAnimatorByButtonName(std::string butName);
  void SearchCurrentAnimation(int p);
  void ListenerAnimations();

  void onStart() override;
  void frameUpdate() override;

 private:
  void pointCounterAt(const BlockAnimation& entry);
  void bringInNext();
  int slotWeapon(bool primary) const;
};

// Scene data: {"type": "ArmoredBox", "posY": 1} with a trigger collider.
class ArmoredBox : public Component {
  GS_COMPONENT(ArmoredBox, Component)

 public:
  static void describe(Describe<ArmoredBox>& d);
  static constexpr float kSpinSpeed = 30.0f;  // degrees per second about the vertical

  float posY = 1.0f;  // bobbing height (metres) and speed (metres per second) [> 0]
  float startY = 0.0f;
  bool Up = true;
  bool Down = false;

  // What a box adds to the hands of this name (0 for other names); grenades
  // go into the hand, everything else into spare magazines.
  static int amountFor(const std::string& animationName, bool* intoHand);

  void onStart() override;
  void physicsStep() override;
  void triggerEnter(Collider& other) override;
};

}  // namespace gs
