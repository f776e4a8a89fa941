// [AI][StateMachine] The generic agent: its state table, the switching
// protocol and its gate, targets and waypoints, and the scene registry.
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "game/ai/ai_state.h"
#include "game/ai/ai_state_machine.h"
#include "game/ai/ai_waypoint_network.h"
#include "game/missions/gp_flags.h"
#include "tests/game/ai/ai_fixture.h"

namespace gs::test {

// A state that returns what the test tells it and counts its calls.
class ScriptedState : public AIState {
  GS_COMPONENT(ScriptedState, AIState)

 public:
  // Read from a field, so this one class can stand in for any state type in an agent's table.
  AIStateType GetStateType() const override { return type; }
  AIStateType OnUpdate() override {
    ++updates;
    // Returning its own type keeps the agent in this state; any other value asks for a switch.
    return next;
  }
  void OnEnterState() override { ++enters; }
  void OnExitState() override { ++exits; }
  void SetStateMachine(AIStateMachine* sm) override {
    // The base call keeps the real link to the agent; the flag only records that an owner was
    // given, which an ignored duplicate never sees.
    AIState::SetStateMachine(sm);
    owned = true;
  }

  AIStateType type = AIStateType::Idle;
  AIStateType next = AIStateType::Idle;
  int updates = 0, enters = 0, exits = 0;
  bool owned = false;
};
GS_REGISTER_COMPONENT(ScriptedState)

namespace {

// Builds generic agents from scripted states, so the switching rules can be checked without any
// zombie behaviour.
class StateMachineTest : public AIWorld {
 protected:
  // An agent with the given scripted states (types in component order).
  AIStateMachine& makeAgent(std::vector<AIStateType> types, AIStateType initial,
                            std::vector<ScriptedState*>* states = nullptr) {
    SceneObject& o = world.create("Agent");
    // The state types are set after the components are added, so the agent must not wake and read
    // them before the loop is done.
    o.setActive(false);
    for (AIStateType t : types) {
      ScriptedState& s = o.addComponent<ScriptedState>();
      s.type = t;
      // By default each state asks to stay where it is; a test changes next to provoke a switch.
      s.next = t;
      // Handed back in component order, so s[0] is the first type in the list.
      if (states) states->push_back(&s);
    }
    AIStateMachine& sm = o.addComponent<AIStateMachine>();
    sm._currentStateType = initial;
    o.setActive(true);
    return sm;
  }
};

TEST_F(StateMachineTest, AnAgentWithoutItsInitialStateStaysInert) {
  std::vector<ScriptedState*> s;
  // The agent owns only a Patrol state but is told to begin in Idle.
  AIStateMachine& sm = makeAgent({AIStateType::Patrol}, AIStateType::Idle, &s);
  // If Patrol were updated by mistake it would ask for Pursuit, and the recorded type would no
  // longer be Idle.
  s[0]->next = AIStateType::Pursuit;
  frames(5);
  EXPECT_EQ(sm.currentState(), nullptr);
  EXPECT_EQ(sm.currentStateType(), AIStateType::Idle);
  // The agent does not fall back on the state it does have: Patrol is neither entered nor updated.
  EXPECT_EQ(s[0]->updates, 0);
  EXPECT_EQ(s[0]->enters, 0);
}

TEST_F(StateMachineTest, TheFirstStateOfATypeWinsAndTheSecondNeverGetsItsOwner) {
  std::vector<ScriptedState*> s;
  // Two states of the same type compete for one place in the table.
  AIStateMachine& sm = makeAgent({AIStateType::Idle, AIStateType::Idle}, AIStateType::Idle, &s);
  frames(3);
  EXPECT_EQ(sm.currentState(), s[0]);
  EXPECT_TRUE(s[0]->owned);
  // The duplicate is left out entirely: it gets no owner and no updates, so it must not count on
  // having an agent.
  EXPECT_FALSE(s[1]->owned);
  // One update per frame, the first frame included.
  EXPECT_EQ(s[0]->updates, 3);
  EXPECT_EQ(s[1]->updates, 0);
}

TEST_F(StateMachineTest, AMissingNextStateFallsBackToIdleAndReentersItNextFrame) {
  std::vector<ScriptedState*> s;
  AIStateMachine& sm = makeAgent({AIStateType::Idle, AIStateType::Patrol}, AIStateType::Patrol, &s);
  ScriptedState& idle = *s[0];
  ScriptedState& patrol = *s[1];
  // Frame 1: Patrol asks for Feeding, which has no state, so the agent leaves Patrol and enters
  // Idle instead.
  patrol.next = AIStateType::Feeding;  // no Feeding state on this agent
  frames(1);
  EXPECT_EQ(sm.currentState(), &idle);
  // The recorded type is the one asked for, not the one running, so currentState() and
  // currentStateType() disagree for this frame.
  EXPECT_EQ(sm.currentStateType(), AIStateType::Feeding);
  EXPECT_EQ(patrol.exits, 1);
  EXPECT_EQ(idle.enters, 1);
  frames(1);  // Idle returns Idle, which differs from the recorded Feeding
  EXPECT_EQ(sm.currentStateType(), AIStateType::Idle);
  EXPECT_EQ(idle.exits, 1);
  // Frame 2 compares Idle with the recorded Feeding, sees a difference and leaves and enters the
  // same Idle state once more.
  EXPECT_EQ(idle.enters, 2);
  frames(1);
  // From frame 3 on the recorded type matches what Idle returns, so nothing is entered again.
  EXPECT_EQ(idle.enters, 2);
}

TEST_F(StateMachineTest, NothingRunsBeforeTheMissionStarts) {
  // Lowered before the agent is made, so not even its first frame counts as part of the mission.
  GP_manager::isGameStarted = false;
  std::vector<ScriptedState*> s;
  AIStateMachine& sm = makeAgent({AIStateType::Idle, AIStateType::Alerted}, AIStateType::Idle, &s);
  // A switch is waiting from the start, so a single update that slipped through would show as
  // Alerted.
  s[0]->next = AIStateType::Alerted;
  frames(4);
  EXPECT_EQ(s[0]->updates, 0);
  EXPECT_EQ(sm.currentStateType(), AIStateType::Idle);
  GP_manager::isGameStarted = true;
  frames(1);
  // The first frame after the flag is raised runs one update and makes the switch in that same
  // frame.
  EXPECT_EQ(s[0]->updates, 1);
  EXPECT_EQ(sm.currentStateType(), AIStateType::Alerted);
}

TEST_F(StateMachineTest, AStateOverrideSwitchesOnlyToAnotherKnownState) {
  std::vector<ScriptedState*> s;
  AIStateMachine& sm = makeAgent({AIStateType::Idle, AIStateType::Alerted}, AIStateType::Idle, &s);
  // One frame first, so that the agent has entered Idle before it is overridden.
  frames(1);
  sm.SetStateOverride(AIStateType::Idle);     // already there
  sm.SetStateOverride(AIStateType::Pursuit);  // unknown
  // Neither refused request disturbs the running state. Unlike a state returned from OnUpdate, an
  // unknown override does not fall back to Idle.
  EXPECT_EQ(s[0]->exits, 0);
  sm.SetStateOverride(AIStateType::Alerted);
  // No frame runs in between: the override leaves the old state and enters the new one inside the
  // call.
  EXPECT_EQ(s[0]->exits, 1);
  EXPECT_EQ(s[1]->enters, 1);
  EXPECT_EQ(sm.currentState(), s[1]);
  EXPECT_EQ(sm.currentStateType(), AIStateType::Alerted);
}

TEST_F(StateMachineTest, AdoptingARecordKeepsItsTimeStampWhileSettingStampsNow) {
  AIStateMachine& sm = makeAgent({AIStateType::Idle}, AIStateType::Idle);
  // 30 frames of 1/60 s put the clock near 0.5 s, clear of the zero that an unset record would
  // show.
  frames(30);
  AITarget early;
  early.Set(AITargetType::Audio, nullptr, {1, 2, 3}, 4);
  float stamped = early.time();
  EXPECT_GT(stamped, 0.4f);
  frames(30);
  // Taking over a whole record copies its old time, so a target noticed 0.5 s ago still reads as
  // that old.
  sm.SetTarget(early);
  EXPECT_EQ(sm.target().time(), stamped);
  EXPECT_EQ(sm.targetPosition(), Vec3(1, 2, 3));
  sm.SetTarget(AITargetType::Waypoint, nullptr, {5, 0, 0}, 5);
  // Setting a target from its parts stamps the present, about 1.0 s here against 0.5 s for the
  // record.
  EXPECT_GT(sm.target().time(), stamped + 0.4f);
  // A target without a collider reports -1 as its collider id.
  EXPECT_EQ(sm.targetColliderID(), -1);
  sm.ClearTarget();
  EXPECT_EQ(sm.targetType(), AITargetType::None);
  // A cleared target is infinitely far away and not at distance 0, which would read as very close.
  EXPECT_EQ(sm.target().distance(), kInfinity);
  EXPECT_EQ(sm.target().time(), 0.0f);
}

// ---- Waypoints ----

class WaypointTest : public StateMachineTest {
 protected:
  // Lays count waypoints along x at 0, 10, 20 and so on, all at z = 5, so a position tells which
  // waypoint it is. A count of 0 gives a network with no waypoints.
  AIStateMachine& agentWithRoute(int count, bool random) {
    SceneObject& net = world.create("Route");
    network = &net.addComponent<AIWaypointNetwork>();
    for (int i = 0; i < count; ++i) {
      SceneObject& w = world.create("Waypoint " + std::to_string(i));
      w.transform().setPosition({static_cast<float>(i) * 10.0f, 0, 5});
      network->Waypoints.emplace_back(&w.transform());
    }
    SceneObject& o = world.create("Agent");
    o.setActive(false);
    AIStateMachine& sm = o.addComponent<AIStateMachine>();
    // The route must be set before the agent is switched on.
    sm._waypointNetwork.reset(network);
    sm._randomPatrol = random;
    o.setActive(true);
    return sm;
  }
  AIWaypointNetwork* network = nullptr;
};

TEST_F(WaypointTest, RoutesVisitTheirWaypointsInTheirOwnOrder) {
  struct Case {
    const char* name;
    int count;
    bool random;
  };
  for (Case c : {Case{"random over one", 1, true}, Case{"random over two", 2, true},
                 Case{"random over five", 5, true}, Case{"sequential over three", 3, false}}) {
    SCOPED_TRACE(c.name);
    AIStateMachine& sm = agentWithRoute(c.count, c.random);
    // Passing false reads the current waypoint without moving on, which gives the starting point
    // that the later steps are compared with.
    sm.GetWaypointPosition(false);
    std::vector<int> visited{sm.currentWaypoint()};
    for (int i = 0; i < 12; ++i) {
      // Passing true moves on first and returns the new waypoint, which also becomes the agent's
      // target.
      Vec3 p = sm.GetWaypointPosition(true);
      visited.push_back(sm.currentWaypoint());
      EXPECT_EQ(p, network->Waypoints[sm.currentWaypoint()]->position());
      EXPECT_EQ(sm.targetType(), AITargetType::Waypoint);
      EXPECT_EQ(sm.targetPosition(), p);
    }
    for (std::size_t i = 1; i < visited.size(); ++i) {
      // With one waypoint there is no other to choose, so a random route has to accept the same
      // one again.
      if (c.count == 1) EXPECT_EQ(visited[i], 0);
      else if (c.random) EXPECT_NE(visited[i], visited[i - 1]) << "a random route never repeats a waypoint";
      else EXPECT_EQ(visited[i], (visited[i - 1] + 1) % c.count) << "sequential routes wrap";
    }
    if (!c.random) {
      EXPECT_EQ(visited[0], 0);
    }
  }
}

TEST_F(WaypointTest, ARemovedWaypointLeavesTheTargetAsItWas) {
  AIStateMachine& sm = agentWithRoute(2, false);
  // An earlier target that has nothing to do with the route, to show that a failed lookup leaves
  // it alone.
  sm.SetTarget(AITargetType::Audio, nullptr, {7, 0, 7}, 3);
  // The list keeps its entry for the destroyed waypoint, so index 0 still exists but leads
  // nowhere.
  world.destroyNow(&network->Waypoints[0]->gameObject());
  bool found = true;
  // The zero vector alone could be a real place, so found is what tells failure from success.
  EXPECT_EQ(sm.GetWaypointPosition(false, &found), Vec3());
  EXPECT_FALSE(found);
  EXPECT_EQ(sm.targetType(), AITargetType::Audio);
  EXPECT_EQ(sm.targetPosition(), Vec3(7, 0, 7));
  // Moving on steps past the hole to waypoint 1, at x = 10, and the route works again.
  EXPECT_EQ(sm.GetWaypointPosition(true, &found), Vec3(10, 0, 5));
  EXPECT_TRUE(found);
}

TEST_F(WaypointTest, AnAgentWithoutARouteSetsNoTargetAndSaysSoOnce) {
  // -1 stands for an agent with no network at all and 0 for a network without waypoints; both must
  // behave alike.
  for (int count : {-1, 0}) {
    SCOPED_TRACE(count);
    // Each row counts its own warning, so the lines of the previous row are removed.
    log.clear();
    AIStateMachine* sm = nullptr;
    if (count < 0) {
      SceneObject& o = world.create("Lost");
      sm = &o.addComponent<AIStateMachine>();
    } else {
      sm = &agentWithRoute(0, true);
    }
    bool found = true;
    // The first call reads and the other two move on, so both paths are tried on the missing
    // route.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(sm->GetWaypointPosition(i > 0, &found), Vec3());
    EXPECT_FALSE(found);
    EXPECT_FALSE(sm->SetDestinationToWaypoint(true));
    EXPECT_EQ(sm->targetType(), AITargetType::None);
    // Four calls were made by now, yet the agent warned once.
    EXPECT_EQ(logCount("has no waypoints"), 1);
  }
}

// ---- Registry ----

TEST_F(StateMachineTest, TheFirstRegistrationUnderAKeyWins) {
  AIStateMachine& a = makeAgent({AIStateType::Idle}, AIStateType::Idle);
  AIStateMachine& b = makeAgent({AIStateType::Idle}, AIStateType::Idle);
  // Made-up keys, apart from those the agents register for themselves.
  registry->RegisterAIStateMachine(424242, &a);
  registry->RegisterAIStateMachine(424242, &b);
  EXPECT_EQ(registry->GetAIStateMachine(424242), &a);
  EXPECT_EQ(registry->GetAIStateMachine(999999), nullptr);
  // Agents and players are kept apart: a key used for an agent finds no player.
  EXPECT_EQ(registry->GetPlayerInfo(424242), nullptr);

  auto first = std::make_shared<PlayerInfo>();
  registry->RegisterPlayerInfo(7, first);
  // The second record is dropped, and the pointer check below shows that the first one was not
  // replaced.
  registry->RegisterPlayerInfo(7, std::make_shared<PlayerInfo>());
  EXPECT_EQ(registry->GetPlayerInfo(7), first.get());

  world.destroyNow(&a.gameObject());
  // The key is still taken, but the lookup must not hand out a pointer to a destroyed agent.
  EXPECT_EQ(registry->GetAIStateMachine(424242), nullptr) << "a destroyed agent reads as absent";
}

TEST_F(StateMachineTest, TheRegistryIsFoundLazilyAndIsAbsentInASceneWithoutOne) {
  EXPECT_EQ(GameSceneManager::instance(), registry);
  // Making a second world is enough to change the answer, so the registry found a moment ago is
  // not kept for a scene that has none.
  World other{ProjectSettings::project()};
  EXPECT_EQ(GameSceneManager::instance(), nullptr);
}

TEST_F(StateMachineTest, AnAgentRegistersItsColliderSensorAndBodyParts) {
  ZombieParts z = makeZombie();
  auto* capsule = z.root->getComponent<Collider>();
  EXPECT_EQ(registry->GetAIStateMachine(capsule->id()), z.zombie);
  EXPECT_EQ(registry->GetAIStateMachine(z.sensor->id()), z.zombie);
  // Body parts are registered under their rigidbody's id, while the capsule and the sensor go by
  // their collider's id.
  for (Rigidbody* part : {z.head, z.upperBody, z.lowerBody}) EXPECT_EQ(registry->GetAIStateMachine(part->id()), z.zombie);
  // Hips, chest and head; the sensor's body and the root's body are not counted.
  EXPECT_EQ(z.zombie->bodyParts().size(), 3u);
  EXPECT_EQ(registry->GetAIStateMachine(z.root->getComponent<Rigidbody>()->id()), nullptr)
      << "the agent's own body is not on the body-part layer";
}

// ---- Geometry helpers ----

TEST(AIStateGeometry, FindSignedAngleIsPositiveClockwiseFromAbove) {
  // Seen from above, +z to +x is a right turn and gives 90, and +z to -x gives -90. Exactly
  // opposite directions give 180, not -180, and a zero vector gives 0.
  struct Case {
    Vec3 from, to;
    bool ignoreY;
    float expected;
  };
  for (Case c : {Case{{0, 0, 1}, {1, 0, 0}, true, 90}, Case{{0, 0, 1}, {-1, 0, 0}, true, -90},
                 Case{{0, 0, 1}, {0, 0, 1}, true, 0}, Case{{0, 0, 1}, {0, 0, -1}, true, 180},
                 Case{{0, 0, 1}, {1, 5, 1}, true, 45}, Case{{0, 0, 1}, {0, 0, 0}, true, 0},
                 Case{{1, 0, 0}, {0, 0, -1}, true, 90}}) {
    EXPECT_NEAR(AIState::FindSignedAngle(c.from, c.to, c.ignoreY), c.expected, 1e-3f)
        << c.from.x << "," << c.from.z << " -> " << c.to.x << "," << c.to.z;
  }
}

TEST_F(StateMachineTest, ASensorSphereInWorldSpaceScalesItsCentreButDoesNotTurnIt) {
  SceneObject& o = world.create("Sphere");
  o.transform().setPosition({1, 2, 3});
  // A quarter turn that would move the centre if the conversion applied rotation.
  o.transform().setRotation(Quat::euler(0, 90, 0));
  o.transform().setLocalScale({2, 3, 0.5f});
  SphereCollider& s = o.addComponent<SphereCollider>();
  s.setCenter({1, 1, 1});
  s.setRadius(2);
  Vec3 p;
  float r = 0;
  AIState::ConvertSphereColliderToWorldSpace(&s, p, r);
  // The centre (1, 1, 1) times the scale (2, 3, 0.5) is (2, 3, 0.5); adding the position (1, 2, 3)
  // gives (3, 5, 3.5).
  EXPECT_EQ(p, Vec3(3, 5, 3.5f));
  // The radius grows by the largest of the three scales: 2 times 3.
  EXPECT_FLOAT_EQ(r, 6.0f);
  // Both outputs still hold the last result, so reading zeros proves that a null collider clears
  // them.
  AIState::ConvertSphereColliderToWorldSpace(nullptr, p, r);
  EXPECT_EQ(p, Vec3());
  EXPECT_EQ(r, 0.0f);
}

}  // namespace
}  // namespace gs::test
