// [AI][Zombie][Scenario] The shipped zombie in a small walled arena, stepped
// headless with a fixed seed: it walks its route, sees and hears, screams
// and rouses a neighbour, chases and re-plans, strikes only while the blow
// lands, eats when hungry, falls and stands up, and dies once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/scene_loader.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_system.h"
#include "game/ai/ai_damage_trigger.h"
#include "game/ai/ai_waypoint_network.h"
#include "tests/game/ai/ai_fixture.h"

namespace gs::test {
namespace {

// Unlike the hand-built zombies of the table tests, these come from the shipped template and move
// on a navigation mesh. A test puts up its extra walls, builds the mesh and then spawns; a wall
// added after the build would not be part of the mesh.
class ArenaTest : public AIWorld {
 protected:
  void SetUp() override {
    AIWorld::SetUp();
    makeWall({0, -0.5f, 0}, {30, 1, 30});
    // Four walls 3 m high at x and z of +-15 close the 30 m floor, so a zombie can neither leave
    // the arena nor see out of it.
    for (float s : {-1.0f, 1.0f}) {
      makeWall({15 * s, 1.5f, 0}, {0.5f, 3, 30});
      makeWall({0, 1.5f, 15 * s}, {30, 3, 0.5f});
    }
    SceneObject& blood = world.create("Blood");
    registry->_bloodParticles.reset(&blood.addComponent<ParticleSystem>());
    makeAudioManager();
  }
  // The mesh is built from the level once its walls stand.
  void buildMesh() { ASSERT_EQ(world.system<NavigationSystem>().build(NavMeshBuildSettings{}), ""); }

