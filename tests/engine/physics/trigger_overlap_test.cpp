// [Physics][Triggers] The trigger pass's touch tests between spheres,
// capsules and boxes: chosen cases at the edges of touching, and agreement
// with Bullet's own contact tests over many random poses.
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

#include "engine/physics/trigger_overlap.h"

namespace gs::test {
namespace {

using physics_detail::primitivesTouch;

btTransform at(btVector3 origin, btQuaternion rotation = btQuaternion::getIdentity()) {
  return btTransform(rotation, origin);
}

btQuaternion aboutY(float degrees) { return btQuaternion(btVector3(0, 1, 0), degrees * SIMD_RADS_PER_DEG); }

TEST(TriggerTouch, ShouldTellTouchingFromApartAtTheEdges) {
  btSphereShape sensor(5.0f);
  btSphereShape pebble(0.5f);
  btCapsuleShape body(0.4f, 1.0f);  // upright, 1.8 m tall
  btCapsuleShapeX beam(0.2f, 2.0f);  // lying along x
  btBoxShape crate(btVector3(1, 1, 1));
  btBoxShape plank(btVector3(2, 0.1f, 0.1f));
  struct Case {
    const char* what;
    const btCollisionShape* a;
    btTransform poseA;
    const btCollisionShape* b;
    btTransform poseB;
    bool touch;
  };
  const Case cases[] = {
      {"spheres just meeting", &sensor, at({0, 0, 0}), &pebble, at({5.499f, 0, 0}), true},
      {"spheres just apart", &sensor, at({0, 0, 0}), &pebble, at({5.501f, 0, 0}), false},
      {"sphere beside the capsule's middle", &pebble, at({0.899f, 0, 0}), &body, at({0, 0, 0}), true},
      {"sphere beyond the capsule's cap", &pebble, at({0, 1.401f, 0}), &body, at({0, 0, 0}), false},
      {"sphere on the capsule's cap", &pebble, at({0, 1.399f, 0}), &body, at({0, 0, 0}), true},
      {"capsules crossing apart", &body, at({0, 0, 0}), &beam, at({0, 0, 0.601f}), false},
      {"capsules crossing near", &body, at({0, 0, 0}), &beam, at({0, 0, 0.599f}), true},
      {"sphere on a box face", &pebble, at({1.499f, 0.9f, 0}), &crate, at({0, 0, 0}), true},
      {"sphere off a box face", &pebble, at({1.501f, 0, 0}), &crate, at({0, 0, 0}), false},
      // The corner is rounded by the box's 4 cm margin: a sphere whose
      // surface reaches the sharp corner's point still misses.
      {"sphere at the sharp corner", &pebble, at(btVector3(1, 1, 1) + btVector3(1, 1, 1).normalized() * 0.499f),
       &crate, at({0, 0, 0}), false},
      {"sphere at the rounded corner", &pebble, at(btVector3(1, 1, 1) + btVector3(1, 1, 1).normalized() * 0.47f),
       &crate, at({0, 0, 0}), true},
      {"capsule passing over a box", &beam, at({0, 1.21f, 0}), &crate, at({0, 0, 0}), false},
      {"capsule grazing a box", &beam, at({0, 1.19f, 0}), &crate, at({0, 0, 0}), true},
      {"capsule end at a box face", &beam, at({2.19f, 0, 0}), &crate, at({0, 0, 0}), true},
      {"capsule end off a box face", &beam, at({2.21f, 0, 0}), &crate, at({0, 0, 0}), false},
      // Boxes whose world boxes overlap but whose faces do not meet.
      {"turned boxes near their corners", &crate, at({0, 0, 0}), &crate, at({2.3f, 0, 2.3f}, aboutY(45)), false},
      {"turned boxes meeting", &crate, at({0, 0, 0}), &crate, at({2.4f, 0, 0}, aboutY(45)), true},
      {"plank across a box edge", &plank, at({0, 1.15f, 1.15f}, btQuaternion(btVector3(1, 0, 0), SIMD_HALF_PI / 2)),
       &crate, at({0, 0, 0}), false},
      {"plank on a box edge", &plank, at({0, 1.05f, 1.05f}, btQuaternion(btVector3(1, 0, 0), SIMD_HALF_PI / 2)),
       &crate, at({0, 0, 0}), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(primitivesTouch(*c.a, c.poseA, *c.b, c.poseB), c.touch) << c.what;
    EXPECT_EQ(primitivesTouch(*c.b, c.poseB, *c.a, c.poseA), c.touch) << c.what << ", the other way round";
  }
}

// Bullet's own answer: the nearest contact its collision pass finds for a
// fresh pair, by the algorithms a physics step uses.
class BulletContacts {
 public:
  BulletContacts() : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &config_) {}

  // The smallest contact distance, or a large value for none.
  float nearest(btCollisionShape& a, const btTransform& poseA, btCollisionShape& b, const btTransform& poseB) {
    btCollisionObject oa, ob;
    oa.setCollisionShape(&a);
    oa.setWorldTransform(poseA);
    ob.setCollisionShape(&b);
    ob.setWorldTransform(poseB);
    world_.addCollisionObject(&oa);
    world_.addCollisionObject(&ob);
    world_.performDiscreteCollisionDetection();
    float distance = 1e9f;
    for (int i = 0; i < dispatcher_.getNumManifolds(); ++i) {
      const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
      for (int k = 0; k < m->getNumContacts(); ++k) distance = std::min(distance, m->getContactPoint(k).getDistance());
    }
    world_.removeCollisionObject(&ob);
    world_.removeCollisionObject(&oa);
    return distance;
  }

 private:
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btCollisionWorld world_;
};

TEST(TriggerTouch, ShouldAgreeWithBulletsContactsOverRandomPoses) {
  std::mt19937 rng(20240611);
  std::uniform_real_distribution<float> unit(0, 1), spread(-2.5f, 2.5f);
  std::normal_distribution<float> gauss;
  auto randomShape = [&](int kind) -> std::unique_ptr<btCollisionShape> {
    switch (kind) {
      case 0:
        return std::make_unique<btSphereShape>(0.1f + 1.5f * unit(rng));
      case 1: {
        float r = 0.1f + 0.8f * unit(rng), h = 2.0f * unit(rng);
        int axis = static_cast<int>(unit(rng) * 3) % 3;
        if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
        if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
        return std::make_unique<btCapsuleShape>(r, h);
      }
      default:
        // Some boxes thinner than two margins, where Bullet shrinks the margin.
        return std::make_unique<btBoxShape>(
            btVector3(0.02f + 1.5f * unit(rng), 0.02f + 1.5f * unit(rng), 0.02f + 1.5f * unit(rng)));
    }
  };
  auto randomPose = [&] {
    btQuaternion q(gauss(rng), gauss(rng), gauss(rng), gauss(rng));
    q.normalize();
    return btTransform(q, btVector3(spread(rng), spread(rng), spread(rng)));
  };
  BulletContacts bullet;
  const char* names[] = {"sphere", "capsule", "box"};
  for (int ka = 0; ka < 3; ++ka)
    for (int kb = ka; kb < 3; ++kb) {
      int compared = 0, touching = 0;
      for (int i = 0; i < 3000; ++i) {
        auto a = randomShape(ka), b = randomShape(kb);
        btTransform pa = randomPose(), pb = randomPose();
        float d = bullet.nearest(*a, pa, *b, pb);
        // Bullet's iterative tests are not exact at the boundary itself.
        if (std::fabs(d) < 2e-3f) continue;
        bool bulletTouches = d <= 1e-5f;
        ++compared;
        touching += bulletTouches;
        ASSERT_EQ(primitivesTouch(*a, pa, *b, pb), bulletTouches)
            << names[ka] << " and " << names[kb] << ", case " << i << ", Bullet's distance " << d;
      }
      // Both answers came up often enough for the comparison to mean something.
      EXPECT_GT(touching, compared / 20) << names[ka] << " and " << names[kb];
      EXPECT_LT(touching, compared * 9 / 10) << names[ka] << " and " << names[kb];
    }
}

}  // namespace
}  // namespace gs::test
