// [Sound][Mixer] Mixer assets: the group tree, exposed decibel parameters,
// silence at a slider value of 0, and rejected mixer files.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/sound/audio_mixer.h"
#include "sound_fixture.h"

namespace gs::test {
namespace {

// Parses small mixer files from JSON text and checks group lookup, gain along the parent chain,
// decibel conversion and load errors. The tests that share this tree each parse it again, so a
// parameter set in one does not carry over to another. Music and Zombies state a volume here, and
// no group names a parameter of its own, so parameters go by group name.
constexpr const char* kGameLike = R"({"groups": {"name": "Master", "children": [
    {"name": "Music", "volume": -6},
    {"name": "Scene", "children": [{"name": "Player"}, {"name": "Zombies", "volume": -3}]}]}})";

TEST(Mixer, ShouldFindEveryGroupWithTheEmptyPatternAndPathMatchesOtherwise) {
  AudioMixerPtr m = mixerFrom(kGameLike);
  ASSERT_TRUE(m);
  std::vector<std::string> all;
  // The vectors are compared whole, so order counts too: parents come before their children and
  // siblings keep their order in the file.
  for (const auto& g : m->findMatchingGroups("")) all.push_back(g->name());
  EXPECT_EQ(all, (std::vector<std::string>{"Master", "Music", "Scene", "Player", "Zombies"}));
  std::vector<std::string> scene;
  // Player and Zombies match through their paths, as "Master/Scene/Player" contains "Scene" though
  // the name "Player" does not.
  for (const auto& g : m->findMatchingGroups("Scene")) scene.push_back(g->path());
  EXPECT_EQ(scene, (std::vector<std::string>{"Master/Scene", "Master/Scene/Player", "Master/Scene/Zombies"}));
  EXPECT_TRUE(m->findMatchingGroups("Nothing").empty());
  EXPECT_EQ(m->group("Zombies")->parent()->name(), "Scene");
  EXPECT_EQ(&m->group("Music")->audioMixer(), m.get());
}

TEST(Mixer, ShouldExposeEachGroupVolumeUnderTheGroupNameAndMultiplyDownTheTree) {
  AudioMixerPtr m = mixerFrom(kGameLike);
  float db = 0;
  ASSERT_TRUE(m->getFloat("Zombies", db));
  EXPECT_FLOAT_EQ(db, -3.0f);
  // Setting a parent changes the gain of the groups below it, while each group's own parameter
  // holds only its own part of the chain.
  EXPECT_TRUE(m->setFloat("Scene", -6.0f));
  EXPECT_TRUE(m->setFloat("Master", -6.0f));
  // -3 -6 -6 = -15 dB along the chain.
  EXPECT_NEAR(m->group("Zombies")->gain(), std::pow(10.0f, -15.0f / 20.0f), 1e-5f);
  // Music lies outside Scene, so only its own -6 and Master's -6 count: -12 dB, a gain of about
  // 0.251.
  EXPECT_NEAR(m->group("Music")->gain(), std::pow(10.0f, -12.0f / 20.0f), 1e-5f);
  EXPECT_FALSE(m->setFloat("Volume", 0.0f)) << "unknown parameters are refused";
  EXPECT_FALSE(m->getFloat("Volume", db));
}

TEST(Mixer, ShouldMapSliderValuesToDecibelsWithSilenceAtZero) {
  struct Case {
    // Positive values follow 20 * log10(linear), so 0.5 gives -6.0206. By that formula 1e-6 would
    // be -120 and meets the floor of -80 instead, as do zero and negative values, which have no
    // usable logarithm.
    float linear, decibels;
  } cases[] = {{1.0f, 0.0f}, {0.5f, -6.0206f}, {0.1f, -20.0f}, {0.0f, -80.0f}, {-0.3f, -80.0f}, {1e-6f, -80.0f}};
  for (const Case& c : cases) EXPECT_NEAR(linearToDecibels(c.linear), c.decibels, 1e-3f) << c.linear;
  EXPECT_EQ(linearToDecibels(std::numeric_limits<float>::quiet_NaN()), kSilenceDecibels);
  // The plain formula would give 10^(-80 / 20) = 0.0001 here, hence the exact comparison.
  EXPECT_EQ(decibelsToLinear(-80.0f), 0.0f) << "the floor is exact silence, not a small gain";
  EXPECT_NEAR(decibelsToLinear(-6.0206f), 0.5f, 1e-4f);
}

TEST(Mixer, ShouldClampMinusInfinityToSilenceAndRefuseNaN) {
  AudioMixerPtr m = mixerFrom(kGameLike);
  // What 20 * log10(0) gives a settings slider at 0.
  EXPECT_TRUE(m->setFloat("Music", 20.0f * std::log10(0.0f)));
  // The set above succeeds although the value is out of range: it is clamped, and reading it back
  // gives the clamped value, not the infinity.
  float db = 0;
  m->getFloat("Music", db);
  EXPECT_EQ(db, -80.0f);
  EXPECT_EQ(m->group("Music")->gain(), 0.0f);
  EXPECT_FALSE(std::isnan(m->group("Music")->gain()));
  EXPECT_TRUE(m->setFloat("Music", 1e9f));
  m->getFloat("Music", db);
  EXPECT_EQ(db, kMaxDecibels);
  EXPECT_FALSE(m->setFloat("Music", std::numeric_limits<float>::quiet_NaN()));
  m->getFloat("Music", db);
  EXPECT_EQ(db, kMaxDecibels) << "NaN leaves the parameter as it was";
}

TEST(Mixer, ShouldRejectBrokenMixerFilesWithAMessageNamingThePlace) {
  // Each message need only contain the text in says, so the wording around it may change without
  // breaking the test.
  struct Case {
    const char* json;
    const char* says;
  } cases[] = {
      {R"({"groups": {"name": "Master", "volume": -120}})", "outside -80..20"},
      {R"({"groups": {"name": "Master", "colour": 1}})", "unknown key \"colour\""},
      {R"({"groups": {"name": "Master", "children": [{"name": "A"}, {"name": "A"}]}})", "two groups expose"},
      {R"({"groups": {"name": "Master", "children": [{"volume": 0}]}})", "non-empty \"name\""},
      {R"({"group": {}})", "expected {\"groups\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(AudioMixer::fromJson("Bad", Json::parse(c.json), &error)) << c.json;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  // Groups of the same name can coexist when they expose different parameters.
  std::string error;
  EXPECT_TRUE(AudioMixer::fromJson(
      "Ok", Json::parse(R"({"groups": {"name": "M", "children": [{"name": "A"}, {"name": "A", "parameter": "A2"}]}})"),
      &error))
      << error;
}

}  // namespace
}  // namespace gs::test
