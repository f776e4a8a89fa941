// [Enemies][Behaviour] The behaviour mirror follows the animation only as a
// listed state's loop begins, and the driver fires the first row's trigger
// of each new behaviour, resetting the old one's.
#include "tests/game/enemies/enemy_fixture.h"

namespace gs::test {
namespace {

using B = EnemyBehaviorList;

// States without transitions: a trigger stays set until it is reset.
constexpr const char* kController = R"({
  "parameters": [{"name": "Idle", "type": "trigger"}, {"name": "Walk", "type": "trigger"},
                 {"name": "Run", "type": "trigger"}, {"name": "Attack1", "type": "trigger"},
                 {"name": "Other", "type": "trigger"}],
  "layers": [{"name": "Base", "defaultState": "Idle", "states": [
    {"name": "Idle", "clip": "zombie_idle"}, {"name": "Walk", "clip": "zombie_walk"},
    {"name": "Swing", "clip": "zombie_attack"}]}]})";

class BehaviourTest : public EnemyWorld {
 protected:
  EnemyParts enemy(std::vector<Behaviors> table) {
    EnemyOptions o;
    o.brain = false;
    o.controller = kController;
    o.table = std::move(table);
    return makeEnemy(o);
  }
};

TEST_F(BehaviourTest, MirrorAdoptsAListedStateOnlyInTheFirstTenthOfALoop) {
  struct Case {
    const char* state;
    float at;         // normalized time the state is played from
    B before;         // CurrentBehavior set beforehand
    B expected;
  } cases[] = {
      {"Walk", 0.02f, B::Idle, B::Walk},          // early in the loop: adopted
      {"Walk", 0.5f, B::Idle, B::Idle},           // late: nothing changes yet
      {"Swing", 0.02f, B::Attack2, B::Attack1},   // the first row of the state wins early
      {"Swing", 0.5f, B::Attack2, B::Attack2},    // late, the row already current stops the scan
      {"Idle", 0.5f, B::Run, B::Run},
  };
  for (const Case& c : cases) {
    EnemyParts e = enemy({{"Idle", B::Idle, "Idle"}, {"Walk", B::Walk, "Walk"}, {"Swing", B::Attack1, "Attack1"},
                          {"Swing", B::Attack2, "Other"}});
    frames(1);
    e.animator->Play(c.state, 0, c.at);
    frames(1);  // the animation takes the state
    e.control->CurrentBehavior = c.before;
    frames(1);
    EXPECT_EQ(e.control->CurrentBehavior, c.expected) << c.state << " from " << c.at;
    world.destroyNow(e.root);
  }
}

TEST_F(BehaviourTest, StateEnteredLateIsAdoptedWhenItsNextLoopBegins) {
  EnemyParts e = enemy({{"Walk", B::Walk, "Walk"}});
  frames(1);
  e.animator->Play("Walk", 0, 0.5f);
  frames(2);
  ASSERT_EQ(e.control->CurrentBehavior, B::Idle);
  float adoptedAt = -1;
  for (int i = 0; i < 200 && adoptedAt < 0; ++i) {
    float t = e.animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    frames(1);
    if (e.control->CurrentBehavior == B::Walk) adoptedAt = t;
  }
  EXPECT_GE(adoptedAt, 1.0f);
  EXPECT_LE(adoptedAt, 1.1f);
}

TEST_F(BehaviourTest, DriverFiresTheNewBehavioursTriggerAndResetsTheOld) {
  // Rows name states the controller lacks, so the mirror leaves the behaviour alone.
  EnemyParts e = enemy({{"Walking", B::Walk, "Walk"}, {"Running", B::Run, "Run"}, {"Striking", B::Attack1, "Attack1"},
                        {"Striking again", B::Attack1, "Other"}});
  frames(1);
  struct Step {
    B behaviour;
    std::vector<const char*> set;  // triggers set afterwards; the others are not
  } steps[] = {
      {B::Walk, {"Walk"}},
      {B::Run, {"Run"}},
      {B::Attack1, {"Attack1"}},  // the first row of a behaviour names its trigger
      {B::Jump, {}},              // a behaviour without a row fires nothing
      {B::Walk, {"Walk"}},
  };
  for (const Step& s : steps) {
    e.control->CurrentBehavior = s.behaviour;
    frames(1);
    EXPECT_EQ(e.driver->currentBehavior, s.behaviour);
    for (const char* trigger : {"Walk", "Run", "Attack1", "Other"}) {
      bool expected = std::find_if(s.set.begin(), s.set.end(), [&](const char* t) {
                        return std::string(t) == trigger;
                      }) != s.set.end();
      EXPECT_EQ(e.animator->GetBool(trigger), expected)
          << trigger << " after " << EnemyBehavior::name(s.behaviour);
    }
  }
}

TEST(EnemyBehaviourNames, ReadByNameOrNumberAndRefuseOthers) {
  struct Case {
    Json value;
    bool ok;
    B expected;
  } cases[] = {{"Attack2", true, B::Attack2}, {12, true, B::DistanceAttack}, {0, true, B::None},
               {"attack2", false, B::None}, {13, false, B::None}, {-1, false, B::None}, {1.5, false, B::None}};
  struct NoContext final : LoadContext {
    Object* resolve(const std::string&) const override { return nullptr; }
    const std::string& file() const override { return file_; }
    std::string file_ = "test";
  } ctx;
  for (const Case& c : cases) {
    B v = B::None;
    std::string err = FieldCodec<B>::decode(c.value, v, ctx);
    EXPECT_EQ(err.empty(), c.ok) << c.value.dump() << ": " << err;
    if (c.ok) {
      EXPECT_EQ(v, c.expected) << c.value.dump();
    }
  }
}

}  // namespace
}  // namespace gs::test
