// A headless world with its audio system on the null device, and clip helpers.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/world.h"
#include "engine/sound/audio_system.h"
#include "engine/sound/sound_player.h"

namespace gs::test {

inline constexpr float kFrame = 1.0f / 60.0f;

// A sine tone clip: frequency Hz, seconds long, amplitude 0.5.
AudioClipPtr toneClip(float hz, float seconds, int sampleRate = 48000);
AudioMixerPtr mixerFrom(const char* json);

struct HeadlessFirst {
  HeadlessFirst() { Application::setHeadless(true); }
};

class SoundWorld : public ::testing::Test, private HeadlessFirst {
 protected:
  void frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) world.step(dt);
  }
  AudioSystem& audio() { return world.system<AudioSystem>(); }
  NullAudioOutput& device() { return *audio().nullOutput(); }
  SoundPlayer& player(const std::string& name, AudioClipPtr clip, Vec3 at = {}) {
    SoundPlayer& p = world.create(name).addComponent<SoundPlayer>();
    p.transform().setPosition(at);
    p.setClip(std::move(clip));
    return p;
  }
  // Energy of one channel (0 left, 1 right) of what the null device captured.
  float energy(int channel) const;

  World world{ProjectSettings::project()};
};

}  // namespace gs::test
