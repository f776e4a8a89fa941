// The animation tests' world, mannequin and journal behaviour.
#include "anim_fixture.h"

#include <cstdio>

#include "engine/core/description.h"

namespace gs::test {

// Supports animation tests with a journal of state callbacks and builders for controllers, a
// mannequin and clips. Each callback adds a line to one shared journal, which a test takes and
// empties to check the order of calls. Registration makes the behaviour known to the engine's
// description system.
GS_REGISTER_STATE_BEHAVIOUR(JournalBehaviour)

std::vector<std::string>& animJournal() {
  static std::vector<std::string> j;
  return j;
}

std::vector<std::string> takeJournal() {
  // auto drops the reference, so this is a copy that survives the clear below.
  auto j = animJournal();
  animJournal().clear();
  return j;
}

void JournalBehaviour::describe(DescribeBehaviour<JournalBehaviour>& d) {
  d.field("label", &JournalBehaviour::label).field("count", &JournalBehaviour::count).field("withTime", &JournalBehaviour::withTime);
}

void JournalBehaviour::note(const char* what, const AnimatorStateInfo& info, int layer) {
  std::string line = std::string(what) + " " + label;
  // Layer 0 is left out: label "run" on layer 1 at time 0.25 gives "enter run@1 0.250" with
  // withTime, and on layer 0 "enter run 0.250".
  if (layer != 0) line += "@" + std::to_string(layer);
  if (withTime) {
    char buf[32];
    std::snprintf(buf, sizeof buf, " %.3f", info.normalizedTime);
    line += buf;
  }
  animJournal().push_back(line);
}

void JournalBehaviour::OnStateEnter(Animator&, const AnimatorStateInfo& info, int layer) { note("enter", info, layer); }
void JournalBehaviour::OnStateUpdate(Animator&, const AnimatorStateInfo& info, int layer) { note("update", info, layer); }
void JournalBehaviour::OnStateExit(Animator&, const AnimatorStateInfo& info, int layer) { note("exit", info, layer); }

ControllerRef controllerFrom(const std::string& json, std::string* error) {
  std::string err;
  // Parsing with exceptions off returns a discarded value for bad text, which is checked next.
  Json j = Json::parse(json, nullptr, false);
  if (j.is_discarded()) {
    ADD_FAILURE() << "test controller is not JSON";
    return nullptr;
  }
  auto c = AnimatorController::fromJson(j, "test", "test.json", &err);
  // A caller that passes error gets the reader's message and judges it itself; otherwise a missing
  // controller fails the test here.
  if (error) *error = err;
  else if (!c) ADD_FAILURE() << err;
  return c;
}

// Fills the fixture's body and animator, so it must run before findBone, which dereferences
// animator.
Animator& AnimTest::make(const std::string& controllerJson) {
  body = &world.create("Body");
  buildSkeleton(world, body->transform(), SkeletonSpec::mannequin());
  animator = &body->addComponent<Animator>();
  animator->setController(controllerFrom(controllerJson));
  return *animator;
}

std::string yawClip(float length, float degrees, bool loop) {
  char buf[256];
  // The length is written twice so that the last key falls on the clip's end: length 2 and 90
  // degrees give keys at 0 and 2 seconds, turning from 0 to 90.
  std::snprintf(buf, sizeof buf,
                R"({"length": %g, "loop": %s, "bones": {"Hips": {"rotation": [[0, [0, 0, 0]], [%g, [0, %g, 0]]]}}})",
                length, loop ? "true" : "false", length, degrees);
  return buf;
}

}  // namespace gs::test
