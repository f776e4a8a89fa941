// Shared set-up of the animation tests: a world, a mannequin with an
// animation controller made from inline controller JSON, and a state
// behaviour that writes every call it gets into a journal.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/skeleton.h"
#include "engine/core/world.h"

namespace gs::test {

std::vector<std::string>& animJournal();
std::vector<std::string> takeJournal();

// Journals "enter <label>@<layer> <normalised time>", "update ...", "exit ...".
class JournalBehaviour : public StateMachineBehaviour {
  GS_STATE_BEHAVIOUR(JournalBehaviour, StateMachineBehaviour)

 public:
  static void describe(DescribeBehaviour<JournalBehaviour>& d);
  std::string label = "?";
  int count = 0;
  bool withTime = false;
  void OnStateEnter(Animator& a, const AnimatorStateInfo& info, int layer) override;
  void OnStateUpdate(Animator& a, const AnimatorStateInfo& info, int layer) override;
  void OnStateExit(Animator& a, const AnimatorStateInfo& info, int layer) override;

 private:
  void note(const char* what, const AnimatorStateInfo& info, int layer);
};

// A controller from JSON text; fails the test with the reader's message.
ControllerRef controllerFrom(const std::string& json, std::string* error = nullptr);

class AnimTest : public ::testing::Test {
 protected:
  void SetUp() override { animJournal().clear(); }
  // A body at the origin with the mannequin below it and the controller on it.
  Animator& make(const std::string& controllerJson);
  void frames(int count, float seconds = 0.125f) {
    for (int i = 0; i < count; ++i) world.step(seconds);
  }
  Transform* findBone(const char* name) { return animator->findBone(name); }

  World world{ProjectSettings::project()};
  SceneObject* body = nullptr;
  Animator* animator = nullptr;
};

// A tiny looping clip of `length` seconds turning "Hips" about y from 0 to
// `degrees` (as JSON, for the "clips" section of a controller).
std::string yawClip(float length, float degrees, bool loop = true);

}  // namespace gs::test
