// Mixing 32 voices for 10 s of 48 kHz stereo audio: CPU time as a fraction
// of the real time mixed (goal: under 1 %). Two views: the real-time mixer
// alone (what the audio thread pays), and the whole audio pass of 600
// frames through the world (weighing, voice limit, hand-off and mixing on
// the null device).
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/world.h"
#include "engine/sound/audio_listener.h"
#include "engine/sound/audio_system.h"
#include "engine/sound/sound_player.h"

namespace gs {
namespace {

constexpr int kVoices = 32;
constexpr double kAudioSeconds = 10.0;

double cpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

std::vector<AudioClipPtr> clips() {
  std::vector<AudioClipPtr> out;
  for (int v = 0; v < kVoices; ++v) {
    // Clip rates that differ from the output's make the mixer resample, as it does in the game.
    int rate = v % 3 == 0 ? 44100 : 48000;
    std::vector<float> s(static_cast<std::size_t>(rate * (0.7 + 0.05 * v)));
    for (std::size_t n = 0; n < s.size(); ++n) s[n] = 0.3f * std::sin(0.01f * (v + 1) * n);
    out.push_back(std::make_shared<const AudioClip>("bench", rate, std::move(s)));
  }
  return out;
}

void BM_MixThirtyTwoVoices(benchmark::State& state) {
  auto c = clips();
  VoiceMixer mixer(48000);
  VoiceFrame& frame = mixer.backFrame();
  for (int v = 0; v < kVoices; ++v) {
    VoiceCommand& cmd = frame.voices[static_cast<std::size_t>(v)];
    cmd = {c[v]->data(), c[v]->samples(), c[v]->frequency(), static_cast<std::uint32_t>(v + 1), 0.0,
           1.0f + 0.01f * v, 0.4f, 0.6f, true};
  }
  mixer.publish();
  std::vector<float> buffer(2 * 512);
  const int blocks = static_cast<int>(kAudioSeconds * 48000 / 512);
  double cpu = 0;
  for (auto _ : state) {
    double start = cpuSeconds();
    for (int b = 0; b < blocks; ++b) mixer.render(buffer.data(), 512);
    cpu += cpuSeconds() - start;
    benchmark::DoNotOptimize(buffer.data());
  }
  state.counters["realtime_percent"] = 100.0 * cpu / (kAudioSeconds * static_cast<double>(state.iterations()));
  state.counters["voices_mixed"] = mixer.activeVoices();
}
BENCHMARK(BM_MixThirtyTwoVoices)->Unit(benchmark::kMillisecond);

void BM_AudioPassThirtyTwoPositionalVoices(benchmark::State& state) {
  Application::setHeadless(true);
  auto c = clips();
  World world;
  world.create("Camera").addComponent<AudioListener>();
  for (int v = 0; v < kVoices; ++v) {
    SoundPlayer& p = world.create("voice").addComponent<SoundPlayer>();
    p.transform().setPosition({std::sin(v * 0.7f) * 10, 0, std::cos(v * 0.7f) * 10});
    p.setClip(c[static_cast<std::size_t>(v)]);
    p.loop = true;
    p.spatialBlend = 1;
    p.play();
  }
  const int frames = static_cast<int>(kAudioSeconds * 60);
  double cpu = 0;
  for (auto _ : state) {
    double start = cpuSeconds();
    for (int f = 0; f < frames; ++f) world.step(1.0f / 60.0f);
    cpu += cpuSeconds() - start;
  }
  state.counters["realtime_percent"] = 100.0 * cpu / (kAudioSeconds * static_cast<double>(state.iterations()));
  state.counters["voices_mixed"] = world.system<AudioSystem>().mixedVoiceCount();
}
BENCHMARK(BM_AudioPassThirtyTwoPositionalVoices)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gs

BENCHMARK_MAIN();
