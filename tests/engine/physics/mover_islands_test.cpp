// [Physics][Islands] The world's islands, found among dynamic bodies only,
// match Bullet's own island pass object for object: the same island tags and
// the same sleeping, through static, kinematic and dynamic objects going in
// and out in an order that reshuffles the world's object array.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/physics/physics_internal.h"

namespace gs::test {
namespace {

// One Bullet world and the objects in it, built the same way twice: once
// with Bullet's world and island manager, once with the game's.
template <class WorldType>
struct Scene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  WorldType world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
  btBoxShape floor{btVector3(20, 0.5f, 20)};
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btPoint2PointConstraint>> joints;

  Scene() { world.setGravity(btVector3(0, -9.81f, 0)); }
  ~Scene() {
    for (auto& j : joints) world.removeConstraint(j.get());
    for (auto& b : bodies)
      if (b->isInWorld()) world.removeRigidBody(b.get());
  }

  enum Kind { kStatic, kKinematic, kDynamic };
  btRigidBody& add(Kind kind, btVector3 at, btCollisionShape* shape = nullptr) {
    float mass = kind == kDynamic ? 1.0f : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (!shape) shape = &box;
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform.setOrigin(at);
    auto& b = bodies.emplace_back(std::make_unique<btRigidBody>(info));
    if (kind == kKinematic) {
      b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      b->setActivationState(DISABLE_DEACTIVATION);
    }
    world.addRigidBody(b.get());
    return *b;
  }
  void join(btRigidBody& a, btRigidBody& b) {
    auto& j = joints.emplace_back(std::make_unique<btPoint2PointConstraint>(a, b, btVector3(0, 1, 0), btVector3(0, -1, 0)));
    world.addConstraint(j.get());
  }

  // The same objects, as built: ground, stacks, a kinematic pusher, a
  // jointed pair, scattered static posts.
  void build() {
    add(kStatic, btVector3(0, -0.5f, 0), &floor);
    for (int stack = 0; stack < 3; ++stack) {
      add(kStatic, btVector3(stack * 4.0f - 8, 0.5f, 6));
      for (int level = 0; level < 3; ++level) add(kDynamic, btVector3(stack * 4.0f - 4, 0.5f + level * 1.01f, 0));
    }
    add(kKinematic, btVector3(-4, 0.5f, 1.0f));  // against the first stack
    btRigidBody& top = add(kDynamic, btVector3(6, 4, 0));
    btRigidBody& hanging = add(kDynamic, btVector3(6, 2, 0));
    join(top, hanging);
    add(kStatic, btVector3(8, 0.5f, 6));
  }
  // Objects leave from the middle of the world's array, one comes in.
  void reshuffle() {
    world.removeRigidBody(bodies[1].get());  // the first stack's post
    world.removeRigidBody(bodies[6].get());  // the second stack's bottom box
    add(kDynamic, btVector3(0, 6, 0));
  }
  // The kinematic box stands still (the game's world leaves a kinematic
  // body's velocity and box to the game); a thrown box does the knocking.
  void throwBox() { bodies[12]->setLinearVelocity(btVector3(-3, 0, 0)); }
  void step(int n) {
    for (int i = 0; i < n; ++i) world.stepSimulation(1.0f / 60, 0, 1.0f / 60);
  }
};

// Bullet's world and island manager, refreshing broadphase boxes as the
// game's world does (only dynamic bodies: a box refreshed in Bullet's
// broadphase changes the order pairs are found in, and so the solver's), so
// that the two differ in their island pass alone.
class BulletWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (!body->isStaticOrKinematicObject() && body->isActive()) updateSingleAabb(body);
    }
  }
};

using BulletScene = Scene<BulletWorld>;
using GameScene = Scene<physics_detail::DynamicsWorld>;

void expectSameIslands(const BulletScene& bullet, const GameScene& game, const char* when) {
  ASSERT_EQ(bullet.bodies.size(), game.bodies.size());
  for (std::size_t i = 0; i < bullet.bodies.size(); ++i) {
    const btRigidBody& b = *bullet.bodies[i];
    const btRigidBody& g = *game.bodies[i];
    if (!b.isInWorld()) continue;
    EXPECT_EQ(b.getIslandTag(), g.getIslandTag()) << when << ", body " << i;
    EXPECT_EQ(b.getActivationState(), g.getActivationState()) << when << ", body " << i;
    EXPECT_TRUE(b.getWorldTransform().getOrigin().distance(g.getWorldTransform().getOrigin()) < 1e-5f)
        << when << ", body " << i;
  }
}

TEST(MoverIslands, MatchBulletsIslandsThroughObjectsComingAndGoing) {
  BulletScene bullet;
  GameScene game;
  bullet.build();
  game.build();
  bullet.throwBox();
  game.throwBox();
  bullet.step(30);
  game.step(30);
  expectSameIslands(bullet, game, "knocked");
  // The stacks the pusher leaves alone fall asleep, island by island.
  bullet.step(200);
  game.step(200);
  expectSameIslands(bullet, game, "resting");
  EXPECT_EQ(game.bodies[8]->getActivationState(), ISLAND_SLEEPING);
  EXPECT_NE(game.bodies[2]->getActivationState(), ISLAND_SLEEPING);  // the kinematic box keeps its stack awake
  bullet.reshuffle();
  game.reshuffle();
  bullet.step(60);
  game.step(60);
  expectSameIslands(bullet, game, "after the array was reshuffled");
}

// A body taken out while dynamic and put back kinematic must not carry its
// old island: a contact sorted into that island would be solved with it.
TEST(MoverIslands, ABodyBackAsKinematicLeavesItsIsland) {
  GameScene game;
  game.build();
  game.step(5);
  btRigidBody& box = *game.bodies[2];
  ASSERT_GE(box.getIslandTag(), 0);
  game.world.removeRigidBody(&box);
  box.setMassProps(0, btVector3(0, 0, 0));
  box.setCollisionFlags(box.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  game.world.addRigidBody(&box);
  EXPECT_EQ(box.getIslandTag(), -1);
  game.step(5);
  EXPECT_EQ(box.getIslandTag(), -1);
}

}  // namespace
}  // namespace gs::test
