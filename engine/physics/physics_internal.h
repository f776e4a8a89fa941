// Inside the physics world: the Bullet objects behind colliders, rigid bodies
// and joints, and the conversions between our types and Bullet's. Only the
// physics sources include this file.
//
// The world's work is spread over one file per job:
//   pair_policy.cpp        which pairs matter (pair traits, the pair filter)
//   trigger_dispatcher.cpp the trigger pass inside Bullet's dispatcher
//   dynamics_world.cpp     Bullet's dynamics world as the game runs it
//   collider_objects.cpp   colliders' shapes and their own Bullet objects
//   body_objects.cpp       rigid bodies' compounds, mass and flags
//   ragdoll_joints.cpp     character joints' constraints
//   world_refresh.cpp      dirty bodies and joints, objects that pair afresh
//   physics_step.cpp       following transforms, simulating, writing back
//   bone_groups.cpp        skeletons' bodies posed only when something is near
//   trigger_reports.cpp    triggerEnter / triggerStay / triggerLeave
//   collision_reports.cpp  collisionEnter
//   world_membership.cpp   components joining and leaving the world
//   physics_world.cpp      the world's construction, gravity and counts
//   physics_queries.cpp, controller_mover.cpp: queries and controller moves
//
// Depends on: Bullet, physics_world.h and the component headers.
#pragma once

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/collider.h"
#include "engine/physics/layered_broadphase.h"
#include "engine/physics/mover_islands.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace gs::physics_detail {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

struct BodyState;

// What the pair filters need to know about a Bullet object, taken each time
// it goes into Bullet's world. Everything here changes only through a path
// that puts the object in afresh (a new shape, trigger flag, report tags,
// body, kinematic flag), except the layer and the tags, which the step
// watches.
struct PairTraits {
  const BodyState* body = nullptr;  // the rigid body it belongs to, if any
  const ColliderState* collider = nullptr;  // its own collider (null for a body: see its children)
  std::uint32_t layerBit = 0;       // 1 << layer (0 for a layer out of range)
  std::uint32_t collidesWith = 0;   // the layers it touches, one bit each
  bool trigger = false;
  bool moving = false;              // has a body or is a character controller
  bool dynamic = false;             // a rigid body that is not kinematic
  bool degenerate = false;          // touches nothing
  // Some object its trigger reports go to has a component with a trigger
  // hook. A trigger pair where neither side hears is never kept: a crowd's
  // target spheres overlap each other by the thousand and nobody listens.
  // Objects only gain hooks, so this only turns true (the step watches).
  bool hears = false;
};

// An object's tag as a trigger's report tags see it: compared by hash
// first, so a mismatch costs one integer compare.
struct TagKey {
  std::uint32_t hash = 0;
  std::string name;
  void set(const std::string& tag);
  bool operator==(const TagKey& o) const { return hash == o.hash && name == o.name; }
};

// What a Bullet collision object stands for: a collider of its own, or a
// rigid body whose compound shape holds its solid colliders.
enum ParticipantKind : int { kColliderObject = 1, kBodyObject = 2 };

struct ColliderState {
  // What the per-step pass that follows transforms reads comes first, so a
  // collider that did not move costs it one or two cache lines.
  // The collider's object and transform, which never change for a component;
  // kept here so the per-step passes need not go through the component.
  const SceneObject* owner = nullptr;
  const Transform* transform = nullptr;
  // The skeleton's array that keeps the transform's world pose, if any, and
  // its slot there (see PhysicsWorld::Impl::linkPoses).
  BonePoses* poses = nullptr;
  std::uint32_t poseSlot = 0;
  int boneGroup = -1;  // a trigger posed with its bone group (as of the last linkPoses)
  // Declared before the Bullet object, so it outlives it.
  std::unique_ptr<btCollisionShape> shape;
  // Own Bullet object; null while merged into the body's compound shape.
  std::unique_ptr<btCollisionObject> object;
  BodyState* body = nullptr;  // the attached rigid body, when it is in the world
  // The object's layer and tag when it (or its body) was paired: a new one
  // means pairing afresh.
  TagKey pairedTag;
  int pairedLayer = 0;
  // Transform pose last taken into the world.
  Vec3 lastPosition;
  Quat lastRotation;
  Vec3 lastScale;

