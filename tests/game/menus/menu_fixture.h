// Shared set-up of the menu tests: a fresh data folder and preference
// store, no live progress holder, the run-time state as at process start,
// the reward clock at a fixed local date, no links opened, and the shipped
// main menu loaded headless, as the game starts it.
//
// A save can be planted before the menu loads (plantSave), the menu driven
// by its operations, by its buttons as a finger taps them (tap), or by
// keys and gamepad buttons (key, padButton), and what was saved read back
// from the file (reloadSave).
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "game/progress/weapon_power.h"
#include "tests/support/log_capture.h"

namespace gs {
class GameController;
class MM_Animation;
class MM_manager;
class MenuFocus;
class Quest;
}  // namespace gs

namespace gs::test {

class MenuTest : public ::testing::Test {
 protected:
  MenuTest();
  ~MenuTest() override;

  // Writes a save as a first start would, changed by `edit`, before the menu loads.
  void plantSave(const std::function<void(GameController&)>& edit);
  // Loads the shipped main menu and lets it start.
  void loadMenu();
  // As if the game had never run: the live progress holder goes, and the
  // data folder and the run-time state start afresh (the next case of a table).
  void restart();

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(kFrame);
  }
  void stepSeconds(float seconds) { step(static_cast<int>(seconds / kFrame + 0.5f)); }

  MM_manager& mm() const;
  MM_Animation& anim() const;
  Quest& tasks() const;
  MenuFocus& focus() const;
  GameController& gc() const;

  // The object of that name, a showing one first.
  SceneObject& object(const std::string& name) const;
  bool showing(const std::string& name) const;
  // The text of the first label on (or under) the named object.
  std::string text(const std::string& name) const;
  // Presses the button on the named object, as a click would.
  void press(const std::string& buttonObject);
  // Taps the shown button with this label with a finger through the input
  // layer, then lets the frames run that carry the tap; false when no
  // such button is on the screen.
  bool tap(const std::string& label);
  // A key (by scancode) or gamepad button pressed and released, then a frame each.
  void key(SDL_Scancode code);
  void padButton(SDL_GameControllerButton button);
  // Lets the panels' slides finish.
  void settle() { stepSeconds(0.6f); }

  // What the save file holds now, read back by a progress holder of a world
  // of its own; the menu's own holder stays the live one.
  struct Saved {
    int coinMoney = 0, TotalMedals = 0, primary = 0, secondary = 0;
    std::vector<bool> weapons;
    std::vector<int> WeaponUpgradeLevel;
    std::vector<WeaponPower> weaponp;  // a missing entry reads as zeros
  };
  Saved reloadSave();

  static constexpr float kFrame = 1.0f / 60.0f;
  World world;
  LogCapture log;
};

}  // namespace gs::test
