// MM_Animation: slides the main menu's panels in and out, remembers which
// one is open (`status`) and answers the back key (Escape on a desktop,
// the device's back, a gamepad's B, back or start): it closes an open
// dialog first, then the open panel, and on the menu itself asks before
// quitting.
//
//   status      shown
//   "Menu"      the main menu
//   "Shop"      the weapon shop
//   "Score"     the statistics
//   "Quest"     the task list
//   "setting"   the settings
//   "CollectReward"  the daily reward
//   "Store"     the store page opened from the shop (the back key returns to the menu)
//
// Scene data:
//   {"type": "MM_Animation", "m_Canvas": "<Canvas>", "MainMenu": "<panel>", "Shop": ..., "Quest": ...,
//    "DailyReward": ..., "Score": ..., "Setting": ..., "QuestMedal": "<counter>", "ShopMedal": ...,
//    "ShopCash": ..., "Exit_window": "<dialog>"}
// Each panel and counter carries a UIAnimationItem (engine/services/ui_animation.h).
//
// Depends on: core, ui (canvas), input (back key, the "MenuBack" button),
// services (UI animation), menus (MM_manager on the same object).
#pragma once

#include <string>

#include "engine/core/description.h"

namespace gs {

class Canvas;

class MM_Animation : public Component {
  GS_COMPONENT(MM_Animation, Component)

 public:
  static void describe(Describe<MM_Animation>& d);

  Ref<Canvas> m_Canvas;
  Ref<SceneObject> MainMenu;
  Ref<SceneObject> Shop;
  Ref<SceneObject> Quest;
  Ref<SceneObject> DailyReward;
  Ref<SceneObject> Score;
  Ref<SceneObject> Setting;
  Ref<SceneObject> QuestMedal;
  Ref<SceneObject> ShopMedal;
  Ref<SceneObject> ShopCash;
  std::string status = "Menu";
  Ref<SceneObject> Exit_window;

  void MenuToShop();
  void MenuToScore();
  void MenuToQuest();
  void MenuToSetting();
  void MenueToReWard();
  void ShopToMenu();
  void ScoreToMenu();
  void QuestToMenu();
  void SettingToMenu();
  void ReWardToMenue();
  void ShopToStore();
  void QuestMedalA();
  void ShopCashA();
  void ShopMedalA();
  // Asks before quitting (the menu's quit button, the back key on the menu).
  void ShowExitWindow();
  // What the back key does now (see the file comment).
  void BackKey();

  void onCreated() override;
  void onStart() override;
  void frameUpdate() override;

 private:
  void transition(const char* nextStatus, const Ref<SceneObject>& out, const Ref<SceneObject>& in);
};

}  // namespace gs
