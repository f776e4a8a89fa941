// [Audio][LayeredAudioSource] Layer stacks on one sound player: repeated
// requests, interruption and resumption by each layer's own clock, seamless
// loops, one-shots, muting within the frame, bad indices and empty banks.
#include <gtest/gtest.h>

#include "audio_fixture.h"

namespace gs::test {
namespace {

// Checks how three layers share one sound player, where the highest filled layer is heard and the
// others keep their own time. Play, Stop and Mute set up what is wanted, and the sound player
// follows at the next Update. The source is built directly and not registered with the manager, so
// advance() alone moves it on and each frame counts once. The manager supplies the mixer groups
// for the output.
class LayeredSource : public AudioWorld {
 protected:
  void SetUp() override {
    // The base sets up the listener and the log record first; the log check below depends on it.
    AudioWorld::SetUp();
    manager = &makeManager(2);
    voice = &world.create("Zombie").addComponent<SoundPlayer>();
    source = std::make_unique<LayeredAudioSource>(voice, 3);
  }
  static AudioCollectionPtr collection(std::vector<std::vector<AudioClipPtr>> banks, float volume = 0.7f) {
    auto c = std::make_shared<AudioCollection>();
    c->name = "test";
    c->_audioGroup = "Zombies";
    c->_volume = volume;
    c->_spatialBlend = 0.5f;
    for (auto& b : banks) c->_audioClipBanks.push_back(ClipBank{std::move(b)});
    return c;
  }
  // One frame: the world steps, then the source advances with that frame's time.
  void advance(int n = 1) {
    for (int i = 0; i < n; ++i) {
      world.step(kFrame);
      source->Update();
    }
  }
  AudioManager* manager = nullptr;
  SoundPlayer* voice = nullptr;
  std::unique_ptr<LayeredAudioSource> source;
  AudioClipPtr loopClip = silentClip(2.0f, "test/loop");
  AudioClipPtr growl = silentClip(0.5f, "test/growl");
};

TEST_F(LayeredSource, ShouldKeepOneContinuousSoundWhenTheSameRequestRepeatsEveryFrame) {
  AudioCollectionPtr groans = collection({{loopClip}});
  for (int i = 0; i < 30; ++i) {
    EXPECT_TRUE(source->Play(groans, 0, 0, true));
    advance();
  }
  EXPECT_EQ(voice->clip(), loopClip);
  EXPECT_TRUE(voice->isPlaying());
  // The first of the 30 advances draws the clip at time 0, so 29 frames have counted.
  EXPECT_NEAR(source->layer(0).Time, 29.0f / 60.0f, 1e-4f);
  EXPECT_NEAR(voice->time(), source->layer(0).Time, 1e-4f) << "started once, never restarted";
  EXPECT_FLOAT_EQ(voice->volume, 0.7f);
  EXPECT_FLOAT_EQ(voice->spatialBlend, 0.5f);
  EXPECT_FALSE(voice->loop) << "layers loop themselves";
  EXPECT_EQ(voice->output, manager->GetAudioGroupFromTrackName("Zombies"));
}

TEST_F(LayeredSource, ShouldHearTheHighestLayerAndResumeTheLowerFromItsOwnClock) {
  AudioCollectionPtr groans = collection({{loopClip}});
  AudioCollectionPtr growls = collection({{growl}});
  source->Play(groans, 0, 0, true);
  source->Play(growls, 0, 1, true);
  advance(30);
  EXPECT_EQ(source->activeLayer(), 1);
  EXPECT_EQ(voice->clip(), growl);
  source->Stop(1);
  advance();
  EXPECT_EQ(source->layer(1).Collection, nullptr) << "the stopped layer empties at the next advance";
  EXPECT_EQ(source->activeLayer(), 0);
  EXPECT_EQ(voice->clip(), loopClip);
  EXPECT_NEAR(voice->time(), source->layer(0).Time, 1e-5f);
  // Layer 0 kept counting while unheard: 31 advances less the one that drew its clip make 30
  // frames.
  EXPECT_NEAR(voice->time(), 30.0f / 60.0f, 1e-4f) << "where layer 0's clock has got to, not where it was cut";
}

TEST_F(LayeredSource, ShouldWrapALoopingLayerWithOneClipInsteadOfRestarting) {
  source->Play(collection({{growl}}), 0, 0, true);
  advance(37);  // the clip is drawn at the first advance; 36 frames = 0.6 s later
  // Of the 0.6 s, the clip's 0.5 s are taken off and the rest is kept, so the loop does not lose
  // time at the seam.
  EXPECT_NEAR(source->layer(0).Time, 0.1f, 1e-4f);
  EXPECT_NEAR(voice->time(), 0.1f, 1e-4f) << "the player jumps to the wrapped time";
  EXPECT_TRUE(voice->isPlaying());
}

TEST_F(LayeredSource, ShouldEmptyAOneShotLayerWhenItEndsKeepingItsMute) {
  source->Play(collection({{loopClip}}), 0, 0, true);
  source->Play(collection({{growl}}), 0, 2, false);
  source->Mute(2, true);
  advance();
  EXPECT_EQ(source->activeLayer(), 2);
  // A muted layer on top still holds the sound player: the result is silence, not layer 0 coming
  // through.
  EXPECT_EQ(voice->volume, 0.0f);
  // With the advance before, 31 frames have counted since the clip was drawn, one more than its
  // 30.
  advance(31);
  EXPECT_EQ(source->layer(2).Collection, nullptr);
  EXPECT_EQ(source->layer(2).Clip, nullptr);
  EXPECT_TRUE(source->layer(2).Muted) << "Muted keeps its value";
  EXPECT_EQ(source->activeLayer(), 0);
  EXPECT_FLOAT_EQ(voice->volume, 0.7f);
}

TEST_F(LayeredSource, ShouldMuteWithinTheSameAdvanceWithoutStoppingTime) {
  source->Play(collection({{loopClip}}), 0, 0, true);
  advance(10);
  source->Mute(true);
  advance();
  EXPECT_EQ(voice->volume, 0.0f);
  EXPECT_TRUE(voice->isPlaying());
  // The muted frame counts too: 11 advances less the first make 10.
  EXPECT_NEAR(source->layer(0).Time, 10.0f / 60.0f, 1e-4f);
  // The call without an index mutes all layers, and this one lifts the mute from layer 0 alone.
  source->Mute(0, false);
  advance();
  EXPECT_FLOAT_EQ(voice->volume, 0.7f);
}

TEST_F(LayeredSource, ShouldIgnoreLayerIndicesOutsideTheStack) {
  AudioCollectionPtr groans = collection({{loopClip}});
  // Valid indices are 0 to 2, so 3 is the first one past the end.
  for (int index : {-1, 3, 99}) {
    EXPECT_FALSE(source->Play(groans, 0, index, true)) << index;
    source->Stop(index);
    source->Mute(index, true);
  }
  for (int i = 0; i < source->layerCount(); ++i) {
    EXPECT_EQ(source->layer(i).Collection, nullptr);
    EXPECT_FALSE(source->layer(i).Muted);
  }
  advance();
  EXPECT_EQ(source->activeLayer(), -1);
  EXPECT_FALSE(voice->isPlaying());
  // Without a sound player the source has no layers, whatever number is asked for, so every index
  // is out of range.
  LayeredAudioSource none(nullptr, 4);
  EXPECT_EQ(none.layerCount(), 0);
  EXPECT_FALSE(none.Play(groans, 0, 0, true));
}

TEST_F(LayeredSource, ShouldEmptyALayerWhoseBankHasNoClipsWithALogLine) {
  source->Play(collection({{loopClip}}), 0, 0, true);
  // This collection has a bank 0 with nothing in it. Layers 1 and 2 both lie above layer 0 and
  // would keep it silent if they stayed filled.
  source->Play(collection({{}}), 0, 1, true);
  source->Play(collection({{loopClip}}), 5, 2, true);  // no bank 5
  advance(2);
  EXPECT_EQ(source->layer(1).Collection, nullptr);
  EXPECT_EQ(source->layer(2).Collection, nullptr);
  EXPECT_TRUE(logged("bank 0 of audio collection \"test\" has no clip to play; layer 1 is emptied"));
  EXPECT_EQ(source->activeLayer(), 0);
  EXPECT_EQ(voice->clip(), loopClip);
}

TEST_F(LayeredSource, ShouldStopThePlayerWhenEveryLayerHasEnded) {
  source->Play(collection({{growl}}), 0, 1, false);
  // Ten advances are well within the clip's 30 frames, so the silence that follows comes from Stop
  // and not from the clip's end.
  advance(10);
  EXPECT_TRUE(voice->isPlaying());
  source->Stop(1);
  advance();
  EXPECT_EQ(source->activeLayer(), -1);
  EXPECT_FALSE(voice->isPlaying());
  EXPECT_EQ(voice->clip(), nullptr);
}

}  // namespace
}  // namespace gs::test
