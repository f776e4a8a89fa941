// [Audio][AudioCollection] Random draws from banks, the asset files the game
// ships, broken files, scene-data references, and IgnoreAudioListenerPause.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "audio_fixture.h"
#include "engine/core/paths.h"
#include "engine/core/random.h"
#include "engine/core/scene_loader.h"
#include "engine/sound/audio_system.h"
#include "game/audio/ignore_audio_listener_pause.h"

namespace gs::test {
namespace {

// Collections are reached here by every route the game uses: filled in by hand, loaded by name
// from the content folder, parsed from JSON and decoded from a scene field. Failures come back as
// a null collection or a non-empty error text, never as an exception the tests must catch. The
// draw tests use silent clips and a fixed seed, while the shipped files are checked against the
// real mixer. The last test runs inside AudioWorld because it needs frames and playback.
TEST(AudioCollectionDraws, ShouldDrawEveryClipOfABankAndNothingOutsideTheBanks) {
  AudioCollection c;
  AudioClipPtr a = silentClip(0.1f), b = silentClip(0.2f), d = silentClip(0.3f);
  c._audioClipBanks = {ClipBank{{a, b, d}}, ClipBank{}};
  Random::seed(7);
  std::set<const AudioClip*> seen;
  // If the draws are even, a given clip is missed 200 times in a row with a chance of (2/3)^200,
  // so a missing one means the draw cannot reach it.
  for (int i = 0; i < 200; ++i) seen.insert(c.Item(0).get());
  EXPECT_EQ(seen, (std::set<const AudioClip*>{a.get(), b.get(), d.get()}));
  EXPECT_TRUE(c.audioClip());
  EXPECT_EQ(c.Item(1), nullptr) << "an empty bank";
  EXPECT_EQ(c.Item(c.bankCount()), nullptr) << "i equal to bankCount";
  EXPECT_EQ(c.Item(-1), nullptr);
  // A collection with no banks draws null and still has usable defaults, priority 128 and spatial
  // blend 1.
  AudioCollection none;
  EXPECT_EQ(none.audioClip(), nullptr);
  EXPECT_EQ(none.priority(), 128);
  EXPECT_EQ(none.spatialBlend(), 1.0f);
}

TEST(AudioCollectionFiles, ShouldLoadEveryShippedCollectionOntoATrackOfTheGameMixer) {
  Application::setHeadless(true);
  World world{ProjectSettings::project()};
  std::string error;
  AudioMixerPtr mixer = world.system<AudioSystem>().mixer("GameMixer", &error);
  ASSERT_TRUE(mixer) << error;
  int count = 0;
  // Each entry in the folder is taken for a collection, so a stray file of another kind would fail
  // the load below.
  for (const auto& e : std::filesystem::directory_iterator(contentPath("audio/collections"))) {
    std::string name = e.path().stem().string();
    AudioCollectionPtr c = AudioCollection::load(name, &error);
    ASSERT_TRUE(c) << error;
    EXPECT_TRUE(mixer->group(c->audioGroup())) << name << " plays on \"" << c->audioGroup() << "\"";
    for (int b = 0; b < c->bankCount(); ++b) {
      // Item gives null for an empty bank, so this also demands that no shipped bank is empty.
      ASSERT_TRUE(c->Item(b)) << name << " bank " << b;
      // One peak is kept for the whole bank, so the 0.3 is asked of its loudest clip. Samples
      // swing both ways around zero, hence the absolute value.
      float peak = 0;
      for (const auto& clip : c->_audioClipBanks[static_cast<std::size_t>(b)].Clips)
        for (int n = 0; n < clip->samples(); ++n) peak = std::max(peak, std::fabs(clip->data()[n]));
      EXPECT_GT(peak, 0.3f) << name << " bank " << b << " is audible";
    }
    ++count;
  }
  // Without a lower bound, an empty folder would pass the loop without checking anything.
  EXPECT_GE(count, 20);
  AudioCollectionPtr steps = AudioCollection::load("player_footsteps");
  ASSERT_TRUE(steps);
  EXPECT_EQ(steps->audioGroup(), "Player") << "the footsteps' track";
  EXPECT_GE(steps->bankCount(), 2) << "normal and crouched steps";
  EXPECT_EQ(AudioCollection::load("player_footsteps"), steps) << "loaded once, shared";
}

TEST(AudioCollectionFiles, ShouldRejectBrokenCollectionsNamingTheProblem) {
  // Each row pairs a faulty text with a fragment its error must contain. For a bad clip the
  // fragment is the full path with indices, so a content author can find the entry; the fifth row
  // gives a bank as a bare list instead of an object.
  struct Case {
    const char* json;
    const char* says;
  } cases[] = {
      {R"({"_volume": 1.5})", "_volume: expected a number in 0..1"},
      {R"({"_priority": "high"})", "_priority: expected a whole number"},
      {R"({"_audioGroup": 3})", "_audioGroup: expected a track name"},
      {R"({"_audioClipBanks": [{"Clips": ["zombies/nothing"]}]})", "_audioClipBanks[0].Clips[0]"},
      {R"({"_audioClipBanks": [["zombies/groan_1"]]})", "expected {\"Clips\""},
      {R"({"banks": []})", "unknown key \"banks\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(AudioCollection::fromJson("broken", Json::parse(c.json), &error)) << c.json;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_NE(error.find("audio collection \"broken\""), std::string::npos) << error;
  }
  std::string error;
  // A name with path parts would lead out of the collections folder, so it is refused with its own
  // message.
  EXPECT_FALSE(AudioCollection::load("../sounds/zombies", &error));
  EXPECT_NE(error.find("plain name"), std::string::npos) << error;
}

class CollectionReferences : public AudioWorld {};

TEST_F(CollectionReferences, ShouldDecodeCollectionsByNameInSceneDataAndKeepAPlayerThroughThePause) {
  // A minimal context is enough because collections are looked up by name and not among the
  // scene's objects, so resolve can return null.
  struct Context : LoadContext {
    Object* resolve(const std::string&) const override { return nullptr; }
    const std::string& file() const override { return name; }
    std::string name = "test.json";
  } ctx;
  AudioCollectionPtr c;
  EXPECT_EQ(FieldCodec<AudioCollectionPtr>::decode(Json("zombie_screams"), c, ctx), "");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->audioGroup(), "Zombies");
  EXPECT_NE(FieldCodec<AudioCollectionPtr>::decode(Json("no_such_collection"), c, ctx), "");
  EXPECT_NE(FieldCodec<AudioCollectionPtr>::decode(Json(5), c, ctx), "");
  // A JSON null is a valid value meaning no collection: it reports no error and leaves the pointer
  // null.
  EXPECT_EQ(FieldCodec<AudioCollectionPtr>::decode(Json(), c, ctx), "");
  EXPECT_EQ(c, nullptr);

  Json scene = Json::parse(R"({"objects": [{"id": "menu", "name": "Pause Menu", "components": [
      {"type": "SoundPlayer", "id": "menu.music", "clip": "music/menu_theme", "loop": true},
      {"type": "IgnoreAudioListenerPause", "_source": "menu.music"}]}]})");
  ASSERT_EQ(SceneLoader::loadSceneJson(world, scene, "pause.json"), "");
  SoundPlayer* music = world.find("Pause Menu")->getComponent<SoundPlayer>();
  EXPECT_FALSE(music->ignoreListenerPause);
  // The flag is still off after loading and is switched on by the component during the first
  // frame, through the player that _source names by id.
  frames(1);
  EXPECT_TRUE(music->ignoreListenerPause);
  music->play();
  AudioListener::setPaused(true);
  // Thirty frames at 60 a second are 0.5 seconds, the time the music must have advanced although
  // the listener was paused throughout.
  frames(30);
  EXPECT_NEAR(music->time(), 0.5f, 1e-4f) << "it plays on through the pause";
}

}  // namespace
}  // namespace gs::test
