// Screenshot moments: parsing and watching for flashes and kills.
#include "tools/screenshots/shot_moments.h"

#include <cstdlib>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "game/ai/ai_zombie_state_machine.h"

namespace gs {

// Reads shot requests from text and follows the world to tell when each is due.
// MomentWatch::afterFrame records once per frame whether a flash shows and when the first kill
// fell; due only compares those records with the request, so afterFrame must run before it on each
// frame.
std::string parseShotMoment(const std::string& text, ShotMoment& out) {
  // In "flash:60:a.png" the colons are at 5 and 8, so the number is the two characters from 6.
  // Later colons stay in the file name.
  std::size_t a = text.find(':'), b = a == std::string::npos ? a : text.find(':', a + 1);
  if (b == std::string::npos) return "'" + text + "' is not WHEN:N:FILE (WHEN is frame, flash or kill)";
  std::string kind = text.substr(0, a), number = text.substr(a + 1, b - a - 1);
  out.file = text.substr(b + 1);
  if (kind == "frame") out.kind = ShotMoment::Kind::Frame;
  else if (kind == "flash") out.kind = ShotMoment::Kind::Flash;
  else if (kind == "kill") out.kind = ShotMoment::Kind::Kill;
  else return "'" + kind + "' is not frame, flash or kill";
  char* end = nullptr;
  out.frames = std::strtol(number.c_str(), &end, 10);
  // strtol gives 0 for empty text, hence the separate check; "6x" fails because end stops at the
  // x.
  if (number.empty() || *end != '\0' || out.frames < 0) return "'" + number + "' is not a whole number >= 0";
  if (out.file.empty()) return "'" + text + "' names no file";
  return "";
}

void MomentWatch::afterFrame(World& world, long frame) {
  // The flash: a lit light and live particles on the weapon camera's layer.
  const int weaponLayer = world.settings().layerNamed("Weapon");
  bool light = false, particles = false;
  for (Light* l : world.system<RenderSystem>().lights())
    light = light || (l->gameObject().layer() == weaponLayer && l->intensity > 0 && l->isActiveAndEnabled());
  bool killed = false;
  world.forEachObject([&](SceneObject& o) {
    if (!o.activeInHierarchy()) return;
    if (o.layer() == weaponLayer)
      if (auto* ps = o.getComponent<ParticleSystem>(); ps && !ps->particles().empty()) particles = true;
    if (auto* z = o.getComponent<AIZombieStateMachine>()) {
      // Health going from 30 to -5 counts as a kill once, since the stored value is then no longer
      // above 0.
      auto [seen, isNew] = lastHealth_.try_emplace(z->id(), z->health());
      if (!isNew && seen->second > 0 && z->health() <= 0) killed = true;
      seen->second = z->health();
    }
  });
  flashLit_ = light && particles;
  if (killed && firstKill_ < 0) firstKill_ = frame;
}

bool MomentWatch::due(const ShotMoment& m, long frame) const {
  switch (m.kind) {
    case ShotMoment::Kind::Frame: return frame == m.frames;
    case ShotMoment::Kind::Flash: return frame >= m.frames && flashLit_;
    // With the first kill at frame 200, kill:6 is due at frame 206 only.
    case ShotMoment::Kind::Kill: return firstKill_ >= 0 && frame == firstKill_ + m.frames;
  }
  return false;
}

}  // namespace gs
