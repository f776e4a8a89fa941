// HelicopterLanding: the helicopter comes in for the pick-up.
#include "game/missions/helicopter_landing.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/missions/heli_quest.h"

namespace gs {

// Flies the helicopter to its pad in two legs once the pick-up's event becomes current. onStart
// works out the pad and places the helicopter at its waiting point; frameUpdate then turns it on
// the spot, moves it level and lowers it, with hasPad_, called_ and landed_ marking the stage.
GS_REGISTER_COMPONENT(HelicopterLanding)

void HelicopterLanding::describe(Describe<HelicopterLanding>& d) {
  d.field("landingPlace", &HelicopterLanding::landingPlace)
      .field("pickUp", &HelicopterLanding::pickUp)
      .field("approach", &HelicopterLanding::approach)
      .field("speed", &HelicopterLanding::speed, Range::above(0))
      .field("hoverHeight", &HelicopterLanding::hoverHeight, Range::atLeast(0));
}

void HelicopterLanding::onStart() {
  SceneObject* place = landingPlace.empty() ? nullptr : world().find(landingPlace);
  if (!place) {
    logs("HelicopterLanding: the landing place \"", landingPlace, "\" is not in this scene; the helicopter stays up");
    return;
  }
  // With the place at height 0 and the default values, the pad is at 1.2 and the wait begins at
  // 46.2.
  pad_ = place->transform().position() + Vec3{0, hoverHeight, 0};
  hasPad_ = true;
  transform().setPosition(pad_ + approach);
}

void HelicopterLanding::frameUpdate() {
  const float dt = world().time().deltaTime;
  if (!hasPad_ || landed_) return;
  if (!called_) {
    const HeliQuest* quest = pickUp.get();
    // Latched: once called, the helicopter keeps coming even if the event's status changes.
    called_ = quest && quest->qEvent && quest->qEvent->status == QuestEvent::EventStatus::CURRENT;
    // Waiting: a slow turn in the sky.
    transform().setRotation(Quat::euler(0, transform().eulerAngles().y + 12.0f * dt, 0));
    if (!called_) return;
  }
  // First over the pad at the approach height, then straight down.
  const Vec3 at = transform().position();
  const Vec3 above{pad_.x, at.y, pad_.z};
  // The 5 cm tolerance decides when the level leg is over and the descent begins.
  const Vec3 goal = distance(at, above) > 0.05f ? above : pad_;
  const Vec3 to = goal - at;
  const float step = speed * dt;
  // Snapping to the goal prevents overshoot, and also catches a zero distance before the division
  // below. At speed 14 and a 0.02 s frame the step is 0.28 m.
  if (to.magnitude() <= step) {
    transform().setPosition(goal);
    landed_ = goal == pad_;
    return;
  }
  transform().setPosition(at + to * (step / to.magnitude()));
}

}  // namespace gs