  // The configure function runs right after the template is instantiated and before the world
  // steps again, so a start state or a route set there holds from the first step. The checks are
  // EXPECT because ASSERT cannot be used in a function that returns a value.
  AIZombieStateMachine& spawn(const char* templateName, Vec3 at, float yaw,
                              std::function<void(AIZombieStateMachine&)> configure = {}) {
    std::string error;
    SceneObject* root = SceneLoader::instantiate(world, templateName, at, Quat::euler(0, yaw, 0), nullptr, &error);
    EXPECT_TRUE(root) << error;
    // The state machine may sit on the instantiated root or on one of its children, so the
    // returned object need not be the root.
    auto* z = root->getComponentInChildren<AIZombieStateMachine>();
    EXPECT_TRUE(z);
    if (configure) configure(*z);
    z->OnDeath.addListener([this](AIZombieStateMachine*) { ++deaths; });
    return *z;
  }
  // A player with a melee zone around it.
  TestPlayer& player(Vec3 at) {
    TestPlayer& p = makePlayer(at);
    SceneObject& zone = world.create("Melee Zone", &p.transform());
    // Switched off while it is put together, so the zone enters the world with its collider
    // already sized and marked as a trigger.
    zone.setActive(false);
    zone.transform().setLocalPosition({0, 0.9f, 0});
    CapsuleCollider& c = zone.addComponent<CapsuleCollider>();
    c.setIsTrigger(true);
    c.setRadius(1.3f);
    c.setHeight(2.5f);
    zone.addComponent<MeleeZoneTrigger>();
    zone.setActive(true);
    return p;
  }
  // The order of the points is the order of the route, and their positions in the list are the
  // indices that currentWaypoint is compared with.
  AIWaypointNetwork& route(std::vector<Vec3> points) {
    SceneObject& net = world.create("Route");
    auto& n = net.addComponent<AIWaypointNetwork>();
    for (Vec3 p : points) {
      SceneObject& w = world.create("Waypoint");
      w.transform().setPosition(p);
      n.Waypoints.emplace_back(&w.transform());
    }
    return n;
  }
  // Steps until the condition holds or the time runs out; the seconds it took, or -1.
  float until(float maxSeconds, const std::function<bool()>& condition) {
    for (float t = 0; t < maxSeconds; t += kFrame) {
      if (condition()) return t;
      world.step(kFrame);
    }
    return condition() ? maxSeconds : -1.0f;
  }
  // Drops the height, so that distances on the floor are not lengthened by the different heights
  // of pivots and waypoints.
  static Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }
  int deaths = 0;
};

TEST_F(ArenaTest, AZombieWalksItsRouteInOrder) {
  buildMesh();
  AIWaypointNetwork& net = route({{-8, 0, 8}, {8, 0, 8}, {8, 0, -8}});
  AIZombieStateMachine& z = spawn("zombie_walker", {-8, 0, -8}, 0, [&](AIZombieStateMachine& sm) {
    sm._waypointNetwork.reset(&net);
    sm._currentStateType = AIStateType::Patrol;
  });
  std::vector<int> order;
  float nearest[3] = {1e9f, 1e9f, 1e9f};
  for (int i = 0; i < 60 * 60; ++i) {
    world.step(kFrame);
    // Records the waypoint only when it changes; three entries therefore mean two changes of goal.
    if (order.empty() || order.back() != z.currentWaypoint()) order.push_back(z.currentWaypoint());
    for (int w = 0; w < 3; ++w)
      nearest[w] = std::min(nearest[w], distance(flat(z.transform().position()), flat(net.Waypoints[w]->position())));
  }
  ASSERT_GE(order.size(), 3u) << "it reached at least two waypoints in a minute";
  // The remainder closes the loop: after waypoint 2 comes (2 + 1) % 3 = 0.
  for (std::size_t i = 1; i < order.size(); ++i) EXPECT_EQ(order[i], (order[i - 1] + 1) % 3);
  // Changing the goal is not enough: the zombie must also have come near the first two waypoints.
  // The third is left out because a minute is only required to bring two.
  EXPECT_LT(nearest[0], 1.5f);
  EXPECT_LT(nearest[1], 1.5f);
}

TEST_F(ArenaTest, AZombieSeesAPlayerInFrontButNotOneBehindAWall) {
  // Covers x from 4 to 8 at z = 2, across the straight line from the walled zombie at z = -2 to
  // its player at z = 5.
  makeWall({6, 1.5f, 2}, {4, 3, 0.4f});
  buildMesh();
  AIZombieStateMachine& open = spawn("zombie_walker", {-6, 0, -2}, 0);
  AIZombieStateMachine& walled = spawn("zombie_walker", {6, 0, -2}, 0);
  // The pairs stand 12 m apart. Seen from the walled zombie the first player is 12 m aside and 6 m
  // ahead, about 63 degrees off its heading, so it does not stand in for the hidden one.
  player({-6, 0, 4});
  player({6, 0, 5});
  float seen = until(1.0f, [&] { return open.currentStateType() == AIStateType::Pursuit; });
  EXPECT_GE(seen, 0.0f);
  // Another second for the walled zombie, so that its failure to notice is not just a matter of
  // being slower than the open one.
  frames(60);
  EXPECT_EQ(walled.VisualThreat.type(), AITargetType::None);
  EXPECT_NE(walled.currentStateType(), AIStateType::Pursuit);
}

TEST_F(ArenaTest, AZombieHearsASoundOnlyWithinItsReach) {
  buildMesh();
  // Hearing 0.5 makes the reach 6 / (2 - 0.5) = 4 m. The sounds at 3.9 m and 4.2 m lie on either
  // side of it.
  auto halfDeaf = [](AIZombieStateMachine& sm) { sm._hearing = 0.5f; };
  // With 12 m between them neither zombie can hear the sound meant for the other. Both sounds lie
  // behind the zombies, which face +z, so sight has no part in the result.
  AIZombieStateMachine& nearZombie = spawn("zombie_walker", {-6, 0, 0}, 0, halfDeaf);
  AIZombieStateMachine& farZombie = spawn("zombie_walker", {6, 0, 0}, 0, halfDeaf);
  frames(2);
  // Radius 6 at hearing 0.5 reaches 4 m from the sphere's centre.
  makeSoundSphere(nearZombie.sensorPosition() + Vec3(0, 0, -3.9f), 6, 0);
  makeSoundSphere(farZombie.sensorPosition() + Vec3(0, 0, -4.2f), 6, 0);
  frames(3);
  EXPECT_EQ(nearZombie.currentStateType(), AIStateType::Alerted);
  EXPECT_EQ(nearZombie.targetType(), AITargetType::Audio);
  EXPECT_EQ(farZombie.currentStateType(), AIStateType::Idle);
}

TEST_F(ArenaTest, AScreamRousesANeighbourThatCannotSeeThePlayer) {
  buildMesh();
  AIZombieStateMachine& screamer = spawn("zombie_walker", {0, 0, 0}, 0, [](AIZombieStateMachine& sm) {
    // A chance of 1 takes the luck out of the scream. The zombie starts Alerted so that the sight
    // of the player leads to the scream.
    sm._screamChance = 1;
    sm._currentStateType = AIStateType::Alerted;
  });
  // Turned by 180 degrees it faces -z, away from the player and the screamer, so the scream is the
  // way left for it to be roused.
  AIZombieStateMachine& neighbour = spawn("zombie_walker", {0, 0, -7}, 180);
  player({0, 0, 6});
  frames(10);
  EXPECT_GE(until(1.0f, [&] { return screamer.isScreaming(); }), 0.0f) << "it screams at the first sight of the player";
  EXPECT_TRUE(world.find("Scream Emitter")) << "the scream is a sound in the world";
  float roused = until(1.0f, [&] { return neighbour.currentStateType() == AIStateType::Alerted; });
  EXPECT_GE(roused, 0.0f);
  EXPECT_EQ(neighbour.targetType(), AITargetType::Audio);
  // Still nothing in sight: the alert came from the sound alone.
  EXPECT_EQ(neighbour.VisualThreat.type(), AITargetType::None);
  EXPECT_GE(until(3.0f, [&] { return screamer.currentStateType() == AIStateType::Pursuit; }), 0.0f);
}

TEST_F(ArenaTest, APursuerReplansAsThePlayerMovesAndNotWhileItStands) {
  buildMesh();
  // A yaw of 45 degrees from (-5, -5) looks straight at the origin, where the player stands.
  AIZombieStateMachine& z = spawn("zombie_walker", {-5, 0, -5}, 45);
  TestPlayer& p = player({0, 0, 0});
  ASSERT_GE(until(1.0f, [&] { return z.currentStateType() == AIStateType::Pursuit; }), 0.0f);
  // The player walks 2 m/s across the zombie's view, then stands.
  Vec3 from{0, 0, 0}, to{1.5f, 0, -1.5f};
  int steps = 32;
  for (int i = 1; i <= steps; ++i) {
    // The path is at right angles to the zombie's view and about 2.1 m long, far enough to tell a
    // plan for the end from a plan for the start.
    p.transform().setPosition(lerp(from, to, static_cast<float>(i) / steps));
    world.step(kFrame);
  }
  EXPECT_EQ(z.currentStateType(), AIStateType::Pursuit);
  // Re-planned at most one interval (about 0.25 s at this distance) behind.
  EXPECT_LT(distance(flat(z.navAgent()->destination()), flat(to)), 0.6f);
  // The other half of the check: the goal must have left the starting point by more than 1 m, so
  // the old plan cannot pass for a new one.
  EXPECT_GT(distance(flat(z.navAgent()->destination()), flat(from)), 1.0f);
  Vec3 planned = z.navAgent()->destination();
  frames(30);
  // Compared exactly, because a new plan would take the player's position again and even a tiny
  // change means that planning went on.
  EXPECT_EQ(z.navAgent()->destination(), planned) << "a player standing still is not re-planned";
  Vec3 before = z.transform().position();
  frames(30);
  EXPECT_GT(distance(before, z.transform().position()), 0.5f) << "it runs";
}

TEST_F(ArenaTest, AnAttackHurtsThePlayerOnlyWhileTheBlowLands) {
  buildMesh();
  AIZombieStateMachine& z = spawn("zombie_walker", {0, 0, -5}, 0);
  TestPlayer& p = player({0, 0, 0});
  std::vector<float> curveAtHit;
  Animator* anim = z.animator();
  ASSERT_TRUE(anim);
  ASSERT_GE(until(15.0f, [&] { return z.currentStateType() == AIStateType::Attack; }), 0.0f);
  float before = p.health;
  // Hooked up once the attack has begun. It reads the curve at the very moment damage arrives;
  // reading it after the step could catch a later value.
  p.onDamage = [&] { curveAtHit.push_back(anim->GetFloat("AttackCurve")); };
  seconds(6);
  // Without this the loop below would pass on an empty list.
  ASSERT_FALSE(curveAtHit.empty()) << "the zombie's blows reach the player";
  for (float v : curveAtHit) EXPECT_GT(v, 0.9f);
  EXPECT_LT(p.health, before);
  EXPECT_GE(p.damageSounds, 1);
  // Damage arrives in several calls while one blow lands, but the sound comes once, so there must
  // be fewer sounds than calls.
  EXPECT_LT(p.damageSounds, p.calls) << "one hit sound per blow, pain for as long as it lasts";
}

TEST_F(ArenaTest, AHungryZombieGoesToFoodAndEats) {
  buildMesh();
  // At 0.2 the zombie is hungry enough to notice food; the sensing tests place the limit between
  // 0.9 and 0.95.
  AIZombieStateMachine& z = spawn("zombie_walker", {0, 0, -4}, 0, [](AIZombieStateMachine& sm) { sm._satisfaction = 0.2f; });
  makeFood({0, 0.3f, 1});
  ASSERT_GE(until(20.0f, [&] { return z.currentStateType() == AIStateType::Feeding; }), 0.0f);
  // One line for the whole approach: arriving is reported once and not again on later frames.
  EXPECT_EQ(logCount("Food Reached"), 1);
  float s0 = z.satisfaction();
  seconds(5);
  EXPECT_EQ(z.currentStateType(), AIStateType::Feeding);
  EXPECT_GT(z.satisfaction(), s0) << "eating fills it";
}

TEST_F(ArenaTest, ALegHitThrowsAZombieDownAndItStandsUpAlerted) {
  buildMesh();
  AIZombieStateMachine& z = spawn("zombie_walker", {0, 0, 0}, 0);
  frames(30);
  Rigidbody* leg = nullptr;
  // Parts may be null, hence the first test. The name is needed besides the tag because the tag
  // alone does not say which leg part is meant.
  for (const Ref<Rigidbody>& part : z.bodyParts())
    if (part && part->gameObject().compareTag("Lower Body") && part->gameObject().name() == "LeftLowerLeg") leg = part.get();
  ASSERT_TRUE(leg);
  Vec3 fellAt = z.transform().position();
  z.TakeDamage(leg->position(), {0, 0, 0.5f}, 20, leg, 0);
  EXPECT_EQ(z.boneControlType(), AIBoneControlType::Ragdoll);
  float stood = until(6.0f, [&] { return z.currentStateType() == AIStateType::Alerted; });
  // The same wait and blend as in the damage tests, which find the end between 4.5 s and 4.7 s. If
  // it never stood up, the -1 would fail here too.
  EXPECT_NEAR(stood, 4.6f, 0.1f);
  EXPECT_EQ(z.boneControlType(), AIBoneControlType::Animated);
  // The zombie must get up where its body lies, so its position may not have jumped away from the
  // place of the fall.
  EXPECT_LT(distance(flat(fellAt), flat(z.transform().position())), 1.5f);
  EXPECT_EQ(z.health(), 80);
  EXPECT_EQ(deaths, 0);
}

TEST_F(ArenaTest, AHeadShotKillsAZombieWithOneDeath) {
  buildMesh();
  AIZombieStateMachine& z = spawn("zombie_walker", {0, 0, 0}, 0);
  frames(30);
  Rigidbody* head = nullptr;
  for (const Ref<Rigidbody>& part : z.bodyParts())
    if (part && part->gameObject().compareTag("Head")) head = part.get();
  ASSERT_TRUE(head);
  z.TakeDamage(head->position(), {0, 0, 3}, 25, head, 0);
  EXPECT_EQ(deaths, 1);
  // Long enough for a living zombie to have stood up, so the second hit also shows that the body
  // stayed down and dead.
  seconds(6);
  z.TakeDamage(head->position(), {0, 0, 3}, 25, head, 0);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(z.boneControlType(), AIBoneControlType::Ragdoll);
}

// Nothing is near a patrolling zombie, so its limbs are not posed in the
// steps; shots and blasts between the steps must still find each limb where
// its bone is now.
TEST_F(ArenaTest, ShotsAndBlastsFindAWalkingZombiesLimbsWhereTheirBonesAre) {
  buildMesh();
  AIWaypointNetwork& net = route({{-8, 0, 8}, {8, 0, 8}, {8, 0, -8}, {-8, 0, -8}});
  AIZombieStateMachine& z = spawn("zombie_walker", {-8, 0, -8}, 0, [&](AIZombieStateMachine& sm) {
    sm._waypointNetwork.reset(&net);
    sm._currentStateType = AIStateType::Patrol;
  });
  Rigidbody* head = nullptr;
  Rigidbody* hips = nullptr;
  for (const Ref<Rigidbody>& part : z.bodyParts()) {
    if (part && part->gameObject().name() == "Head") head = part.get();
    if (part && part->gameObject().name() == "Hips") hips = part.get();
  }
  ASSERT_TRUE(head && hips);
  const int bodyParts = 1 << layer("AI Body Part");
  const Vec3 start = z.transform().position();
  // Eight seconds with a check every 20th frame give 24 samples spread over the walk, so the limbs
  // are caught in different phases of the stride.
  for (int frame = 0; frame < 8 * 60; ++frame) {
    world.step(kFrame);
    if (frame % 20 != 0) continue;
    // A shot from the side through the middle of the head's box.
    const Transform& bone = head->transform();
    // The box's centre is given in the bone's space, so it has to go through the bone's transform
    // as it is now; that makes the aim follow the animation.
    const Vec3 aim = bone.transformPoint(head->gameObject().getComponent<BoxCollider>()->center());
    const Vec3 side = bone.right();
    RaycastHit hit;
    // Starts 4 m out to the side and flies back through the aim point, so it enters through the
    // box's side face. ASSERT, because the checks below read a hit that would otherwise be empty.
    ASSERT_TRUE(Physics::raycast(aim + side * 4, -side, hit, 10, bodyParts, QueryTriggerInteraction::Ignore))
        << "frame " << frame;
    EXPECT_EQ(hit.collider->attachedRigidbody(), head) << "frame " << frame;
    // The entry point lies half the box's width, 0.1 m, from its centre. A collider lagging behind
    // the bone would change this distance even if the shot still hit the head.
    EXPECT_NEAR(distance(hit.point, aim), 0.1f, 0.02f) << "frame " << frame;
    // A small blast at the hips.
    std::vector<Collider*> caught = Physics::overlapSphere(hips->transform().position(), 0.05f, bodyParts);
    EXPECT_NE(std::find_if(caught.begin(), caught.end(),
                           [&](Collider* c) { return c->attachedRigidbody() == hips; }),
              caught.end())
        << "frame " << frame;
  }
  // A zombie that stood still would pass the checks above without testing anything, so it must
  // have covered more than 4 m.
  EXPECT_GT(distance(flat(z.transform().position()), flat(start)), 4.0f) << "it walked on meanwhile";
}

}  // namespace
}  // namespace gs::test
