// [Audio][AudioManager] The pool and its take-over rule, sound IDs,
// automatic stops, track volumes and fades, layered-source registration.
#include <gtest/gtest.h>

#include <limits>

#include "audio_fixture.h"
#include "engine/core/scene_loader.h"

namespace gs::test {
namespace {

// Drives an audio manager through its calls, steps the world at 60 frames a second and reads the
// outcome from the pool items. A sound's weight is its squared distance from the listener divided
// by its priority, and the larger the value, the sooner the sound gives way. Requests return an
// ID, or 0 when refused. The shared clip lasts 5 s, or 300 frames, so it does not end by itself in
// the tests that use it.
class AudioManagerTest : public AudioWorld {
 protected:
  // Fills the pool with sounds at x = 1, 2, ... 10 m from the listener.
  std::vector<std::uint64_t> fillPool(AudioManager& m, int priority = 128) {
    std::vector<std::uint64_t> ids;
    // Idle items are taken in pool order, so ids[i] belongs to pool()[i]. In a pool of ten the
    // last sound weighs 10^2 / 128 = 0.78 at the default priority and is the first to be replaced.
    for (int i = 0; i < static_cast<int>(m.pool().size()); ++i)
      ids.push_back(m.PlayOneShotSound("Zombies", clip, {float(i + 1), 0, 0}, 1, 1, priority));
    return ids;
  }
  AudioClipPtr clip = silentClip(5.0f);
};

TEST_F(AudioManagerTest, ShouldBuildOneTrackPerMixerGroupAndAnIdlePool) {
  AudioManager& m = makeManager(4);
  std::vector<std::string> tracks;
  for (const auto& [name, info] : m.tracks()) tracks.push_back(info.Name);
  // The order is alphabetical and not that of the mixer's data, where Zombies comes before Player.
  EXPECT_EQ(tracks, (std::vector<std::string>{"Master", "Music", "Player", "Zombies"}));
  EXPECT_EQ(m.GetAudioGroupFromTrackName("Zombies")->path(), "Master/Zombies");
  EXPECT_EQ(m.GetAudioGroupFromTrackName("Weapons"), nullptr);
  ASSERT_EQ(m.pool().size(), 4u);
  for (const auto& item : m.pool()) {
    EXPECT_EQ(item->GameObject->name(), "Pool Item");
    EXPECT_EQ(item->GameObject->transform().parent(), &m.transform());
    EXPECT_FALSE(item->GameObject->activeSelf());
    EXPECT_FALSE(item->Playing);
    // With the largest float, an idle item ranks behind every sound at a finite distance.
    EXPECT_EQ(item->Unimportance, std::numeric_limits<float>::max());
  }
  EXPECT_EQ(AudioManager::instance(), &m);
}

TEST_F(AudioManagerTest, ShouldPlayNothingWithoutAMixerATrackAClipOrVolume) {
  AudioManager& bare = makeManager(10, false);
  EXPECT_TRUE(bare.pool().empty());
  EXPECT_EQ(bare.PlayOneShotSound("Zombies", clip, {}, 1, 1), 0u);
  bare.SetTrackVolume("Zombies", -10, 0);  // ignored, no crash
  // The lowest float is the answer for an unknown track, and without a mixer every name is
  // unknown.
  EXPECT_EQ(bare.GetTrackVolume("Zombies"), std::numeric_limits<float>::lowest());
  // Removed at once so that the next manager is alone in the world; a second one beside it would
  // not become the instance.
  world.destroyNow(&bare.gameObject());

  AudioManager& m = makeManager();
  EXPECT_EQ(m.PlayOneShotSound("Weapons", clip, {}, 1, 1), 0u) << "no such track";
  EXPECT_EQ(m.PlayOneShotSound("Zombies", nullptr, {}, 1, 1), 0u);
  EXPECT_EQ(m.PlayOneShotSound("Zombies", clip, {}, 0.0f, 1), 0u);
  EXPECT_EQ(m.PlayOneShotSound("Zombies", clip, {}, 0.2f, 1), 1u) << "refusals hand out no IDs";
}

TEST_F(AudioManagerTest, ShouldTakeOverTheLeastImportantSoundOnlyWhenTheNewOneMattersMore) {
  AudioManager& m = makeManager();
  std::vector<std::uint64_t> ids = fillPool(m);
  frames(1);
  // Nearer than the farthest (10 m): replaces it.
  std::uint64_t nearer = m.PlayOneShotSound("Zombies", clip, {0, 0, 0.5f}, 1, 1, 128);
  // The squared distances decide: 0.5^2 / 128 = 0.002 against 10^2 / 128 = 0.78. The ten sounds of
  // the full pool used IDs 1 to 10.
  EXPECT_EQ(nearer, 11u);
  EXPECT_FALSE(m.isActiveSound(ids[9]));
  EXPECT_EQ(m.pool()[9]->ID, nearer);
  EXPECT_TRUE(m.pool()[9]->Playing);
  EXPECT_EQ(m.pool()[9]->GameObject->transform().position(), Vec3(0, 0, 0.5f));
  // As unimportant as the least important now playing (9 m): refused.
  EXPECT_EQ(m.PlayOneShotSound("Zombies", clip, {0, 9, 0}, 1, 1, 128), 0u);
  EXPECT_TRUE(m.isActiveSound(ids[8]));
  // Farther away but far more important: 20^2 / 1000 < 9^2 / 128.
  std::uint64_t loud = m.PlayOneShotSound("Zombies", clip, {20, 0, 0}, 1, 1, 1000);
  EXPECT_EQ(loud, 12u);
  EXPECT_FALSE(m.isActiveSound(ids[8]));
  EXPECT_EQ(m.pool()[8]->ID, loud);
}

TEST_F(AudioManagerTest, ShouldReplaceTheLowerIndexWhenPlayingSoundsAreEquallyUnimportant) {
  AudioManager& m = makeManager(3);
  for (int i = 0; i < 3; ++i) m.PlayOneShotSound("Zombies", clip, {0, 5, 0}, 1, 1, 128);
  // The three playing sounds weigh 25 / 128 each and the new one 1 / 128, so it could replace any
  // of them; the tie goes to index 0.
  std::uint64_t id = m.PlayOneShotSound("Zombies", clip, {0, 1, 0}, 1, 1, 128);
  EXPECT_EQ(m.pool()[0]->ID, id);
  EXPECT_EQ(m.pool()[1]->ID, 2u);
  EXPECT_EQ(m.pool()[2]->ID, 3u);
}

TEST_F(AudioManagerTest, ShouldWeighPriorityZeroAndOneLikeOne) {
  AudioManager& m = makeManager(4);
  // At 4 m the squared distance is 16. Priorities below 1 divide as 1, which keeps zero from
  // dividing and a negative value from turning the order round; priority 4 gives 16 / 4 = 4.
  struct Case {
    int priority;
    float unimportance;
  } cases[] = {{-3, 16.0f}, {0, 16.0f}, {1, 16.0f}, {4, 4.0f}};
  for (std::size_t i = 0; i < 4; ++i) {
    m.PlayOneShotSound("Zombies", clip, {0, 0, 4}, 1, 1, cases[i].priority);
    EXPECT_FLOAT_EQ(m.pool()[i]->Unimportance, cases[i].unimportance) << "priority " << cases[i].priority;
  }
}

TEST_F(AudioManagerTest, ShouldHandOutIncreasingIdsThatAreNeverReused) {
  AudioManager& m = makeManager(2);
  EXPECT_EQ(m.PlayOneShotSound("Player", clip, {}, 1, 0), 1u);
  EXPECT_EQ(m.PlayOneShotSound("Player", clip, {}, 1, 0), 2u);
  // Frees pool()[0] while pool()[1] plays on. The next sound reuses the item under a new ID, so a
  // caller that still holds ID 1 cannot stop it by mistake.
  m.StopSound(1);
  EXPECT_EQ(m.PlayOneShotSound("Player", clip, {}, 1, 0), 3u) << "the freed item gets a new ID";
  EXPECT_EQ(m.pool()[0]->ID, 3u);
}

TEST_F(AudioManagerTest, ShouldStartAtTheClipsEndWhenTheStartTimeIsPastItAndStopAfterTheClipLength) {
  AudioManager& m = makeManager(2);
  AudioClipPtr second = silentClip(1.0f);
  // A start time of 5 s in a clip of 1 s is cut down to 1 s.
  std::uint64_t id = m.PlayOneShotSound("Zombies", second, {}, 1, 1, 128, 5.0f);
  const AudioPoolItem& item = *m.pool()[0];
  EXPECT_FLOAT_EQ(item.AudioSource->time(), 1.0f);
  EXPECT_TRUE(item.GameObject->activeSelf());
  // The clip's 1 s is 60 frames, counted from the request and not from the start position;
  // otherwise a sound that starts at its end would be freed at once.
  frames(59);
  EXPECT_TRUE(m.isActiveSound(id)) << "the automatic stop waits the whole clip length";
  frames(1);
  EXPECT_FALSE(m.isActiveSound(id));
  EXPECT_FALSE(item.Playing);
  EXPECT_FALSE(item.GameObject->activeSelf());
  EXPECT_EQ(item.AudioSource->clip(), nullptr);
}

TEST_F(AudioManagerTest, ShouldEndSoundsOnlyWhileTheGameClockRuns) {
  AudioManager& m = makeManager(2);
  std::uint64_t id = m.PlayOneShotSound("Zombies", silentClip(0.5f), {}, 1, 0, 128, 0, true);
  EXPECT_TRUE(m.pool()[0]->AudioSource->ignoreListenerPause);
  world.setTimeScale(0);
  // These 120 frames are 2 s of real time, four times the clip's length, but no game time, so the
  // sound still has its full 30 frames to go afterwards.
  frames(120);
  EXPECT_TRUE(m.isActiveSound(id));
  world.setTimeScale(1);
  frames(30);
  EXPECT_FALSE(m.isActiveSound(id));
}

TEST_F(AudioManagerTest, ShouldIgnoreStopsOfSoundsTakenOverOrEnded) {
  AudioManager& m = makeManager(1);
  std::uint64_t first = m.PlayOneShotSound("Zombies", clip, {0, 0, 9}, 1, 1);
  // The only item passes from the sound 9 m away to the one 1 m away, and with it goes the first
  // sound's claim on that item.
  std::uint64_t second = m.PlayOneShotSound("Zombies", clip, {0, 0, 1}, 1, 1);
  ASSERT_EQ(second, 2u);
  // A stop has to match the ID and not just the item, or the holder of the old ID would silence
  // the new sound.
  m.StopSound(first);
  EXPECT_TRUE(m.isActiveSound(second));
  EXPECT_TRUE(m.pool()[0]->AudioSource->isPlaying());
  m.StopSound(second);
  EXPECT_FALSE(m.pool()[0]->Playing);
  EXPECT_FALSE(m.pool()[0]->GameObject->activeSelf());
  std::uint64_t third = m.PlayOneShotSound("Zombies", silentClip(0.1f), {}, 1, 1);
  // The clip's 0.1 s is 6 frames; the seventh leaves room for rounding.
  frames(7);
  EXPECT_FALSE(m.isActiveSound(third));
  m.StopSound(third);
  // Zero is what a refused request returns, so callers may pass a result on without checking it.
  m.StopSound(0);
  EXPECT_EQ(m.PlayOneShotSound("Zombies", clip, {}, 1, 1), 4u);
  EXPECT_FALSE(m.pool()[0]->AudioSource->clip() == nullptr);
}

TEST_F(AudioManagerTest, ShouldFadeTracksInRealTimeEvenWhilePausedAndCancelOnANewCall) {
  AudioManager& m = makeManager();
  // A fade time of zero sets the volume at once, without a frame in between.
  m.SetTrackVolume("Music", -80, 0);
  EXPECT_EQ(m.GetTrackVolume("Music"), -80.0f);
  world.setTimeScale(0);
  m.SetTrackVolume("Music", 0, 2);
  // One second of the two brings the volume halfway from -80 to 0, as the fade is linear in the
  // value itself. It runs although the time scale is zero.
  frames(60);
  EXPECT_NEAR(m.GetTrackVolume("Music"), -40.0f, 0.01f);
  frames(60);
  EXPECT_NEAR(m.GetTrackVolume("Music"), 0.0f, 1e-4f);
  // A new call cancels the fade still running on the track.
  m.SetTrackVolume("Music", -80, 4);
  // Half a second of four takes the fade from 0 to about -10.
  frames(30);
  m.SetTrackVolume("Music", -6, 0);
  // If the old fade were still running, this second would pull the volume away from -6.
  frames(60);
  EXPECT_EQ(m.GetTrackVolume("Music"), -6.0f);
  m.SetTrackVolume("Drums", -6, 1);  // no such track: ignored
  EXPECT_EQ(m.GetTrackVolume("Drums"), std::numeric_limits<float>::lowest());
}

TEST_F(AudioManagerTest, ShouldPlayADelayedSoundAfterItsWaitInGameTime) {
  AudioManager& m = makeManager(2);
  // The caller runs the routine on itself, here the player's own sound player.
  SoundPlayer& caller = world.create("Player").addComponent<SoundPlayer>();
  // The call hands back a routine, which the caller has to start. The wait of 0.35 s is 21 frames,
  // so frame 20 is too early and frame 22 is past it.
  caller.startRoutine(m.PlayOneShotSoundDelayed("Player", clip, {}, 1, 0, 0.35f, 128));
  frames(20);
  EXPECT_FALSE(m.pool()[0]->Playing);
  frames(2);
  EXPECT_TRUE(m.pool()[0]->Playing);
  EXPECT_EQ(m.pool()[0]->ID, 1u);
}

TEST_F(AudioManagerTest, ShouldRegisterOneLayeredSourcePerPlayerAndAdvanceIt) {
  AudioManager& m = makeManager();
  SoundPlayer& voice = world.create("Zombie").addComponent<SoundPlayer>();
  // Zero layers or no sound player gives null and registers nothing.
  EXPECT_EQ(m.RegisterLayeredAudioSource(&voice, 0), nullptr);
  EXPECT_EQ(m.RegisterLayeredAudioSource(nullptr, 3), nullptr);
  auto layered = m.RegisterLayeredAudioSource(&voice, 3);
  ASSERT_TRUE(layered);
  // The number of layers is settled by the first registration; asking for 5 returns the same
  // source with its 3.
  EXPECT_EQ(m.RegisterLayeredAudioSource(&voice, 5), layered) << "one per sound player";
  auto groans = std::make_shared<AudioCollection>();
  groans->_audioGroup = "Zombies";
  groans->_audioClipBanks.push_back(ClipBank{{silentClip(1.0f)}});
  EXPECT_TRUE(layered->Play(groans, 0, 0, true));
  frames(1);
  EXPECT_TRUE(voice.isPlaying()) << "the manager advances registered sources each frame";
  EXPECT_EQ(voice.output, m.GetAudioGroupFromTrackName("Zombies"));
  m.UnregisterLayeredAudioSource(&voice);
  // The variable layered still holds the old source, so its address cannot be used again and the
  // comparison is sound.
  EXPECT_NE(m.RegisterLayeredAudioSource(&voice, 3), layered);
  auto again = m.RegisterLayeredAudioSource(&voice, 3);
  // A source can also be taken off by its own pointer instead of its player's.
  m.UnregisterLayeredAudioSource(again.get());
  EXPECT_NE(m.RegisterLayeredAudioSource(&voice, 3), again);
}

TEST_F(AudioManagerTest, ShouldWeighSoundsFromTheListenerOfTheScene) {
  Json scene = Json::parse(R"({"objects": [
      {"name": "Ears", "position": [0, 0, 30], "components": [{"type": "AudioListener"}]},
      {"name": "Audio Manager", "components": [{"type": "AudioManager", "_mixer": "GameMixer", "_maxSounds": 2}]}]})");
  // The fixture's listener stands at the origin. Weighed from there, the sound at z = 26 would
  // come to 26^2 / 4 = 169 instead of 4.
  world.destroyNow(&ears->gameObject());
  ASSERT_EQ(SceneLoader::loadSceneJson(world, scene, "level.json"), "");
  AudioManager* m = AudioManager::instance();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->pool().size(), 2u);
  // The fixture's small mixer has no track called Scene, so finding it shows that the mixer named
  // in the scene data was loaded.
  EXPECT_TRUE(m->tracks().count("Scene"));
  m->PlayOneShotSound("Zombies", clip, {0, 0, 26}, 1, 1, 4);
  EXPECT_FLOAT_EQ(m->pool()[0]->Unimportance, 4.0f) << "4 m from the listener at z = 30, priority 4";
}

TEST_F(AudioManagerTest, ShouldKeepTheFirstManagerAsTheInstance) {
  AudioManager& first = makeManager(1);
  AudioManager& second = makeManager(1);
  EXPECT_EQ(AudioManager::instance(), &first);
  EXPECT_TRUE(logged("second audio manager"));
  // The second manager still builds its own pool and can step in later.
  EXPECT_EQ(second.pool().size(), 1u);
  world.destroyNow(&first.gameObject());
  EXPECT_EQ(AudioManager::instance(), &second) << "found again once the first is gone";
}

}  // namespace
}  // namespace gs::test
