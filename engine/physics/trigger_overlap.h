// Touch tests for trigger pairs between primitive shapes (sphere, capsule,
// box), so the trigger pass learns whether two shapes touch without Bullet
// building contact manifolds that no one reads: a zombie's sensor sphere
// inside another's, or around a capsule, costs a few multiplications.
//
// The shapes are Bullet's, at their world poses, and the tests keep Bullet's
// geometry: a box met by a sphere or a capsule has its edges rounded by its
// collision margin (as Bullet's convex test sees it); two boxes meet as
// sharp boxes (as Bullet's box-box test sees them).
//
// Depends on: Bullet's shapes and transforms.
#pragma once

class btCollisionShape;
class btTransform;

namespace gs::physics_detail {

// Shapes closer than this touch, metres, as in the contacts Bullet reports
// (two spheres touch only when they meet). [Limit: >= 0]
constexpr float kTouchTolerance = 1e-5f;

// Whether the shape is one primitivesTouch() tests (sphere, capsule, box).
bool isTouchPrimitive(const btCollisionShape& shape);

// Whether two primitives at their world poses overlap or touch.
bool primitivesTouch(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b,
                     const btTransform& poseB);

}  // namespace gs::physics_detail