  Collider* collider = nullptr;
  std::size_t listIndex = 0;       // in PhysicsWorld::Impl::colliderList
  std::size_t ownListIndex = 0;    // in PhysicsWorld::Impl::ownObjects, while it has an object
  bool isController = false;
  bool degenerate = false;    // zero size: touches nothing
  // Mesh colliders keep their scaled triangles alive for Bullet.
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  int childIndex = -1;        // in the body's compound
  // Taken when its own Bullet object went in (see PairTraits).
  PairTraits traits;
  // A trigger's report tags (see Collider::setTriggerReportTags), taken
  // with its traits; empty when it reports everything.
  std::vector<TagKey> reportTags;
  // Merged colliders on other objects: pose relative to the body's object.
  Vec3 relativePosition;
  Quat relativeRotation;
  std::shared_ptr<BonePoses> posesHeld;  // keeps `poses` alive

  int layer() const { return owner->layer(); }
  bool isTrigger() const { return collider->isTrigger(); }
  bool merged() const { return !object; }
  // Has a rigid body or is a character controller (only these make trigger
  // reports, as static geometry never enters anything).
  bool moving() const { return body != nullptr || isController; }
  bool dynamic() const;
};

struct JointState {
  CharacterJoint* joint = nullptr;
  std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
  BodyState* a = nullptr;
  BodyState* b = nullptr;
  bool dirty = true;
  bool inSolver = false;  // the constraint is in Bullet's world (see placeJoint)
};

// A body's compound shape, showing the local box Bullet keeps to itself.
class BodyCompound final : public btCompoundShape {
 public:
  using btCompoundShape::btCompoundShape;
  const btVector3& localBoxMin() const { return m_localAabbMin; }
  const btVector3& localBoxMax() const { return m_localAabbMax; }
};

struct alignas(64) BodyState {
  // Laid out for the per-step pass that follows transforms, a cache line
  // each: what it reads of every body, then what a moved kinematic body
  // needs for its pose, then its broadphase box; the rest after.
  const Transform* transform = nullptr;  // the body's object and transform (see ColliderState)
  std::unique_ptr<btCompoundShape> compound;  // declared before the body, so it outlives it
  std::unique_ptr<btRigidBody> rb;
  Vec3 lastPosition;         // object pose as last taken or written
  Quat lastRotation;
  bool inWorld = false;
  // The kinematic flag as last handed to Bullet (applyBodyFlags), which is
  // the body's own while it is in the world; the per-step passes read it
  // here rather than from the component.
  bool kinematicInWorld = false;
  bool dirty = false;        // compound needs rebuilding (then in dirtyBodies)
  bool childrenElsewhere = true;  // some collider sits on another object (as of the last rebuild)
  bool treeBoxKept = false;  // see treeBox
  // A kinematic body's velocity over its last step, as the solver sees it,
  // is handed to Bullet only when needed (see turnFrom): until then the
  // rigid body's own velocities are stale.
  bool velocityPending = false;
  bool turned = false;       // it moved that step (else it stood still)
  std::uint32_t poseSlot = 0;  // in `poses`

  alignas(64) Vec3 lastScale;
  Vec3 comLocal;             // centre of mass from the object's origin, object-rotated frame
  // The compound's box about its centre, half size with the margin, as
  // Bullet takes it for the body's broadphase box; kept here so a moved
  // kinematic body's box is found without going through its shape.
  btVector3 boxCentre{0, 0, 0};
  btVector3 boxHalf{0, 0, 0};
  // The skeleton's array that keeps the transform's world pose, if any
  // (see PhysicsWorld::Impl::linkPoses).
  BonePoses* poses = nullptr;

