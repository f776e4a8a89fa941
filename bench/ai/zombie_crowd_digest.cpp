// Runs the zombie arena for a number of frames and prints a digest of what
// happened: every trigger and collision report the zombies and the player
// get (in order), and each frame's poses of every body, the zombies' states
// and the damage dealt. Two builds that print the same digests behave the
// same; used to check that a speed-up changes nothing. The frames' CPU time
// goes to stderr (the recording adds a little to it).
//
//   gs_ai_crowd_digest [zombies=50] [frames=600] [--listeners]
//
// By default every object with a collider or body records the reports it
// gets, so every trigger pair counts. With --listeners only the objects
// whose own components take trigger reports record them: the world then
// keeps no pairs that nobody hears, as in the game, and the frame time is
// the game's.
//
// Depends on: bench/ai/zombie_arena.h.
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/ai/zombie_arena.h"
#include "engine/core/component.h"
#include "engine/core/description.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "game/ai/ai_zombie_state_machine.h"

namespace gs {

namespace {

// FNV-1a over the raw bytes of what is mixed in.
struct Digest {
  std::uint64_t value = 1469598103934665603ull;
  void mix(const void* data, std::size_t size) {
    auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 1099511628211ull;
  }
  template <class T>
  void add(const T& v) { mix(&v, sizeof v); }
};

Digest reports;
std::uint64_t enters = 0, stays = 0, leaves = 0, collisions = 0;

}  // namespace

// Listens on an object and mixes every report it gets into the digest.
class ReportDigest final : public Component {
  GS_COMPONENT(ReportDigest, Component)

 public:
  void triggerEnter(Collider& other) override { note(1, other, enters); }
  void triggerStay(Collider& other) override { note(2, other, stays); }
  void triggerLeave(Collider& other) override { note(3, other, leaves); }
  void collisionEnter(const Collision& c) override {
    if (c.collider) note(4, *c.collider, collisions);
  }

 private:
  void note(int kind, const Collider& other, std::uint64_t& count) {
    reports.add(gameObject().id());
    reports.add(kind);
    reports.add(other.gameObject().id());
    ++count;
  }
};
GS_REGISTER_COMPONENT(ReportDigest)

namespace {

double threadSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void addPose(Digest& d, const Transform& t) {
  d.add(t.position());
  d.add(t.rotation());
}

constexpr std::uint32_t kTriggerHooks = hook::kTriggerEnter | hook::kTriggerStay | hook::kTriggerLeave;

int run(int zombies, int frames, bool listenersOnly) {
  bench::ZombieArena arena(zombies, 0);
  std::vector<Transform*> bodies;
  std::vector<AIZombieStateMachine*> machines;
  arena.world.forEachObject([&](SceneObject& o) {
    bool records = listenersOnly ? (o.componentHooks() & kTriggerHooks) != 0
                                 : o.getComponent<Collider>() || o.getComponent<Rigidbody>();
    if (records) o.addComponent<ReportDigest>();
    if (o.getComponent<Rigidbody>()) bodies.push_back(&o.transform());
    if (auto* z = o.getComponent<AIZombieStateMachine>()) machines.push_back(z);
  });
  Digest poses;
  double frameSeconds = 0;
  for (int f = 1; f <= frames; ++f) {
    double start = threadSeconds();
    arena.frame();
    frameSeconds += threadSeconds() - start;
    for (Transform* t : bodies) addPose(poses, *t);
    for (AIZombieStateMachine* z : machines) poses.add(z->currentStateType());
    poses.add(arena.playerDamageTaken());
    if (f % 60 == 0 || f == frames)
      std::printf("frame %4d  reports %016llx  poses %016llx\n", f, static_cast<unsigned long long>(reports.value),
                  static_cast<unsigned long long>(poses.value));
  }
  std::printf("enter %llu stay %llu leave %llu collision %llu damage %.3f\n", static_cast<unsigned long long>(enters),
              static_cast<unsigned long long>(stays), static_cast<unsigned long long>(leaves),
              static_cast<unsigned long long>(collisions), arena.playerDamageTaken());
  std::fprintf(stderr, "%.3f ms CPU per frame\n", 1e3 * frameSeconds / frames);
  return 0;
}

}  // namespace
}  // namespace gs

int main(int argc, char** argv) {
  int zombies = argc > 1 ? std::atoi(argv[1]) : 50;
  int frames = argc > 2 ? std::atoi(argv[2]) : 600;
  bool listenersOnly = argc > 3 && std::strcmp(argv[3], "--listeners") == 0;
  if (zombies <= 0 || frames <= 0 || argc > 4 || (argc > 3 && !listenersOnly)) {
    std::fprintf(stderr, "usage: gs_ai_crowd_digest [zombies>0] [frames>0] [--listeners]\n");
    return 2;
  }
  return gs::run(zombies, frames, listenersOnly);
}
