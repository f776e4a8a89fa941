// MovePointout: a bobbing marker.
#include "game/missions/move_pointout.h"

#include "engine/core/tween.h"

namespace gs {

// Bobs a marker with two tweens that start each other: each leg reads the current height, moves it
// by kDrop through SetHeight, and names the other leg as its completion.
GS_REGISTER_COMPONENT(MovePointout)

void MovePointout::describe(Describe<MovePointout>& d) {
  // The tweens call these ops by name, so the strings here must match those in uptodown and
  // downtoup.
  d.op("uptodown", &MovePointout::uptodown).op("downtoup", &MovePointout::downtoup).op("SetHeight", &MovePointout::SetHeight);
}

void MovePointout::uptodown() {
  from_value = transform().position().y;
  to_value = from_value - kDrop;
  Tweens::value(gameObject(), from_value, to_value, kSeconds, {.onUpdate = "SetHeight", .onComplete = "downtoup"});
}

void MovePointout::downtoup() {
  from_value = transform().position().y;
  to_value = from_value + kDrop;
  Tweens::value(gameObject(), from_value, to_value, kSeconds, {.onUpdate = "SetHeight", .onComplete = "uptodown"});
}

void MovePointout::SetHeight(float y) {
  Vec3 p = transform().position();
  transform().setPosition(Vec3{p.x, y, p.z});
}

}  // namespace gs
