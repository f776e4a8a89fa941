// [World][Routines] Timed routines and scheduled calls: waits, pause, nesting
// and cancellation.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "probe.h"

namespace gs::test {
namespace {

// Sixty of these steps make one second, so frame counts turn into game time directly: 30 frames
// are 0.5 s.
constexpr float kFrame = 1.0f / 60.0f;

// Every test gets a fresh world, but the journal lives outside it and would carry entries over
// from an earlier test, so SetUp() empties it.
class Routines : public ::testing::Test {
 protected:
  void SetUp() override { journal().clear(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(kFrame);
  }
  World world{ProjectSettings::project()};
};

// `out` is held by reference for as long as the routine lives, so the vector must outlive it.
// `what` is taken by value because the routine still reads it after the caller's temporary string
// is gone.
Routine waitThenNote(std::vector<std::string>& out, float seconds, std::string what) {
  out.push_back("begin " + what);
  co_await wait_seconds(seconds);
  out.push_back(what);
}

// It suspends before its first note, so starting it leaves `out` unchanged until a later frame.
Routine inner(std::vector<std::string>& out) {
  co_await next_frame();
  out.push_back("inner");
}

// Awaiting inner() holds this routine back until inner() has finished, which fixes the order
// "inner", then "outer". The last wait runs on real time, so a time scale of 0 does not stop it.
Routine outer(std::vector<std::string>& out) {
  co_await inner(out);
  out.push_back("outer");
  co_await wait_real_seconds(0.05f);
  out.push_back("outer done");
}

TEST_F(Routines, ShouldRunUpToTheFirstWaitAtOnceThenResumeInGameTime) {
  std::vector<std::string> out;
  Probe& p = world.create("A").addComponent<Probe>();
  p.startRoutine(waitThenNote(out, 0.5f, "half"));
  EXPECT_EQ(out, (std::vector<std::string>{"begin half"}));
  frames(29);  // 0.483 s
  EXPECT_EQ(out.size(), 1u);
  frames(1);  // 0.5 s
  EXPECT_EQ(out.back(), "half");
}

TEST_F(Routines, ShouldHoldGameTimeWaitsButNotFrameWaitsWhilePaused) {
  std::vector<std::string> out;
  Probe& p = world.create("A").addComponent<Probe>();
  p.startRoutine(waitThenNote(out, 0.1f, "game"));
  p.startRoutine(outer(out));
  world.setTimeScale(0);
  frames(120);
  EXPECT_EQ(out, (std::vector<std::string>{"begin game", "inner", "outer", "outer done"}))
      << "frame and real-time waits continue while the game clock stands";
  world.setTimeScale(1);
  // Seven frames are 0.117 s. Six would be exactly 0.1 s and leave the result to float rounding.
  frames(7);
  EXPECT_EQ(out.back(), "game");
}

TEST_F(Routines, ShouldEndRoutinesWhenStoppedOrWhenTheirOwnerGoes) {
  std::vector<std::string> out;
  SceneObject& a = world.create("A");
  Probe& p = a.addComponent<Probe>();
  // Three routines with the same wait end in three ways: this one through its handle, the next
  // through the destruction of its object, the last through deactivation.
  RoutineHandle h = p.startRoutine(waitThenNote(out, 0.1f, "stopped"));
  p.startRoutine(waitThenNote(out, 0.1f, "owner gone"));
  SceneObject& b = world.create("B");
  Probe& q = b.addComponent<Probe>();
  q.startRoutine(waitThenNote(out, 0.1f, "deactivated"));
  p.stopRoutine(h);
  world.destroy(&a);
  b.setActive(false);
  // 30 frames are 0.5 s, five times the wait, so a routine that was still alive would have added
  // its second note by now.
  frames(30);
  EXPECT_EQ(out, (std::vector<std::string>{"begin stopped", "begin owner gone", "begin deactivated"}));
}

TEST_F(Routines, ShouldCallScheduledOperationsByNameAndCancelThem) {
  Probe& p = world.create("A").addComponent<Probe>();
  p.label = "p";
  world.step(kFrame);
  journal().clear();
  p.invoke("Poke", 0.1f);
  p.invoke("SetCount", 0.05f);
  EXPECT_TRUE(p.isInvoking("Poke"));
  world.setTimeScale(0);
  frames(30);
  EXPECT_TRUE(std::find(journal().begin(), journal().end(), "p:Poke") == journal().end())
      << "scheduled calls wait for game time";
  world.setTimeScale(1);
  // Cancelled while still pending: no game time has passed since it was scheduled, and the seven
  // frames below would have reached its 0.05 s.
  p.cancelInvoke("SetCount");
  frames(7);
  EXPECT_TRUE(std::find(journal().begin(), journal().end(), "p:Poke") != journal().end());
  EXPECT_FALSE(p.isInvoking("Poke"));
  EXPECT_TRUE(std::find(journal().begin(), journal().end(), "p:SetCount 0") == journal().end())
      << "a cancelled call never runs";
}

TEST_F(Routines, ShouldRepeatScheduledCallsAtTheirRate) {
  Probe& p = world.create("A").addComponent<Probe>();
  p.label = "p";
  p.invokeRepeating("Poke", 0.0f, 0.25f);
  frames(60);  // 1 s: calls at 0, 0.25, 0.5, 0.75, 1.0
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "p:Poke"), 5);
  // Without a name it cancels the repeating call too. The next 60 frames would otherwise have
  // added about four more.
  p.cancelInvoke();
  frames(60);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "p:Poke"), 5);
}

TEST_F(Routines, ShouldRejectOperationsWithTheWrongArgument) {
  Probe& p = world.create("A").addComponent<Probe>();
  // callOperation() returns an empty string on success and an error text otherwise.
  EXPECT_EQ(callOperation(p, "SetCount", OpArg(7)), "");
  EXPECT_EQ(p.lastInt, 7);
  EXPECT_NE(callOperation(p, "SetCount", OpArg(std::string("x"))), "");
  EXPECT_NE(callOperation(p, "Missing"), "");
  // The count is still 7, so the refused string argument did not touch the field.
  EXPECT_EQ(p.lastInt, 7);
}

}  // namespace
}  // namespace gs::test