  // A copy of the body's box in its broadphase tree, and of the box it last
  // moved to, kept by moveBodyBox from the body's last visit to the
  // broadphase on (treeBoxKept): a move that leaves the tree box as it is
  // needs no visit, and the next one learns the box it missed.
  alignas(64) btDbvtVolume treeBox;
  btVector3 movedBoxMin{0, 0, 0};
  btVector3 movedBoxMax{0, 0, 0};

  // A kinematic body's velocity over its last step. Its turn becomes an
  // angular velocity, and both go to Bullet, only when the solver needs
  // them (DynamicsWorld::solveConstraints): a kinematic body's velocity
  // matters only where it hits or holds a dynamic one, and an animated
  // crowd's limbs almost never do.
  alignas(64) btMatrix3x3 turnFrom;  // the basis it turned from, if it turned
  Vec3 kinematicVelocity;            // linear, as Rigidbody::velocity reports it
  float turnSeconds = 0;             // the step's length

  Rigidbody* body = nullptr;
  const SceneObject* owner = nullptr;
  int pairedLayer = 0;       // the layer when it went into Bullet's world: a new one means pairing afresh
  std::size_t listIndex = 0;  // in PhysicsWorld::Impl::bodyList
  std::vector<ColliderState*> children;  // merged solid colliders, in child order
  // The joints holding it (as either body), in the order of their
  // identities: a ragdoll's bone turning dynamic places its own joints,
  // not every joint of the crowd.
  std::vector<JointState*> joints;
  int depth = 0;             // in the hierarchy, for writing parents first
  PairTraits traits;         // taken when it went into Bullet's world
  std::shared_ptr<BonePoses> posesHeld;  // keeps `poses` alive
  int boneGroup = -1;        // in PhysicsWorld::Impl::boneGroups, as of the last linkPoses
  std::size_t stepIndex = 0;  // in PhysicsWorld::Impl::stepBodies, while in no group

  bool kinematic() const { return body->isKinematic(); }
};

// A skeleton's kinematic bodies (all but its root's), posed only when
// something could touch them: a trigger or a dynamic body near them, or a
// query that reaches them (see PhysicsWorld::Impl::followSkeletons). An
// animated crowd's limbs mostly touch nothing, yet each took its pose and
// its box every step. So are the triggers on its bones that report only
// colliders with some tags (a zombie's hands, which strike only the
// player): they wait until a collider with one of those tags is near.
struct BoneGroup {
  struct Member {
    BodyState* body;
    std::uint32_t slot;  // its bone's slot in `poses`
  };
  BonePoses* poses = nullptr;
  std::vector<Member> members;
  struct Trigger {
    ColliderState* collider;
    std::uint32_t slot;
  };
  std::vector<Trigger> triggers;
  float extent = 0;  // how far a member's box reaches from its bone's origin at most, metres
  std::uint32_t touchedBy = 0;  // the layers that pair with its bodies
  // Where its bodies' boxes are in the broadphase (their tree boxes), as
  // they were last posed.
  btVector3 boxMin{0, 0, 0}, boxMax{0, 0, 0};
  // A sphere that holds its bodies however the bones are turned, about the
  // root's origin (BonePoses::reach), as of this step.
  Vec3 centre;
  float radius = 0;
  // The members' farthest reach from the root's origin, in the root's
  // units, as of the array's reach version.
  float reach = 0;
  std::uint32_t reachVersion = ~0u;
  double posedAt = 0;   // physics time its bodies were last posed
  bool behind = false;  // its bones may have moved since
};

// A transform's world pose as the physics reads it: from its skeleton's
// array when one keeps it (BonePoses), else from the transform itself.
struct WorldPose {
  const Mat4* toWorld;
  Vec3 position;
  Quat rotation;
  Vec3 scale;
  Vec3 transformPoint(Vec3 p) const { return toWorld->transformPoint(p); }
};
// The pose of a body's or collider's transform (the array is brought up to
// date first; a slot that no longer holds the transform reads the transform).
template <class State>
WorldPose worldPoseOf(const State& s) {
  if (BonePoses* poses = s.poses; poses && poses->attached()) {
    const std::size_t slot = s.poseSlot;
    poses->refreshSlot(slot);
    if (slot < poses->size() && poses->transformAt(slot) == s.transform)
      return {&poses->worldMatrices()[slot], poses->position(slot), poses->rotation(slot), poses->lossyScale(slot)};
  }
  const Transform& t = *s.transform;
  return {&t.localToWorld(), t.position(), t.rotation(), t.lossyScale()};
}
// Asks the processor for what reading that pose needs.
template <class State>
void prefetchPoseOf(const State& s) {
  if (s.poses) s.poses->prefetch(s.poseSlot);
  else s.transform->prefetchPose();
}

