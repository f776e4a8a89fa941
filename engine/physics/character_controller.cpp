// Character controller component: scene data and setters; the sweeping
// itself is the physics world's (controller_mover.cpp).
#include "engine/physics/character_controller.h"

#include <algorithm>

#include "engine/core/description.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"

namespace gs {

// Holds the controller's settings and hands each move to the physics world, which does the
// sweeping. Setters for the capsule's centre, radius and height also call shapeChanged(), so a
// controller already in the world is updated; the others just store a corrected value.
// simpleMove() builds gravity on top of move() and depends on the grounded state that the previous
// move left behind.
GS_REGISTER_COMPONENT(CharacterController)

void CharacterController::describe(Describe<CharacterController>& d) {
  d.property("center", &CharacterController::center, &CharacterController::setCenter)
      .property("radius", &CharacterController::radius, &CharacterController::setRadius, Range::above(0))
      .property("height", &CharacterController::height, &CharacterController::setHeight, Range::above(0))
      .property("stepOffset", &CharacterController::stepOffset, &CharacterController::setStepOffset, Range::atLeast(0))
      .property("slopeLimit", &CharacterController::slopeLimit, &CharacterController::setSlopeLimit, Range{0, 180})
      .property("skinWidth", &CharacterController::skinWidth, &CharacterController::setSkinWidth, Range::above(0))
      .property("minMoveDistance", &CharacterController::minMoveDistance,
                &CharacterController::setMinMoveDistance, Range::atLeast(0));
}

CollisionFlags CharacterController::move(Vec3 motion) {
  // An inactive controller returns early, so the grounded flag, velocity and hits of its last move
  // stay as they were.
  if (!isActiveAndEnabled()) {
    logs("PHYSICS: ", gameObject().name(), ": move called on an inactive character controller");
    return kCollidedNone;
  }
  return world().system<PhysicsWorld>().moveController(*this, motion);
}

// The fall speed carries over between calls. With gravity at -10 and a step of 0.02 s, each
// airborne call adds -0.2 m/s, so the third moves down 0.6 * 0.02 = 0.012 m. A grounded call
// starts again from -0.2, which still presses the capsule down so that the move can find the
// floor.
bool CharacterController::simpleMove(Vec3 speed) {
  float dt = world().time().deltaTime;
  Vec3 g = world().system<PhysicsWorld>().gravity();
  // Falling speed builds up while airborne and is dropped on landing.
  fallSpeed_ = grounded_ ? g.y * dt : fallSpeed_ + g.y * dt;
  move(Vec3{speed.x * dt, fallSpeed_ * dt, speed.z * dt});
  // Read again because move() may have changed it. Clearing the speed matters when a separate
  // move() leaves the ground before the next call, which then adds to 0.
  if (grounded_) fallSpeed_ = 0;
  return grounded_;
}

namespace {
float positive(float v, float fallback, const Component& c, const char* what) {
  // NaN fails this comparison too and gets the fallback.
  if (v > 0) return v;
  logs("PHYSICS: ", c.gameObject().name(), ": character controller ", what, " ", v,
       " must be above 0; using ", fallback);
  return fallback;
}
}  // namespace

void CharacterController::setCenter(Vec3 c) {
  center_ = c;
  shapeChanged();
}

void CharacterController::setRadius(float r) {
  radius_ = positive(r, 0.01f, *this, "radius");
  shapeChanged();
}

void CharacterController::setHeight(float h) {
  height_ = positive(h, 0.01f, *this, "height");
  shapeChanged();
}

void CharacterController::setStepOffset(float m) { stepOffset_ = std::max(0.0f, m); }

// Out-of-range angles are clamped without a log line: 200 becomes 180.
void CharacterController::setSlopeLimit(float degrees) { slopeLimit_ = clamp(degrees, 0.0f, 180.0f); }

void CharacterController::setSkinWidth(float m) { skinWidth_ = positive(m, 0.0001f, *this, "skin width"); }

void CharacterController::setMinMoveDistance(float m) { minMoveDistance_ = std::max(0.0f, m); }

}  // namespace gs
