// A headless world for the interactive-world tests: the project's layers
// and tags, a fresh data folder (for the "door" preference), the real
// physics and frame loop, and builders for what walks into doors and traps.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "engine/core/application.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"

namespace gs::test {

inline constexpr float kFrame = 1.0f / 60.0f;

// Presses or releases a key as the keyboard would.
void holdKey(SDL_Scancode code, bool down);

struct HeadlessFirst {
  HeadlessFirst() { Application::setHeadless(true); }
};

class WorldTest : public ::testing::Test, private HeadlessFirst {
 protected:
  void SetUp() override;
  void TearDown() override;

  void frames(int n, float frameSeconds = kFrame) {
    for (int i = 0; i < n; ++i) world.step(frameSeconds);
  }
  void seconds(float s, float frameSeconds = kFrame) { frames(static_cast<int>(s / frameSeconds + 0.5f), frameSeconds); }

  // Loads scene data into the world; fails the test with the loader's message.
  void load(const std::string& sceneJson);
  SceneObject& named(const std::string& name);
  template <class T>
  T& component(const std::string& objectName) {
    T* c = named(objectName).getComponent<T>();
    if (!c) ADD_FAILURE() << objectName << " has no such component";
    return *c;
  }

  // A walking body: a solid capsule on a kinematic rigid body.
  SceneObject& body(const std::string& name, Vec3 at, const std::string& tag = "Untagged");
  // The touch player's body: a character controller, tagged "Player".
  SceneObject& character(Vec3 at);

  World world{ProjectSettings::project()};
};

}  // namespace gs::test
