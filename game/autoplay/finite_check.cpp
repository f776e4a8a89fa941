// The soak run's check for positions and velocities that are not numbers.
#include "game/autoplay/finite_check.h"

#include <cstdio>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"

namespace gs {

// Walks the world after the frame's updates and turns the first non-finite value into a report. An
// empty string means "nothing wrong" all the way up: checkObject returns it, findNonFinite carries
// it across the walk, and afterUpdates acts only on a non-empty one.
GS_REGISTER_COMPONENT(FiniteCheck)

namespace {

// "Zombie 3/Hips/Spine": the object and its parents, so a bone is found.
std::string pathOf(const SceneObject& o) {
  std::string path = o.name();
  // Each parent is put in front, so the root ends up first: "Spine", "Hips/Spine", "Zombie
  // 3/Hips/Spine".
  for (Transform* p = o.transform().parent(); p; p = p->parent()) path = p->gameObject().name() + "/" + path;
  return path;
}

std::string text(Vec3 v) {
  char buf[96];
  // %g needs at most 13 characters a number, so three fit easily; nan and inf print as words.
  std::snprintf(buf, sizeof buf, "(%g, %g, %g)", v.x, v.y, v.z);
  return buf;
}

std::string text(Quat q) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "(%g, %g, %g, %g)", q.x, q.y, q.z, q.w);
  return buf;
}

std::string problem(const SceneObject& o, const char* what, const std::string& value) {
  return "'" + pathOf(o) + "' has a non-finite " + what + " " + value;
}

// The first bad value of one object, or "".
std::string checkObject(const SceneObject& o) {
  const Transform& t = o.transform();
  if (Vec3 p = t.position(); !p.isFinite()) return problem(o, "position", text(p));
  if (Quat q = t.rotation(); !q.isFinite()) return problem(o, "rotation", text(q));
  for (const Rigidbody* rb : o.getComponents<Rigidbody>()) {
    if (Vec3 p = rb->position(); !p.isFinite()) return problem(o, "rigid body position", text(p));
    if (Quat q = rb->rotation(); !q.isFinite()) return problem(o, "rigid body rotation", text(q));
    if (Vec3 v = rb->velocity(); !v.isFinite()) return problem(o, "rigid body velocity", text(v));
    if (Vec3 w = rb->angularVelocity(); !w.isFinite()) return problem(o, "rigid body angular velocity", text(w));
  }
  return "";
}

}  // namespace

std::string FiniteCheck::findNonFinite(const World& world) {
  std::string found;
  world.forEachObject([&found](SceneObject& o) {
    // The callback has no way to end the walk, so later objects are skipped and the first report
    // is kept.
    if (found.empty()) found = checkObject(o);
  });
  return found;
}

void FiniteCheck::afterUpdates() {
  if (failed_) return;
  std::string found = findNonFinite(World::current());
  if (found.empty()) return;
  // Latched so that any frame still run after the quit request does not log again.
  failed_ = true;
  logs("AUTOPLAY: error: ", found, " at frame ", Time::frameCount(), " (", Time::time(), " s of game time)");
  Application::quit();
}

}  // namespace gs
