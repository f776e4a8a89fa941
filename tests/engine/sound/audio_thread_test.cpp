// [Sound][AudioThread] The hand-off to a real audio thread: voices keep
// playing while the main thread swaps and drops clips every frame, the
// audio thread never reads a released clip (AddressSanitizer would stop
// the test) and never allocates.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

#include "sound_fixture.h"

// GCC inlines the replaced delete below into code that called the replaced
// new, sees malloc's free, and warns of a mismatch that is not there: both
// sides of every pair are the ones defined here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
thread_local bool t_inRender = false;
std::atomic<long> g_renderAllocations{0};
}  // namespace

// Counts allocations made while the audio thread renders. Every plain form
// is replaced so that allocation and release always match.
namespace {
void* counted(std::size_t size) noexcept {
  if (t_inRender) g_renderAllocations.fetch_add(1);
  return std::malloc(size ? size : 1);
}
}  // namespace
void* operator new(std::size_t size) {
  if (void* p = counted(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = counted(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace gs::test {
namespace {

class ThreadedOutput final : public AudioOutput {
 public:
  ~ThreadedOutput() override {
    quit_ = true;
    if (thread_.joinable()) thread_.join();
  }
  std::string name() const override { return "test thread"; }
  int sampleRate() const override { return 48000; }
  void start(VoiceMixer& mixer) override {
    thread_ = std::thread([this, &mixer] {
      std::vector<float> buffer(2 * 256);
      while (!quit_) {
        t_inRender = true;
        mixer.render(buffer.data(), 256);
        t_inRender = false;
        float peak = 0;
        for (float s : buffer) peak = std::max(peak, std::fabs(s));
        if (peak > 0.05f) heard_ = heard_ + 1;
        renders_ = renders_ + 1;
        std::this_thread::yield();
      }
    });
  }
  std::atomic<long> renders_{0}, heard_{0};

 private:
  std::atomic<bool> quit_{false};
  std::thread thread_;
};

class AudioThread : public SoundWorld {};

TEST_F(AudioThread, ShouldMixWhileClipsAreSwappedAndReleasedEveryFrame) {
  auto output = std::make_unique<ThreadedOutput>();
  ThreadedOutput& out = *output;
  audio().replaceOutput(std::move(output));
  std::vector<SoundPlayer*> players;
  for (int i = 0; i < 8; ++i) players.push_back(&player("p" + std::to_string(i), nullptr, {float(i), 0, 2}));
  for (int f = 0; f < 400; ++f) {
    // A fresh clip each frame: the last holder of the previous one drops it.
    SoundPlayer& p = *players[static_cast<std::size_t>(f % 8)];
    p.setClip(toneClip(200.0f + f, 0.05f + 0.01f * (f % 5)));
    p.spatialBlend = (f % 3) * 0.5f;
    p.play();
    world.step(kFrame);
    if (f % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  while (out.renders_ < 200) std::this_thread::yield();
  EXPECT_GT(out.heard_, 0) << "the audio thread mixed the voices it was handed";
  EXPECT_EQ(g_renderAllocations.load(), 0) << "rendering must not allocate";
}

}  // namespace
}  // namespace gs::test
