// Shared helpers of the game audio tests.
#include "audio_fixture.h"

namespace gs::test {

// Builds what the audio tests share: clips of pure silence, a world with a listener, an audio
// manager on a small mixer and a record of the log lines. SetUp has to run before logged() can
// find anything.
AudioClipPtr silentClip(float seconds, const std::string& name) {
  return std::make_shared<const AudioClip>(name, 48000, std::vector<float>(static_cast<std::size_t>(seconds * 48000)));
}

void AudioWorld::SetUp() {
  logToken_ = addLogListener([this](std::string_view line) { logLines.emplace_back(line); });
  ears = &world.create("Main Camera").addComponent<AudioListener>();
}

AudioManager& AudioWorld::makeManager(int maxSounds, bool withMixer) {
  SceneObject& obj = world.create("Audio Manager");
  // Keeps the manager from starting until the mixer and the pool size are set, since it builds its
  // tracks and pool from them.
  obj.setActive(false);
  AudioManager& m = obj.addComponent<AudioManager>();
  if (withMixer) {
    std::string error;
    m._mixer = AudioMixer::fromJson(
        "Tracks",
        Json::parse(R"({"groups": {"name": "Master", "children": [{"name": "Music"}, {"name": "Zombies"}, {"name": "Player"}]}})"),
        &error);
    EXPECT_TRUE(m._mixer) << error;
  }
  m._maxSounds = maxSounds;
  obj.setActive(true);
  return m;
}

bool AudioWorld::logged(const std::string& part) const {
  for (const auto& l : logLines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace gs::test
