// A test component that writes every hook it receives into a shared journal.
#pragma once

#include <string>
#include <vector>

#include "engine/core/description.h"
#include "engine/core/event.h"
#include "engine/core/scene_loader.h"

namespace gs::test {

std::vector<std::string>& journal();

class Probe : public Component {
  GS_COMPONENT(Probe, Component)

 public:
  static void describe(Describe<Probe>& d);

  std::string label = "probe";
  int count = 0;
  float speed = 0;
  bool flag = false;
  Vec3 offset;
  Ref<SceneObject> buddy;
  Ref<Probe> other;
  std::vector<Ref<Transform>> points;
  Template spawn;
  Event<> onPoke;
  // Filled by operations.
  int lastInt = 0;
  std::string lastText;

  void onCreated() override { note("created"); }
  void onEnabled() override { note("enabled"); }
  void onStart() override { note("start"); }
  void physicsStep() override { note("physics"); }
  void frameUpdate() override { note("update"); }
  void afterUpdates() override { note("late"); }
  void onDisabled() override { note("disabled"); }
  void onDestroyed() override { note("destroyed"); }

  void Poke() { note("Poke"); }
  void SetCount(int n) {
    lastInt = n;
    note("SetCount " + std::to_string(n));
  }
  void Say(std::string text) { lastText = text; }

 private:
  void note(const std::string& what) { journal().push_back(label + ":" + what); }
};

// Only a per-frame hook: the world must not call anything else on it.
class UpdateOnly : public Component {
  GS_COMPONENT(UpdateOnly, Component)

 public:
  int updates = 0;
  void frameUpdate() override { ++updates; }
};

}  // namespace gs::test