// The filter shared by the broadphase (which pairs are kept) and the
// narrowphase (which pairs are computed this step).
bool pairMatters(const btCollisionObject* a, const btCollisionObject* b);
// The traits of a collider's own object or a rigid body, as of now.
PairTraits traitsNow(const ColliderState& cs, const ProjectSettings& settings);
PairTraits traitsNow(const BodyState& bs, const ProjectSettings& settings);
// Whether a trigger report about this collider reaches a component that
// could take it: on its own object or its rigid body's.
bool colliderHears(const ColliderState& cs);
// The same for a body: on its own object or one of its merged colliders'.
bool bodyHears(const BodyState& bs);
// Hands a kinematic body's rigid body the velocities of its last step, if
// that is not done yet.
void settleVelocity(BodyState& bs);
// Whether two colliders' trigger reports are wanted by their report tags.
bool reportsWith(const ColliderState& a, const ColliderState& b);
// The collider a Bullet hit stands for (a compound's child by its index).
ColliderState* colliderOf(const btCollisionObject* object, int childIndex);

// Takes a state out of its flat list by moving the last one into its place.
template <class State>
void removeFromList(std::vector<State*>& list, State& state, std::size_t State::*index = &State::listIndex) {
  State* last = list.back();
  list[state.*index] = last;
  last->*index = state.*index;
  list.pop_back();
}

// A trigger touching another collider, as the trigger pass found it.
struct TriggerTouch {
  ColliderState* a;
  ColliderState* b;
};

// Bullet's dispatcher with a trigger pass: pairs of a primitive trigger and
// a primitive collider (or a rigid body's compound) are tested for touching
// here and never get contact manifolds; all other pairs go to Bullet.
class Dispatcher final : public btCollisionDispatcher {
 public:
  explicit Dispatcher(btCollisionConfiguration* config);
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
  void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                 btDispatcher* dispatcher) override;
  // The trigger pass's touches in the last collision pass, in pair-cache order.
  const std::vector<TriggerTouch>& triggerTouches() const { return touches_; }

 private:
  static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
  // Tests a pair in the trigger pass; false when it is Bullet's to compute.
  bool touchTest(const btCollisionObject* a, const btCollisionObject* b);

  std::vector<TriggerTouch> touches_;
};

// Bullet's dynamics world without its pass over kinematic bodies: the step's
// transform pass works out every kinematic body's velocity from its move,
// and Bullet's pass, which reads the pose that pass already replaced, would
// zero it (a walking zombie's leg would then hit a ragdoll standing still).
//
// Nor does it refresh every active object's broadphase box each step: the
// transform pass gives each object that moved its new box (a box depends
// only on the pose and the shape, and a new shape goes in afresh), so only
// bodies the simulation moves are left, and in a crowd those are a few
// ragdolls among thousands of animated limbs.
//
// Its islands are found among dynamic bodies only (see MoverIslands), and
// each dynamic body falls asleep after its own still time (see
// RigidbodySleep) rather than Bullet's one time for all.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* config);

  // Every object goes in through addCollisionObject; a rigid body leaves
  // through removeRigidBody, anything else through removeCollisionObject.
  void addCollisionObject(btCollisionObject* object, int group, int mask) override;
  void removeRigidBody(btRigidBody* body) override;
  void removeCollisionObject(btCollisionObject* object) override;

  // Kinematic bodies in contact with, or jointed to, a dynamic body get
  // their velocities first (see BodyState::turnFrom).
  void solveConstraints(btContactSolverInfo& info) override;

  // As btDiscreteDynamicsWorld::updateActivationState, over the dynamic
  // bodies only (a kinematic one never sleeps, and Bullet's pass leaves it
  // as it is) and with each body's own still time.
  void updateActivationState(btScalar stepSeconds) override;

  void updateAabbs() override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (!body->isStaticOrKinematicObject() && body->isActive()) updateSingleAabb(body);
    }
  }

 protected:
  void saveKinematicState(btScalar) override {}

 private:
  MoverIslands& islands() { return *static_cast<MoverIslands*>(m_islandManager); }
};

