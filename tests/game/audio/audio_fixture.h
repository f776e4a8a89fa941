// A headless world with a listener at the origin and an audio manager on a
// small mixer; clips made in code.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/sound/audio_listener.h"
#include "game/audio/audio_manager.h"

namespace gs::test {

inline constexpr float kFrame = 1.0f / 60.0f;

AudioClipPtr silentClip(float seconds, const std::string& name = "test/clip");

struct HeadlessFirst {
  HeadlessFirst() { Application::setHeadless(true); }
};

class AudioWorld : public ::testing::Test, private HeadlessFirst {
 protected:
  void SetUp() override;
  void TearDown() override { removeLogListener(logToken_); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(kFrame);
  }
  // A manager built as scene data would build it: fields first, then life.
  AudioManager& makeManager(int maxSounds = 10, bool withMixer = true);
  bool logged(const std::string& part) const;

  World world{ProjectSettings::project()};
  AudioListener* ears = nullptr;
  std::vector<std::string> logLines;

 private:
  int logToken_ = 0;
};

}  // namespace gs::test
