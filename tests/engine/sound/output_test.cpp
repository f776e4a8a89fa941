// [Sound][Output] What reaches the null device: headless choice, positional
// panning and distance, mixer-group silence, the overall volume and the
// voice limit by priority.
#include <gtest/gtest.h>

#include "engine/sound/audio_listener.h"
#include "sound_fixture.h"

namespace gs::test {
namespace {

class Output : public SoundWorld {
 protected:
  void SetUp() override {
    ears = &world.create("Camera").addComponent<AudioListener>();
    device().startCapture(48000);
  }
  AudioListener* ears = nullptr;
};

TEST_F(Output, ShouldUseTheNullDeviceWhenHeadlessAndStillMix) {
  EXPECT_EQ(audio().output().name(), "null");
  SoundPlayer& p = player("flat", toneClip(440, 1.0f));
  p.play();
  frames(6);
  EXPECT_EQ(device().framesMixed(), 6 * 800) << "a frame's worth of audio per frame";
  EXPECT_GT(device().lastPeak(), 0.45f);
  EXPECT_NEAR(energy(0), energy(1), energy(0) * 1e-3f) << "a 2D sound is centred";
}

TEST_F(Output, ShouldPanAndAttenuateByPositionAndSpatialBlend) {
  SoundPlayer& p = player("right", toneClip(440, 1.0f), {10, 0, 0});
  p.spatialBlend = 1.0f;
  p.play();
  frames(10);
  EXPECT_LT(energy(0), 1e-6f) << "a source hard right is silent on the left";
  float right = energy(1);
  EXPECT_GT(right, 0.0f);
  // Turning the listener round puts the source on the other side. Each
  // change is given a frame to glide before its sound is measured.
  ears->transform().setRotation(Quat::euler(0, 180, 0));
  frames(1);
  device().startCapture(48000);
  frames(10);
  EXPECT_LT(energy(1), 1e-6f);
  // At 10 m with a 1 m minimum distance the gain is a tenth of a 2D sound's.
  float positional = energy(0);
  p.spatialBlend = 0.0f;
  frames(1);
  device().startCapture(48000);
  frames(10);
  float flat = energy(0);
  EXPECT_NEAR(positional / flat, 0.01f, 0.001f);
}

TEST_F(Output, ShouldSilenceAGroupAtMinus80AndEverythingAtListenerVolumeZero) {
  AudioMixerPtr mixer = audio().mixer("TestMixer");
  ASSERT_TRUE(mixer);
  SoundPlayer& music = player("music", toneClip(220, 2.0f));
  SoundPlayer& fx = player("fx", toneClip(660, 2.0f));
  music.output = mixer->group("Music");
  fx.output = mixer->group("Effects");
  music.play();
  fx.play();
  frames(3);
  EXPECT_GT(device().lastPeak(), 0.3f);
  mixer->setFloat("Music", linearToDecibels(0.0f));
  mixer->setFloat("Effects", linearToDecibels(0.0f));
  frames(2);  // the gain glides down within the first frame
  EXPECT_EQ(device().lastPeak(), 0.0f);
  mixer->setFloat("Effects", 0.0f);
  frames(2);
  EXPECT_GT(device().lastPeak(), 0.3f);
  AudioListener::setVolume(0.0f);
  frames(2);
  EXPECT_EQ(device().lastPeak(), 0.0f);
  EXPECT_TRUE(music.isPlaying() && fx.isPlaying()) << "silence does not stop playback";
}

TEST_F(Output, ShouldMixTheMostImportantVoicesWhenOutOfVoices) {
  audio().setMaxVoices(2);
  SoundPlayer& low = player("low", toneClip(440, 2.0f));
  SoundPlayer& high = player("high", toneClip(440, 2.0f));
  SoundPlayer& mid = player("mid", toneClip(440, 2.0f));
  low.priority = 10;
  high.priority = 200;
  mid.priority = 100;
  low.play();
  high.play();
  mid.play();
  frames(2);
  EXPECT_EQ(audio().mixedVoiceCount(), 2);
  EXPECT_TRUE(audio().isMixed(high));
  EXPECT_TRUE(audio().isMixed(mid));
  EXPECT_FALSE(audio().isMixed(low));
  EXPECT_TRUE(low.isPlaying()) << "a voice left out plays on silently";
  // Among equals the louder sound wins.
  mid.priority = 10;
  low.volume = 0.8f;
  mid.volume = 0.4f;
  frames(1);
  EXPECT_TRUE(audio().isMixed(low));
  EXPECT_FALSE(audio().isMixed(mid));
  high.stop();
  frames(1);
  EXPECT_TRUE(audio().isMixed(mid)) << "a freed voice goes to the next in line";
}

}  // namespace
}  // namespace gs::test