// The broadphase keeps only the pairs that matter (pairMatters). What that
// depends on changes only when an object goes into the world afresh (a new
// shape, trigger flag, body or kinematic flag) or changes its layer (which
// the step notices), so pairs never go stale.
class PairFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

}  // namespace gs::physics_detail

namespace gs {

struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& owner);
  ~Impl();

  PhysicsWorld& owner;
  btDefaultCollisionConfiguration config;
  physics_detail::Dispatcher dispatcher;
  physics_detail::LayeredBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  physics_detail::DynamicsWorld world;
  physics_detail::PairFilter filter;
  btVector3 gravity{0, -9.81f, 0};

  std::unordered_map<const Collider*, std::unique_ptr<physics_detail::ColliderState>> colliders;
  std::unordered_map<const Rigidbody*, std::unique_ptr<physics_detail::BodyState>> bodies;
  std::unordered_map<const CharacterJoint*, std::unique_ptr<physics_detail::JointState>> joints;
  // The same colliders and bodies in flat lists for the per-step passes,
  // which visit every one of them (a crowd has thousands).
  std::vector<physics_detail::ColliderState*> colliderList;
  std::vector<physics_detail::BodyState*> bodyList;
  // The colliders with a Bullet object of their own (not merged into a
  // body's compound): those the transform pass moves one by one.
  std::vector<physics_detail::ColliderState*> ownObjects;
  std::vector<physics_detail::BodyState*> dirtyBodies;
  std::vector<physics_detail::BodyState*> writeOrder;  // bodies dynamic in the world, parents first
  bool writeOrderDirty = true;                         // then writeOrder may name removed bodies
  bool jointsDirty = false;

  // A pair of colliders, the lower identity first; ordered by the two
  // identities, packed into one key.
  struct Pair {
    std::uint64_t key;
    Collider* a;
    Collider* b;
    bool operator<(const Pair& o) const { return key < o.key; }
    bool operator==(const Pair& o) const { return key == o.key; }
  };
  std::vector<Pair> triggerPairs;  // touching as of the last report, sorted
  std::vector<Pair> solidPairs;    // solid contacts with a dynamic body, sorted
  // The trigger report's working lists, kept from step to step.
  struct TriggerEvent {
    std::uint32_t hookBit;
    Collider* a;
    Collider* b;
  };
  std::vector<Pair> touchingNow;
  std::vector<TriggerEvent> triggerEvents;
  // While trigger reports are delivered: colliders taken out of the world
  // by the game's handlers, with a weak reference that tells whether they
  // still exist (every other collider of the report is still in the world).
  bool deliveringTriggers = false;
  std::vector<std::pair<const Collider*, Ref<Collider>>> removedWhileDelivering;
  struct ControllerContact {
    Ref<CharacterController> controller;
    Ref<Collider> other;
    ControllerColliderHit hit;
  };
  std::vector<ControllerContact> controllerContacts;

  // Lifecycle of the Bullet side.
  physics_detail::ColliderState* stateOf(const Collider& c) const;
  physics_detail::BodyState* nearestBody(const Collider& c) const;
  void buildShape(physics_detail::ColliderState& cs);
  void attach(physics_detail::ColliderState& cs);
  void detach(physics_detail::ColliderState& cs);
  void addOwnObject(physics_detail::ColliderState& cs);
  void removeOwnObject(physics_detail::ColliderState& cs);
  bool reshapeTriggerInPlace(physics_detail::ColliderState& cs);
  void rebuildBody(physics_detail::BodyState& bs);
  void applyBodyFlags(physics_detail::BodyState& bs);
  void removeBodyFromWorld(physics_detail::BodyState& bs);
  // Takes a rigid body out of Bullet's world and back in: its pairs are
  // found afresh (after a new layer or tag, or new flags).
  void repairBody(physics_detail::BodyState& bs);
  // Puts a built rigid body into Bullet's world, taking its pair traits.
  void addBodyToWorld(physics_detail::BodyState& bs);
  void markDirty(physics_detail::BodyState& bs);
  void rebuildJoint(physics_detail::JointState& js);
  // Enters a joint in its bodies' joint lists / takes it out of them.
  void linkJoint(physics_detail::JointState& js);
  void unlinkJoint(physics_detail::JointState& js);
  void dropJoint(physics_detail::JointState& js);
  void refreshJointsOf(physics_detail::BodyState& bs);
  // A joint whose bodies are all kinematic (a living zombie's bones) does
  // nothing, yet Bullet would sort it and look at both bodies every step:
  // its constraint waits outside Bullet's world, keeping its frames, until
  // one of its bodies turns dynamic.
  void placeJoint(physics_detail::JointState& js);
  // The joints a test picks, in the order of their identities: Bullet
  // solves constraints in the order they went in, so the joint map's own
  // order (by address) would make ragdolls fall differently from run to run.
  template <class Pick>
  std::vector<physics_detail::JointState*> jointsWhere(Pick pick) const {
    std::vector<physics_detail::JointState*> found;
    for (const auto& [j, js] : joints)
      if (pick(*js)) found.push_back(js.get());
    std::sort(found.begin(), found.end(), [](const physics_detail::JointState* x, const physics_detail::JointState* y) {
      return x->joint->id() < y->joint->id();
    });
    return found;
  }
  void placeJointsOf(const physics_detail::BodyState& bs);
  // Brings dirty bodies and joints up to date (before steps and queries).
  void ensureFresh();
  // When some object's tag, layer or hooks changed since the last look:
  // colliders and bodies whose layer or tag is new, or that gained a trigger
  // hook (so their trigger pairs matter now, see PairTraits), pair afresh.
  // Between looks every object sits in the broadphase under its own layer.
  void syncObjectTraits();
  std::uint64_t syncedTraitsGeneration = 0;
  // Whether every object is in the broadphase under its current layer, so a
  // query may walk only the layers its mask lets through.
  bool layersSettled() const { return owner.world().objectTraitsGeneration() == syncedTraitsGeneration; }

  // Bodies and colliders find the arrays that keep their transforms' world
  // poses (BonePoses): again whenever some array listed its bones afresh
  // or one joined the world.
  // Sorts the bodies into those the step poses every time and the bone
  // groups (see BoneGroup) as it goes. Only a change to what may be grouped
  // (a body on a skeleton's bone, or a skeleton's bones listed afresh) sorts
  // them all again; other bodies and colliders come and go one by one.
  void linkPoses();
  // A body or collider joining or leaving the world, as those lists see it.
  void bodyAdded(physics_detail::BodyState& bs);
  void bodyRemoved(physics_detail::BodyState& bs);
  void ownObjectAdded(physics_detail::ColliderState& cs);
  void ownObjectRemoved(physics_detail::ColliderState& cs);
  // A change to a body that may move it into a group or out of one.
  void groupingChanged(const physics_detail::BodyState& bs) {
    if (bs.poses || bs.boneGroup >= 0) poseLinksStale = true;
  }
  std::uint64_t poseLayoutsSeen = ~std::uint64_t{0};
  bool poseLinksStale = true;
  std::vector<physics_detail::BoneGroup> boneGroups;
  std::vector<physics_detail::BodyState*> stepBodies;      // every body in no bone group
  std::vector<physics_detail::ColliderState*> groupTouchers;  // triggers whose layers pair with a group's
  std::uint32_t groupLayersTouched = 0;                    // the layers that pair with some group
  // This step's boxes of what could touch a bone group: those triggers, and
  // dynamic bodies (grown by their move over a step).
  struct Box {
    btVector3 lo, hi;
  };
  std::vector<Box> groupTouches;
  // The colliders carrying a tag some group's triggers report (the player's),
  // and those tags' hashes, sorted.
  std::vector<physics_detail::ColliderState*> tagHolders;
  std::vector<std::uint32_t> wantedTags;
  // A collider joining or leaving a body or the world: the tag holders are
  // listed afresh when it carries a wanted tag.
  void tagHolderMayChange(const physics_detail::ColliderState& cs);
  double physicsTime = 0;     // seconds of steps so far
  float lastStepSeconds = 0.02f;
  // Where a group's bodies could be this step (its sphere), then whether
  // anything touches that or their boxes as they stand.
  void placeGroup(physics_detail::BoneGroup& g) const;
  bool groupTouched(const physics_detail::BoneGroup& g) const;
  // Poses a group's bodies, their velocities over the time since they were
  // last posed; true when some body's shape no longer fits (it is then
  // marked dirty).
  bool poseGroup(physics_detail::BoneGroup& g);
  // Step phase 1b: the groups that something touches take their poses.
  void followSkeletons();
  // Before a query: the groups behind whose sphere or boxes it could reach
  // take their poses, so that it finds every body where its bone is.
  // (A ray from `origin` along the unit `direction`, as far as `length`,
  // which may be infinite; `radius` grows it into a swept sphere.)
  void catchUpAlong(Vec3 origin, Vec3 direction, float length, float radius);
  void catchUpWithin(Vec3 lo, Vec3 hi);
  // Places every group behind for the queries, once for as long as no
  // transform changes: a zombie's line-of-sight rays come one after another.
  void placeGroupsBehind();
  std::uint32_t groupsPlacedAt = 0;  // Transform::changeCount() when they were
  bool groupsPlaced = false;         // since the groups were sorted
  // The group of a body about to be rebuilt or let go as a ragdoll.
  void catchUpGroupOf(const physics_detail::BodyState* bs);

  // The step's phases.
  // Everything that moved takes its new pose and broadphase box here, while
  // its data is at hand; Bullet's step then refreshes only dynamic bodies.
  void followTransforms(float stepSeconds);
  // Whether a body's shape no longer fits its transforms (a new scale, or a
  // collider on another object moved against it); it is then marked dirty.
  bool bodyReshaped(physics_detail::BodyState& bs, const physics_detail::WorldPose& pose);
  // A collider with an object of its own takes its transform's pose; false
  // when its scale changed (its shape is then to be built afresh).
  bool followOwnObject(physics_detail::ColliderState& cs);
  // A body in the world takes its transform's pose: a kinematic one with the
  // velocity of the move, a dynamic one placed by code jumps there.
  void followBody(physics_detail::BodyState& bs, const physics_detail::WorldPose& pose, float stepSeconds);
  void writeBack();
  void reportTriggers();
  void reportCollisions();
  void leaveAllPairsOf(const Collider& c);
  // Whether a collider of the trigger report being delivered still exists.
  bool stillExists(const Collider* c) const;

  btTransform objectPose(const physics_detail::ColliderState& cs) const;
  btTransform objectPose(const physics_detail::ColliderState& cs, const physics_detail::WorldPose& pose) const;
  btTransform bodyPose(const physics_detail::BodyState& bs) const;
  btTransform bodyPose(const physics_detail::BodyState& bs, Vec3 position, Quat rotation) const;
  // A moved kinematic body's new broadphase box.
  void moveBodyBox(physics_detail::BodyState& bs, const btTransform& pose);
};

// Delivery of a collision report to the components of an object (enabled,
// alive ones that have the hook).
void deliverCollision(SceneObject& to, const Collision& collision);
// The pair of two colliders, the lower identity first.
PhysicsWorld::Impl::Pair makePair(Collider* x, Collider* y);

}  // namespace gs
