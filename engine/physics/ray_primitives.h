// Exact ray tests for the primitive shapes (sphere, capsule, box) and for
// bodies' compounds of them. Bullet finds a ray's hit on a convex shape by
// an iterative cast that may stop up to a centimetre short and costs a
// thousand instructions or more; a ray through a crowd meets dozens of limbs.
//
// Depends on: Bullet's collision world (for its ray result callback).
#pragma once

#include <btBulletCollisionCommon.h>

namespace gs::physics_detail {

// Where the segment from `from` to `to` first enters the shape at `pose`:
// the fraction of the way and the outward normal, in world space. A segment
// that starts inside the shape enters it at fraction 0, its normal pointing
// back along the segment. False when it misses, or when the shape is not a
// sphere, capsule or box.
bool segmentEntersPrimitive(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                            const btVector3& to, btScalar& fraction, btVector3& normal);

// Reports the ray's hit on one collision object to a Bullet ray callback, as
// btCollisionWorld::rayTestSingle does: a primitive exactly, a compound child
// by child (its index as the hit's triangle index), anything else through
// Bullet. Only hits nearer than the callback's closest fraction are reported.
void rayTestObject(const btTransform& fromPose, const btTransform& toPose, const btCollisionObject* object,
                   btCollisionWorld::RayResultCallback& result);

}  // namespace gs::physics_detail
