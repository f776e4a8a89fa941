// [Sound][SoundPlayer] Play position and playing flag: real-time clock,
// end and loop, pause and listener pause, seeking, and scene data.
#include <gtest/gtest.h>

#include "engine/core/description.h"
#include "engine/core/scene_loader.h"
#include "engine/sound/audio_listener.h"
#include "sound_fixture.h"

namespace gs::test {
namespace {

// Steps a headless world in frames of 1/60 s and checks each player's position and playing flag
// against the time stepped, so no test waits for real playback. A player's position moves during a
// world step, which is why the tests call play() or seek first and then run a counted number of
// frames. The last two tests build players from scene data instead and check the error text that
// loading returns.
class SoundPlayers : public SoundWorld {};

TEST_F(SoundPlayers, ShouldAdvanceInRealTimeAndEndAfterTheClipEvenWhenTheGameIsPaused) {
  SoundPlayer& p = player("p", toneClip(440, 0.5f));
  // With the time scale at 0 the game's own time stands still, so a position that still moves must
  // come from the unscaled frame time.
  world.setTimeScale(0);
  p.play();
  frames(1);  // heard from the end of the frame it started in
  EXPECT_TRUE(p.isPlaying());
  EXPECT_NEAR(p.time(), 1.0f / 60.0f, 1e-6f);
  // 29 frames in total, 0.483 s of a 0.5 s clip: the last frame before the end.
  frames(28);
  EXPECT_TRUE(p.isPlaying());
  EXPECT_NEAR(p.time(), 29.0f / 60.0f, 1e-4f);
  // The 30th frame reaches 0.5 s, which clears the playing flag and puts the position back to 0.
  frames(1);
  EXPECT_FALSE(p.isPlaying()) << "a one-shot ends when its clip has played through";
  EXPECT_EQ(p.time(), 0.0f);
}

TEST_F(SoundPlayers, ShouldWrapALoopAndHoldWhilePaused) {
  SoundPlayer& p = player("p", toneClip(440, 0.5f));
  p.loop = true;
  p.play();
  // 0.75 s is one full pass of the 0.5 s clip and 0.25 s of the next.
  frames(45);  // 0.75 s
  EXPECT_TRUE(p.isPlaying());
  EXPECT_NEAR(p.time(), 0.25f, 1e-4f);
  p.pause();
  frames(30);
  EXPECT_FALSE(p.isPlaying());
  EXPECT_TRUE(p.isPaused());
  EXPECT_NEAR(p.time(), 0.25f, 1e-4f);
  p.unPause();
  // Six frames add 0.1 s to the 0.25 s at which the player was paused.
  frames(6);
  EXPECT_NEAR(p.time(), 0.35f, 1e-4f);
}

TEST_F(SoundPlayers, ShouldHoldOnListenerPauseUnlessTheyIgnoreIt) {
  SoundPlayer& held = player("held", toneClip(440, 2.0f));
  SoundPlayer& free = player("free", toneClip(440, 2.0f));
  free.ignoreListenerPause = true;
  held.play();
  free.play();
  frames(6);
  AudioListener::setPaused(true);
  // Only the free player moves in these frames: it reaches 36 frames, 0.6 s, while the held one
  // stays at its first 6, 0.1 s.
  frames(30);
  EXPECT_TRUE(held.isPlaying()) << "a listener pause does not stop players";
  EXPECT_NEAR(held.time(), 0.1f, 1e-4f);
  EXPECT_NEAR(free.time(), 0.6f, 1e-4f);
  AudioListener::setPaused(false);
  frames(6);
  EXPECT_NEAR(held.time(), 0.2f, 1e-4f);
}

TEST_F(SoundPlayers, ShouldStartWhereSeekedOtherwiseRestartFromTheTop) {
  SoundPlayer& p = player("p", toneClip(440, 1.0f));
  // A seek before play() sets the starting point: 0.4 s and six frames of 0.1 s make 0.5 s.
  p.setTime(0.4f);
  p.play();
  frames(6);
  EXPECT_NEAR(p.time(), 0.5f, 1e-4f);
  p.play();  // again, while playing: a gunshot re-triggered restarts
  EXPECT_EQ(p.time(), 0.0f);
  frames(4);
  // Unlike the play() above, the next one follows a seek, so it keeps the sought position even
  // though the player is already running.
  p.setTime(0.8f);
  p.play();
  EXPECT_FLOAT_EQ(p.time(), 0.8f);
  p.setTime(5.0f);
  EXPECT_FLOAT_EQ(p.time(), 1.0f) << "positions are clamped to the clip";
}

TEST_F(SoundPlayers, ShouldStopWhenDisabledOrGivenAnotherClip) {
  SoundPlayer& p = player("p", toneClip(440, 1.0f));
  // Keeps the very same clip object; a second tone with equal samples would be a different clip
  // and stop the player.
  AudioClipPtr same = p.clip();
  p.play();
  frames(3);
  p.setClip(same);
  EXPECT_TRUE(p.isPlaying()) << "the same clip again changes nothing";
  p.setClip(toneClip(220, 1.0f));
  EXPECT_FALSE(p.isPlaying());
  p.play();
  p.gameObject().setActive(false);
  EXPECT_FALSE(p.isPlaying());
  p.gameObject().setActive(true);
  // Stepping frames after reactivation shows that the sound does not resume by itself later
  // either; it takes a new play().
  frames(2);
  EXPECT_FALSE(p.isPlaying());
  p.play();
  p.setClip(nullptr);
  p.play();
  EXPECT_FALSE(p.isPlaying()) << "nothing to play without a clip";
}

TEST_F(SoundPlayers, ShouldLoadFromSceneDataAndPlayThroughNamedOperations) {
  Json scene = Json::parse(R"({"objects": [
      {"id": "ears", "name": "Camera", "components": [{"type": "AudioListener"}]},
      {"id": "radio", "name": "Radio", "position": [0, 0, 4], "components": [
        {"type": "SoundPlayer", "id": "radio.sound", "clip": "test/beep", "volume": 0.5, "spatialBlend": 1,
         "loop": true, "priority": 200, "output": "TestMixer/Music"}]}]})");
  // Loading returns its error as text, and an empty string means success.
  ASSERT_EQ(SceneLoader::loadSceneJson(world, scene, "radio.json"), "");
  SoundPlayer* p = world.find("Radio")->getComponent<SoundPlayer>();
  ASSERT_TRUE(p);
  ASSERT_TRUE(p->clip());
  EXPECT_EQ(p->clip()->name(), "test/beep");
  EXPECT_NEAR(p->clip()->length(), 0.25f, 1e-4f);
  // The scene names the mixer and then the group, "TestMixer/Music", whereas path() starts at the
  // mixer's root group.
  EXPECT_EQ(p->output->path(), "Master/Music");
  EXPECT_EQ(p->priority, 200);
  // Operations are called by their name as a string; an empty result means the call was accepted.
  EXPECT_EQ(callOperation(*p, "Play"), "");
  EXPECT_TRUE(p->isPlaying());
  EXPECT_EQ(callOperation(*p, "Stop"), "");
  EXPECT_FALSE(p->isPlaying());
}

TEST_F(SoundPlayers, ShouldRefuseSceneDataNamingMissingSoundsOrGroups) {
  struct Case {
    const char* component;
    const char* says;
  } cases[] = {
      {R"({"type": "SoundPlayer", "clip": "test/nothing"})", "has no sound \"nothing\""},
      {R"({"type": "SoundPlayer", "clip": "nofamily/beep"})", "no sound file"},
      {R"({"type": "SoundPlayer", "clip": "beep"})", "family/sound"},
      {R"({"type": "SoundPlayer", "output": "TestMixer/Voices"})", "no group \"Voices\""},
      {R"({"type": "SoundPlayer", "output": "NoMixer/Music"})", "no mixer file"},
  };
  // The cases share one world, so an object left by one failed load would show up in the lookup
  // below.
  for (const Case& c : cases) {
    Json scene = Json::parse(std::string(R"({"objects": [{"name": "X", "components": [)") + c.component + "]}]}");
    std::string err = SceneLoader::loadSceneJson(world, scene, "bad.json");
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_EQ(world.find("X"), nullptr) << "a failed load leaves nothing behind";
  }
}

}  // namespace
}  // namespace gs::test
