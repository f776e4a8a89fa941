// [Sound][Synth] Recipes: checked on load with the place named, rendered
// deterministically, with the character their recipe asks for.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/sound/synth/recipe.h"
#include "engine/sound/synth/sound_library.h"
#include "engine/sound/synth/synthesizer.h"
#include "engine/core/paths.h"

namespace gs::test {
namespace {

// Sign changes per second: a crude but robust pitch / brightness measure.
float crossingsPerSecond(const AudioClip& clip) {
  int crossings = 0;
  // A sine changes sign twice per cycle, so 440 Hz gives about 880 a second. Zero counts as
  // positive, so a run of silence adds no crossings.
  for (int n = 1; n < clip.samples(); ++n) crossings += (clip.data()[n - 1] < 0) != (clip.data()[n] < 0);
  return crossings / clip.length();
}

// Largest absolute sample, so a negative swing counts as much as a positive one; an empty clip
// gives 0.
float peak(const AudioClip& clip) {
  float m = 0;
  for (int n = 0; n < clip.samples(); ++n) m = std::max(m, std::fabs(clip.data()[n]));
  return m;
}

float rms(const float* s, int count) {
  double sum = 0;
  // The sum is kept in double so that many small squares are not lost to rounding. With a count of
  // 0 the divisor becomes 1 and the result is 0.
  for (int n = 0; n < count; ++n) sum += s[n] * s[n];
  return static_cast<float>(std::sqrt(sum / std::max(count, 1)));
}

TEST(Synth, ShouldRejectBrokenRecipesNamingThePlace) {
  struct Case {
    const char* json;
    const char* says;
  } cases[] = {
      {R"({"layers": [{"source": {"type": "noise"}}]})", "needs a \"length\""},
      {R"({"length": 100, "layers": [{"source": {"type": "noise"}}]})", "length: 100 is outside"},
      {R"({"length": 1, "layers": []})", "non-empty list of \"layers\""},
      {R"({"length": 1, "layers": [{"source": {"type": "noise"}, "gian": 1}]})", "layers[0]: unknown key \"gian\""},
      {R"({"length": 1, "layers": [{"source": {"type": "whistle"}}]})", "layers[0].source.type"},
      {R"({"length": 1, "layers": [{"source": {"type": "tone", "pitch": [[0.5, 100], [0.2, 50]]}}]})",
       "times must not go back"},
      {R"({"length": 1, "layers": [{"source": {"type": "voice", "pitch": 100, "vowel": "y"}}]})", "expected a vowel"},
      {R"({"length": 1, "layers": [{"source": {"type": "noise"}, "filters": [{"type": "lowpass"}]}]})",
       "filters[0]: a filter needs a \"cutoff\""},
  };
  for (const Case& c : cases) {
    synth::Recipe r;
    std::string err = synth::parseRecipe("thing", Json::parse(c.json), r);
    EXPECT_NE(err.find(c.says), std::string::npos) << c.json << "\n -> " << err;
    // Besides the faulty key, each message must carry the sound name that was passed to
    // parseRecipe.
    EXPECT_NE(err.find("sound \"thing\""), std::string::npos) << err;
  }
}

TEST(Synth, ShouldRenderTheSameSamplesEachTimeAndDistinctVariants) {
  // The one recipe "knock" appears as three numbered clips, one for each variant, and the
  // comparison also fixes the order of the names.
  std::vector<std::string> names = SoundLibrary::clipNames("test");
  EXPECT_EQ(names, (std::vector<std::string>{"test/beep", "test/drone", "test/hiss", "test/knock_1", "test/knock_2",
                                             "test/knock_3", "test/rumble"}));
  AudioClipPtr a = SoundLibrary::clip("test/knock_1");
  ASSERT_TRUE(a);
  // Compares pointers, not samples: the second request must return the same clip object.
  EXPECT_EQ(SoundLibrary::clip("test/knock_1"), a) << "made once, then shared";
  synth::Recipe r;
  Json file = Json::parse(*readFile(contentPath("audio/sounds/test.json")));
  // Parses and renders the recipe apart from the library's stored clip, so equal samples show that
  // rendering is repeatable. Variants count from 0 and clip names from 1, so variant 0 is knock_1.
  // The floats must match exactly.
  ASSERT_EQ(synth::parseRecipe("knock", file["sounds"]["knock"], r), "");
  EXPECT_EQ(synth::render(r, 0), std::vector<float>(a->data(), a->data() + a->samples()));
  AudioClipPtr b = SoundLibrary::clip("test/knock_2");
  ASSERT_TRUE(b);
  // With equal lengths established first, the inequality below can only come from the sample
  // values.
  ASSERT_EQ(a->samples(), b->samples());
  EXPECT_NE(std::vector<float>(a->data(), a->data() + a->samples()),
            std::vector<float>(b->data(), b->data() + b->samples()));
  EXPECT_NEAR(a->length(), 0.6f, 1e-4f);
  EXPECT_NEAR(peak(*a), 0.9f, 1e-4f) << "every sound is brought to its peak";
}

TEST(Synth, ShouldGiveEachRecipeTheCharacterItAsksFor) {
  AudioClipPtr beep = SoundLibrary::clip("test/beep");
  AudioClipPtr rumble = SoundLibrary::clip("test/rumble");
  AudioClipPtr hiss = SoundLibrary::clip("test/hiss");
  ASSERT_TRUE(beep && rumble && hiss);
  EXPECT_NEAR(crossingsPerSecond(*beep), 880.0f, 20.0f) << "a 440 Hz tone";
  EXPECT_LT(crossingsPerSecond(*rumble), 700.0f) << "low-passed noise stays low";
  EXPECT_GT(crossingsPerSecond(*hiss), 9000.0f) << "high-passed noise is bright";
  // The knock decays: its last third is far quieter than its first tenth.
  AudioClipPtr knock = SoundLibrary::clip("test/knock_3");
  // Integer division keeps both ranges inside the clip, since 2 * n / 3 plus n / 3 never exceeds
  // n. The factor 0.05 asks for a drop of about 26 dB.
  int n = knock->samples();
  EXPECT_LT(rms(knock->data() + 2 * n / 3, n / 3), 0.05f * rms(knock->data(), n / 10));
}

TEST(Synth, ShouldMakeLoopsSeamless) {
  AudioClipPtr drone = SoundLibrary::clip("test/drone");
  ASSERT_TRUE(drone);
  const float* s = drone->data();
  int n = drone->samples();
  double step = 0;
  // Averages the absolute change between neighbouring samples, of which there are n - 1. The jump
  // from the last sample back to the first is what a loop plays at its seam, and it is measured
  // against this average. The factor of 4 leaves room because single steps in an ordinary waveform
  // can be larger than the mean.
  for (int i = 1; i < n; ++i) step += std::fabs(s[i] - s[i - 1]);
  step /= n - 1;
  EXPECT_LT(std::fabs(s[0] - s[n - 1]), 4 * step) << "the wrap is no bigger than an ordinary sample step";
  // The reverb tail is there at the start, as it is at the end.
  EXPECT_GT(rms(s, n / 20), 0.5f * rms(s + n - n / 20, n / 20));
}

}  // namespace
}  // namespace gs::test
