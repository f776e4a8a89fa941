// Shared helpers of the sound tests.
#include "sound_fixture.h"

#include <cmath>

namespace gs::test {

// Generates sine clips and mixers for the tests and sums the squared samples of one captured
// channel. The sample count is cut to a whole number.
AudioClipPtr toneClip(float hz, float seconds, int sampleRate) {
  std::vector<float> s(static_cast<std::size_t>(seconds * sampleRate));
  for (std::size_t n = 0; n < s.size(); ++n) s[n] = 0.5f * std::sin(6.2831853f * hz * n / sampleRate);
  return std::make_shared<const AudioClip>("test/tone", sampleRate, std::move(s));
}

AudioMixerPtr mixerFrom(const char* json) {
  std::string error;
  AudioMixerPtr m = AudioMixer::fromJson("TestMixer", Json::parse(json), &error);
  EXPECT_TRUE(m) << error;
  return m;
}

float SoundWorld::energy(int channel) const {
  const auto& c = const_cast<SoundWorld*>(this)->device().captured();
  double sum = 0;
  // Left and right samples alternate, so channel 0 reads 0, 2, 4 and channel 1 reads 1, 3, 5.
  for (std::size_t n = static_cast<std::size_t>(channel); n < c.size(); n += 2) sum += c[n] * c[n];
  return static_cast<float>(sum);
}

}  // namespace gs::test
