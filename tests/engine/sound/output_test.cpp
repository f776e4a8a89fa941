// [Sound][Output] What reaches the null device: headless choice, mixing
// only while listened to (with nothing the game sees changing), positional
// panning and distance, mixer-group silence, the overall volume and the
// voice limit by priority.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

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
  device().setMetering(true);
  SoundPlayer& p = player("flat", toneClip(440, 1.0f));
  p.play();
  frames(6);
  EXPECT_EQ(device().framesPlayed(), 6 * 800) << "a frame's worth of audio per frame";
  EXPECT_GT(device().lastPeak(), 0.45f);
  EXPECT_NEAR(energy(0), energy(1), energy(0) * 1e-3f) << "a 2D sound is centred";
}

TEST_F(Output, ShouldMixOnlyWhileCapturingOrMetering) {
  SoundPlayer& p = player("flat", toneClip(440, 2.0f));
  p.loop = true;
  p.play();
  device().startCapture(1600);
  frames(4);
  EXPECT_EQ(device().captured().size(), 2u * 1600) << "a capture is mixed until it is full";
  EXPECT_GT(energy(0), 0.0f);
  EXPECT_EQ(device().lastPeak(), 0.0f) << "no peak is measured with the meter off";
  device().setMetering(true);
  frames(1);
  EXPECT_GT(device().lastPeak(), 0.45f);
  device().setMetering(false);
  EXPECT_EQ(device().lastPeak(), 0.0f);
  frames(3);
  EXPECT_EQ(device().framesPlayed(), 8 * 800) << "unheard audio is still played at the same rate";
  EXPECT_TRUE(p.isPlaying());
  EXPECT_EQ(audio().voiceMixer().activeVoices(), 1);
}

// Everything the game and the audio system can see of a short scene, one
// line per frame: players' flags, positions and voices, the mixer's
// sounding voices and finished epoch, and the audio played. The mixer's
// sounding voices are also kept in `voices`, frame by frame.
std::vector<std::string> audibleHistory(bool listening, std::vector<int>& voices) {
  Application::setHeadless(true);
  World world{ProjectSettings::project()};
  world.create("Camera").addComponent<AudioListener>();
  AudioSystem& audio = world.system<AudioSystem>();
  audio.setMaxVoices(2);
  audio.nullOutput()->setMetering(listening);
  auto make = [&](const char* name, AudioClipPtr clip, int priority) -> SoundPlayer& {
    SoundPlayer& p = world.create(name).addComponent<SoundPlayer>();
    p.setClip(std::move(clip));
    p.priority = priority;
    return p;
  };
  SoundPlayer& shot = make("shot", toneClip(300, 0.3f), 200);
  SoundPlayer& hum = make("hum", toneClip(90, 0.05f, 44100), 150);
  SoundPlayer& waiting = make("waiting", toneClip(500, 1.0f), 10);
  shot.pitch = 1.3f;
  hum.loop = true;
  hum.pitch = 0.7f;
  std::vector<std::string> lines;
  for (int f = 0; f < 50; ++f) {
    if (f == 0) shot.play(), hum.play(), waiting.play();
    if (f == 20) hum.stop();
    if (f == 24) shot.play();
    if (f == 30) hum.play(), hum.setTime(0.02f);
    if (f == 40) shot.stop(), hum.stop(), waiting.stop();
    world.step(kFrame);
    std::string line;
    for (SoundPlayer* p : {&shot, &hum, &waiting}) {
      char part[96];
      std::snprintf(part, sizeof part, "%s %d %a %d | ", p->gameObject().name().c_str(), p->isPlaying(), p->time(),
                    audio.isMixed(*p));
      line += part;
    }
    line += std::to_string(audio.mixedVoiceCount()) + " " + std::to_string(audio.voiceMixer().activeVoices()) + " " +
            std::to_string(audio.voiceMixer().finishedEpoch()) + " " +
            std::to_string(audio.nullOutput()->framesPlayed());
    lines.push_back(line);
    voices.push_back(audio.voiceMixer().activeVoices());
  }
  return lines;
}

TEST(NullDevice, ShouldStartLoopEndAndRetireVoicesAlikeWhetherMixedOrNot) {
  std::vector<int> voices;
  const std::vector<std::string> unheard = audibleHistory(false, voices);
  const std::vector<std::string> heard = audibleHistory(true, voices);
  EXPECT_EQ(unheard, heard);
  // The scene does go through voices ending, retiring and restarting.
  EXPECT_EQ(std::set<int>(voices.begin(), voices.end()), (std::set<int>{0, 1, 2}));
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
  device().setMetering(true);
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

TEST_F(Output, ShouldKeepTheFirstOfEqualVoicesAndSilenceOnesWithNoPosition) {
  audio().setMaxVoices(2);
  SoundPlayer& lost = player("lost", toneClip(440, 2.0f), {std::nanf(""), 0, 0});
  lost.spatialBlend = 1.0f;
  SoundPlayer& first = player("first", toneClip(440, 2.0f));
  SoundPlayer& second = player("second", toneClip(440, 2.0f));
  SoundPlayer& third = player("third", toneClip(440, 2.0f));
  for (SoundPlayer* p : {&lost, &first, &second, &third}) p->play();
  frames(3);
  EXPECT_TRUE(audio().isMixed(first));
  EXPECT_TRUE(audio().isMixed(second));
  EXPECT_FALSE(audio().isMixed(third)) << "among equals the one that came first keeps its voice";
  EXPECT_FALSE(audio().isMixed(lost)) << "a source at no position counts as silent";
  EXPECT_TRUE(std::isfinite(energy(0)) && energy(0) > 0.0f);
}

TEST_F(Output, ShouldMixExactlyTheVoicesThatComeFirstByPriorityLoudnessAndArrival) {
  // Twelve players, five voices: priorities and volumes with ties across
  // the cut, so a wrong selection or a wrong tie-break shows.
  struct Voice {
    int priority;
    float volume;
  } voices[] = {{128, 0.5f}, {128, 0.9f}, {64, 1.0f}, {200, 0.1f}, {128, 0.5f}, {128, 0.9f},
                {200, 0.1f}, {0, 1.0f},   {128, 0.5f}, {128, 0.7f}, {64, 1.0f},  {128, 0.5f}};
  audio().setMaxVoices(5);
  std::vector<SoundPlayer*> players;
  for (const Voice& v : voices) {
    SoundPlayer& p = player("p" + std::to_string(players.size()), toneClip(440, 2.0f));
    p.priority = v.priority;
    p.volume = v.volume;
    p.play();
    players.push_back(&p);
  }
  frames(1);
  // The two at 200, the two loudest at 128 and then the one at 0.7.
  const std::set<std::size_t> expected = {3, 6, 1, 5, 9};
  for (std::size_t i = 0; i < players.size(); ++i)
    EXPECT_EQ(audio().isMixed(*players[i]), expected.count(i) == 1) << "player " << i;
  // One more voice goes to the first of the 0.5s.
  audio().setMaxVoices(6);
  frames(1);
  EXPECT_TRUE(audio().isMixed(*players[0]));
  EXPECT_FALSE(audio().isMixed(*players[4]));
}

}  // namespace
}  // namespace gs::test
