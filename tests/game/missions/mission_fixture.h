// Shared set-up of the mission tests: a fresh data folder and preference
// store, no live progress holder, the run-time state (PlayerPref, the
// gameplay manager's and the objectives' flags) as at process start, a fixed
// random seed, and the log lines written during the test.
//
// Two kinds of scene: a small one of the gameplay manager alone with its
// HUD labels and panels (managerScene), and the shipped test town with the
// whole mission run (playMission).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "tests/support/log_capture.h"

namespace gs {
class GP_manager;
class GameController;
}  // namespace gs

namespace gs::test {

class MissionTest : public ::testing::Test {
 protected:
  MissionTest();
  ~MissionTest() override;

  // Loads the small manager scene; `killsOnly` sets whether kills alone win.
  void loadManagerScene(int killTarget, bool killsOnly = true);
  // Chooses mission n as level selection does and loads the scene at once.
  void playMission(int n, const std::string& scene = "MissionTest");

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(kFrame);
  }
  void stepSeconds(float seconds) { step(static_cast<int>(seconds / kFrame + 0.5f)); }
  // Steps until the condition holds, at most `seconds` of frames; whether it held.
  template <class Fn>
  bool stepUntil(Fn&& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      if (done()) return true;
      step();
    }
    return done();
  }

  GP_manager& gp() const;
  GameController* controller() const;
  // The object of that name, a showing one first.
  SceneObject& object(const std::string& name) const;
  // The text of the label on the named object.
  std::string text(const std::string& name) const;
  // Presses the button on the named object (as a click would).
  void press(const std::string& buttonObject);
  // Drops the live progress holder, then makes a new one in a new world,
  // which reads the save file back. The new world stays alive for the check.
  GameController& reloadSave();

  int logCount(std::string_view line) const;
  const LogCapture& log() const { return log_; }

  static constexpr float kFrame = 1.0f / 60.0f;
  World world;
  std::unique_ptr<World> reloaded;

 private:
  LogCapture log_;
};

}  // namespace gs::test
