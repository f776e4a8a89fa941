// The player's body: an upright capsule moved by code with collide-and-slide.
//
// move() sweeps the capsule through the world against solid colliders of the
// layers its object's layer collides with, sliding along what it meets. It
// climbs ledges up to stepOffset, walks up slopes up to slopeLimit (steeper
// ones are walls), keeps skinWidth of air between itself and what it
// touches, and is grounded after a move that ended standing on something.
// It is a collider too: triggers see it enter and leave, rays can hit it,
// and dynamic bodies bump into it (it does not push them).
//
// Solid colliders it runs into during a move are reported, once per new
// contact, to its object's components as collisionEnter after the physics
// step (lastHits() lists every contact of the last move).
//
// Scene data (the defaults): "CharacterController": {"center": [0, 0, 0],
//   "radius": 0.5, "height": 2, "stepOffset": 0.3, "slopeLimit": 45,
//   "skinWidth": 0.08, "minMoveDistance": 0.001}
//
// Depends on: collider.h.
#pragma once

#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"

namespace gs {

// One contact of a character controller's move.
struct ControllerColliderHit {
  Collider* collider = nullptr;
  Vec3 point;
  Vec3 normal;
  Vec3 moveDirection;  // direction of the move that made the contact
  float moveLength = 0;
};

class CharacterController final : public Collider {
  GS_COMPONENT(CharacterController, Collider)

 public:
  static void describe(Describe<CharacterController>& d);
  ColliderShape shape() const override { return ColliderShape::Capsule; }

  // Moves by `motion` (world metres) at once; returns the sides touched.
  CollisionFlags move(Vec3 motion);
  // Moves at `speed` (m/s, horizontal; y ignored) for one step with gravity;
  // returns whether grounded afterwards.
  bool simpleMove(Vec3 speed);

  // Standing on something after the last move.
  bool isGrounded() const { return grounded_; }
  // The velocity of the last move (distance actually travelled / frame or
  // step time of that move), m/s.
  Vec3 velocity() const { return velocity_; }
  CollisionFlags collisionFlags() const { return flags_; }
  const std::vector<ControllerColliderHit>& lastHits() const { return hits_; }

  // Local centre of the capsule, metres.
  Vec3 center() const { return center_; }
  void setCenter(Vec3 c);
  // Metres. [Limit: > 0]
  float radius() const { return radius_; }
  void setRadius(float r);
  // Total height including both caps, metres; never less than 2 × radius.
  // Changing it keeps the centre (a crouch shortens the body at both ends,
  // and gravity brings it down to the floor). [Limit: > 0]
  float height() const { return height_; }
  void setHeight(float h);
  // Tallest ledge climbed without jumping, metres. [Limit: 0..height]
  float stepOffset() const { return stepOffset_; }
  void setStepOffset(float m);
  // Steepest walkable slope, degrees. [Limit: 0..180]
  float slopeLimit() const { return slopeLimit_; }
  void setSlopeLimit(float degrees);
  // Air kept between the capsule and what it touches, metres. [Limit: > 0]
  float skinWidth() const { return skinWidth_; }
  void setSkinWidth(float m);
  // Moves shorter than this are ignored, metres. [Limit: >= 0]
  float minMoveDistance() const { return minMoveDistance_; }
  void setMinMoveDistance(float m);

 private:
  friend class PhysicsWorld;
  Vec3 center_{0, 0, 0};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  float stepOffset_ = 0.3f;
  float slopeLimit_ = 45.0f;
  float skinWidth_ = 0.08f;
  float minMoveDistance_ = 0.001f;
  bool grounded_ = false;
  Vec3 velocity_{};
  CollisionFlags flags_ = kCollidedNone;
  std::vector<ControllerColliderHit> hits_;
  std::vector<ObjectId> touching_;  // colliders of the last move, already reported
  float fallSpeed_ = 0;             // simpleMove's accumulated fall, m/s
};

}  // namespace gs
