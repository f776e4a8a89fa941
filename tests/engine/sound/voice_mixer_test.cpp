// [Sound][VoiceMixer] Advancing without mixing: voices end, loop, glide and
// retire exactly as when mixed, so a render after any number of silent
// passes gives the very samples an all-mixed run gives.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/sound/voice_mixer.h"

namespace gs::test {
namespace {

std::vector<float> ramp(int frames) {
  std::vector<float> s(static_cast<std::size_t>(frames));
  for (int n = 0; n < frames; ++n) s[static_cast<std::size_t>(n)] = 0.4f * std::sin(0.37f * n) + 0.001f * n;
  return s;
}

VoiceCommand voice(const std::vector<float>& clip, std::uint32_t serial, int rate = 48000, float pitch = 1.0f,
                   bool loop = false, double startFrame = 0) {
  VoiceCommand c;
  c.samples = clip.data();
  c.frameCount = static_cast<int>(clip.size());
  c.sampleRate = rate;
  c.serial = serial;
  c.startFrame = startFrame;
  c.pitch = pitch;
  c.gainLeft = 0.7f;
  c.gainRight = 0.3f;
  c.loop = loop;
  return c;
}

void publish(VoiceMixer& m, const std::vector<VoiceCommand>& voices, float master = 1.0f) {
  VoiceFrame& f = m.backFrame();
  f.voices.fill(VoiceCommand{});
  for (std::size_t i = 0; i < voices.size(); ++i) f.voices[i] = voices[i];
  f.masterGain = master;
  m.publish();
}

// Output frames until a lone voice has stopped sounding, passing one frame
// at a time; -1 if it still sounds after `limit`.
int framesUntilSilent(const VoiceCommand& c, bool mix, int limit = 100000) {
  VoiceMixer m(48000);
  publish(m, {c});
  float out[2];
  for (int n = 1; n <= limit; ++n) {
    if (mix)
      m.render(out, 1);
    else
      m.advance(1);
    if (m.activeVoices() == 0) return n;
  }
  return -1;
}

TEST(VoiceMixer, ShouldEndAOneShotAtTheSameFrameWhetherMixedOrNot) {
  const std::vector<float> clip = ramp(1000);
  struct Case {
    const char* what;
    VoiceCommand command;
    int expectedFrames;
  } cases[] = {
      {"at its own rate", voice(clip, 1), 1000},
      // 1000 / 1.5: frames at cursors 0, 1.5, ... 999 play, the next reaches the end.
      {"pitched up", voice(clip, 1, 48000, 1.5f), 667},
      {"from the middle", voice(clip, 1, 48000, 1.0f, false, 400), 600},
      // A 24 kHz clip steps half a clip frame per output frame.
      {"resampled", voice(clip, 1, 24000), 2000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(framesUntilSilent(c.command, true), c.expectedFrames) << c.what << ", mixed";
    EXPECT_EQ(framesUntilSilent(c.command, false), c.expectedFrames) << c.what << ", advanced";
  }
}

// One pass of the consumer, and what the main thread publishes before it.
struct Pass {
  int frames;
  std::vector<VoiceCommand> publish;  // empty: nothing new this pass
};

// Runs the passes on a mixer that mixes every one and on one that only
// advances through the even ones: the odd ones must sound bit for bit the
// same, and the voice count and finished epoch must agree after every pass.
void expectSameWithAndWithoutMixing(const std::vector<Pass>& passes) {
  VoiceMixer mixed(48000), skipping(48000);
  std::vector<float> a, b;
  for (std::size_t i = 0; i < passes.size(); ++i) {
    const Pass& p = passes[i];
    if (!p.publish.empty()) {
      publish(mixed, p.publish, 0.8f);
      publish(skipping, p.publish, 0.8f);
    }
    a.assign(static_cast<std::size_t>(2 * p.frames), 0.0f);
    b.assign(a.size(), 0.0f);
    mixed.render(a.data(), p.frames);
    if (i % 2 == 0) {
      skipping.advance(p.frames);
    } else {
      skipping.render(b.data(), p.frames);
      EXPECT_EQ(a, b) << "pass " << i;
    }
    EXPECT_EQ(mixed.activeVoices(), skipping.activeVoices()) << "pass " << i;
    EXPECT_EQ(mixed.finishedEpoch(), skipping.finishedEpoch()) << "pass " << i;
  }
}

TEST(VoiceMixer, ShouldCarryOnAfterAdvancingAsIfEveryFrameHadBeenMixed) {
  const std::vector<float> shot = ramp(3000), loop = ramp(37), tiny = ramp(3), music = ramp(20000);
  // Slot 0 a one-shot that ends mid-pass, slot 1 a short loop wrapping many
  // times per pass, slot 2 a loop whose step is longer than the whole clip,
  // slot 3 a resampled voice that glides and is then retired.
  VoiceCommand s0 = voice(shot, 1, 48000, 1.3f);
  VoiceCommand s1 = voice(loop, 2, 44100, 2.3f, true);
  VoiceCommand s2 = voice(tiny, 3, 192000, 4.0f, true);
  VoiceCommand s3 = voice(music, 4, 44100, 0.9f, true, 123.25);
  VoiceCommand quieter = s3;
  quieter.gainLeft = 0.1f;
  quieter.gainRight = 0.9f;
  quieter.pitch = 1.7f;
  VoiceCommand retired{};
  VoiceCommand restarted = voice(shot, 5, 48000, 0.6f, false, 2500);
  std::vector<Pass> passes = {
      {512, {s0, s1, s2, s3}}, {288, {}}, {100, {s0, s1, s2, quieter}}, {77, {}}, {512, {}},
      {1, {}},  {1000, {}},    {256, {s0, s1, retired, quieter}},     {300, {}}, {5, {restarted, s1}},
      {640, {}}, {800, {}},    {512, {}}, {900, {}},
  };
  expectSameWithAndWithoutMixing(passes);
}

TEST(VoiceMixer, ShouldKeepAShortLoopInsideItsClipAtTheLargestStep) {
  // Three frames at 192 kHz played four times too fast: each output frame
  // steps sixteen clip frames, past the whole clip several times.
  const std::vector<float> tiny = {0.5f, -0.5f, 0.25f};
  VoiceMixer m(48000);
  publish(m, {voice(tiny, 1, 192000, 4.0f, true)});
  std::vector<float> out(2 * 512);
  for (int pass = 0; pass < 4; ++pass) m.render(out.data(), 512);
  EXPECT_EQ(m.activeVoices(), 1);
  for (float s : out) EXPECT_LE(std::fabs(s), 0.5f);
}

TEST(VoiceMixer, ShouldPlayANotANumberPitchAtTheClipRate) {
  const std::vector<float> clip = ramp(1000);
  EXPECT_EQ(framesUntilSilent(voice(clip, 1, 48000, std::nanf("")), true), 1000);
  EXPECT_EQ(framesUntilSilent(voice(clip, 1, 48000, 1.0f, false, std::nan("")), false), 1000)
      << "a start that is not a number starts at the top";
}

}  // namespace
}  // namespace gs::test
