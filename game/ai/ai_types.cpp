// AITarget's two writers (the collider link needs the collider type) and
// the sensed tags.
#include "game/ai/ai_types.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"

namespace gs {

const std::vector<std::string>& AISensedTags() {
  static const std::vector<std::string> tags{"Player", "Flash Light", "AI Sound Emitter", "AI Food"};
  return tags;
}

void AITarget::Set(AITargetType t, Collider* c, Vec3 p, float d) {
  _type = t;
  _collider.reset(c);
  _position = p;
  _distance = d;
  World* w = World::currentOrNull();
  _time = w ? static_cast<float>(w->time().time) : 0.0f;
}

void AITarget::Clear() {
  _type = AITargetType::None;
  _collider.reset();
  _position = Vec3{};
  _distance = kInfinity;
  _time = 0.0f;
}

}  // namespace gs
