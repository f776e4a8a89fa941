// [Missions][Quests] The quest graph and the mission objectives: the
// ordering walk over linear and branched graphs, the objective list built
// for a mission, each objective place completed by its own mover and by no
// other, the kill objective at the mission's own target, the helicopter
// pick-up's single wait, and the missions that need their objectives even
// after a kill-only mission in the same run.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/scene_loader.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/missions/heli_quest.h"
#include "game/missions/quest_button.h"
#include "game/missions/quest_flags.h"
#include "game/missions/quest_location.h"
#include "game/missions/quest_manager.h"
#include "game/progress/player_pref.h"
#include "mission_fixture.h"

namespace gs::test {
namespace {

using Status = QuestEvent::EventStatus;

// One row of the ordering walk's table. Ids are made at run time, so paths name events by their
// index, and orders[i] is the order expected for event i, with -1 for an event the walk never
// reaches.
struct GraphCase {
  const char* name;
  int events;
  std::vector<std::pair<int, int>> paths;  // by index of the event
  std::vector<int> orders;
};

// The order is the depth at which the walk first reaches an event, not its shortest distance. In
// the third row the direct path 0 to 2 would give event 2 the order 2, but the walk has already
// followed 0, 1, 2 and given it 3, which stays. Keeping the first order is also what ends the walk
// on the self path and on the loop back to the start.
TEST(QuestGraph, TheOrderingWalkGivesTheDepthOfFirstReach) {
  const GraphCase cases[] = {
      {"a chain with the self path on its last", 3, {{0, 1}, {1, 2}, {2, 2}}, {1, 2, 3}},
      {"a branch that joins again, and an island", 5, {{0, 1}, {0, 2}, {1, 3}, {2, 3}, {3, 3}}, {1, 2, 2, 3, -1}},
      {"a shorter route added later lowers nothing", 3, {{0, 1}, {1, 2}, {0, 2}}, {1, 2, 3}},
      {"a loop back to the start", 2, {{0, 1}, {1, 0}}, {1, 2}},
  };
  for (const GraphCase& c : cases) {
    Questing q;
    std::vector<QuestEvent*> e;
    for (int i = 0; i < c.events; ++i) e.push_back(q.AddObjectiveQuestEvent("Objective ", i + 1, nullptr));
    for (auto [from, to] : c.paths) q.AddPath(e[from]->GetId(), e[to]->GetId());
    // The walk starts from event 0 with order 1. The island in the second row has no path to it,
    // so it keeps the -1 that events are created with.
    q.BFS(e[0]->GetId(), 1);
    std::vector<int> orders;
    for (QuestEvent* ev : e) orders.push_back(ev->order);
    EXPECT_EQ(orders, c.orders) << c.name;
  }
}

// The number is joined straight onto the text, so the space before it has to come from the caller:
// "Search Tank" with 1 becomes "Search Tank1".
TEST(QuestGraph, EventsAreNamedAndFoundByTheirOwnIds) {
  Questing q;
  QuestEvent* a = q.AddQuestEvent("Reach Helipad ", 1, "", nullptr);
  QuestEvent* b = q.AddObjectiveQuestEvent("Search Tank", 1, nullptr);
  EXPECT_EQ(a->name, "Reach Helipad 1");
  EXPECT_EQ(b->name, "Search Tank1");
  EXPECT_FALSE(b->description.has_value());
  EXPECT_EQ(a->status, Status::WAITING);
  EXPECT_EQ(a->order, -1);
  // The id has the text form of a UUID: 36 characters, with dashes after groups of 8, 4, 4 and 4.
  ASSERT_EQ(a->GetId().size(), 36u);
  for (std::size_t dash : {8u, 13u, 18u, 23u}) EXPECT_EQ(a->GetId()[dash], '-');
  EXPECT_NE(a->GetId(), b->GetId());
  EXPECT_EQ(q.FindQuestEvent(b->GetId()), b);
  EXPECT_EQ(q.FindQuestEvent("no such id"), nullptr);
  // An id that finds no event must not leave a half-made path, since the walk and the completion
  // code would then follow an end that does not exist.
  q.AddPath(a->GetId(), "no such id");
  EXPECT_TRUE(a->pathlist.empty()) << "a path to an unknown event is not added";
}

// A mission's objective list on its own: the manager, the list, the pop-up,
// two objective places with trigger volumes, and a mover to walk in.
constexpr const char* kQuestScene = R"({"objects": [
  {"id": "listObject", "name": "List"},
  {"id": "popup", "name": "Popup"},
  {"id": "killPanel", "name": "Kill Panel", "components": [{"type": "Text", "id": "killText"}]},
  {"id": "placeFirst", "name": "First Place", "position": [0, 0, 0], "components": [
    {"type": "SphereCollider", "isTrigger": true, "radius": 2}, {"type": "QuestLocation", "mover": "Player"}]},
  {"id": "placeSecond", "name": "Second Place", "position": [40, 0, 0], "components": [
    {"type": "SphereCollider", "isTrigger": true, "radius": 2}, {"type": "QuestLocationKill"}]},
  {"id": "pickUp", "name": "Pick-up", "position": [-40, 0, 0], "components": [
    {"type": "SphereCollider", "isTrigger": true, "radius": 2}, {"type": "HeliQuest"}]},
  {"id": "mover", "name": "Mover", "position": [0, 0, 30], "components": [
    {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "SphereCollider", "radius": 0.4}]},
  {"id": "gpObject", "name": "GP_Manager", "components": [{"type": "QuestManager", "questPrintBox": "listObject",
    "buttonPrefab": "quest_row", "victoryPopup": "popup", "A": "killText", "ab": "killPanel",
    "B": "placeFirst", "I": "placeSecond", "G": "placeFirst", "J": "pickUp", "K": "placeFirst", "L": "pickUp"}]}
]})";

class QuestTest : public MissionTest {
 protected:
  // The mission number and the kill target are static, so they are set before the scene loads and
  // the manager can build its list from them. A failed ASSERT here returns only from load, not
  // from the test that called it.
  void load(int mission, int kills = 12) {
    PlayerPref::MissionNo = mission;
    PlayerPref::TotalEnemyToBeKilled = kills;
    ASSERT_EQ(SceneLoader::loadSceneJson(world, Json::parse(kQuestScene), "quests.json"), "");
    step();
  }
  QuestManager& manager() const { return *world.findObjectOfType<QuestManager>(); }
  QuestEvent& event(int i) const { return *manager().quest.questEvents.at(static_cast<std::size_t>(i)); }
  // Walks the mover into a place (or away) and lets physics see it.
  void moveTo(const std::string& tag, Vec3 at) {
    SceneObject& mover = object("Mover");
    mover.setTag(tag);
    mover.transform().setPosition(at);
    step(3);
  }
};

TEST_F(QuestTest, MissionOneListsItsObjectivesWithTheFirstCurrent) {
  load(1);
  ASSERT_EQ(manager().quest.questEvents.size(), 2u);
  EXPECT_EQ(event(0).name, "Objective 1");
  EXPECT_EQ(event(1).name, "Objective 2");
  EXPECT_EQ(event(0).status, Status::CURRENT);
  EXPECT_EQ(event(1).status, Status::WAITING);
  // The last event of the list is the manager's final one; completing it is what completes the
  // whole quest.
  EXPECT_EQ(manager().final, &event(1));
  EXPECT_EQ(text("Kill Panel"), "Hunt 12 Zombies");
  QuestButton* first = event(0).button.get();
  QuestButton* second = event(1).button.get();
  ASSERT_TRUE(first && second);
  // The row's text is the bold name, a line break and then the description, which is empty for an
  // objective event.
  EXPECT_EQ(first->eventName->getText(), "<b>Objective 1</b>\n");
  EXPECT_EQ(first->icon->texture, first->currentImage) << "the first row shows current though Setup showed waiting";
  EXPECT_EQ(second->icon->texture, second->waitingImage);
  EXPECT_EQ(&first->transform().parent()->gameObject(), &object("List"));
  EXPECT_FALSE(QuestFlags::ZombieKilledMission);
}

TEST_F(QuestTest, APlaceIsCompletedOnlyByItsMover) {
  load(1);
  // A zombie's body, a grenade or a spent case is not the player.
  for (const char* stranger : {"Untagged", "Head", "HitedEnemy", "Heli"}) {
    moveTo(stranger, {0, 0, 0});
    EXPECT_EQ(event(0).status, Status::CURRENT) << stranger << " completed the player's place";
    // The mover leaves between strangers, so each tag makes a fresh entry into the trigger. At 30
    // units away it is well outside the reach of 2 + 0.4.
    moveTo(stranger, {0, 0, 30});
  }
  moveTo("Player", {0, 0, 0});
  EXPECT_EQ(event(0).status, Status::DONE);
  EXPECT_EQ(event(0).button->icon->texture, event(0).button->doneImage);
  EXPECT_EQ(event(1).status, Status::CURRENT);
  EXPECT_TRUE(object("Popup").activeSelf());
  stepSeconds(QuestManager::kPopupSeconds + 0.1f);
  EXPECT_FALSE(object("Popup").activeSelf());
  // Only the first of two events is done, so the quest as a whole is still open.
  EXPECT_FALSE(PlayerPref::QuestCompleted);
}

TEST_F(QuestTest, TheKillObjectiveWaitsForTheMissionsOwnTarget) {
  load(1, 4);
  // The player's place has to be completed first, because that makes the kill objective current.
  moveTo("Player", {0, 0, 0});
  PlayerPref::ZombieKilled = 3;
  step(2);
  EXPECT_EQ(event(1).status, Status::CURRENT) << "three kills of four";
  // The kill event completes from the count alone, without the mover going anywhere, and as it is
  // the final event it completes the quest too.
  PlayerPref::ZombieKilled = 4;
  step();
  EXPECT_EQ(event(1).status, Status::DONE);
  EXPECT_TRUE(PlayerPref::QuestCompleted);
}

// The waits fit a pop-up time between 0.6 and 1.4 s. When the pop-up is checked first, 1.6 s have
// passed since the first completion but only 0.6 s since the second, so a timer left over from the
// first would already have hidden it. After 0.8 s more the second's own time is up.
TEST_F(QuestTest, ASecondCompletionShowsThePopupForItsFullTime) {
  load(1, 1);
  moveTo("Player", {0, 0, 0});
  stepSeconds(1.0f);
  PlayerPref::ZombieKilled = 1;
  step();
  ASSERT_EQ(event(1).status, Status::DONE);
  stepSeconds(0.6f);
  EXPECT_TRUE(object("Popup").activeSelf()) << "the first completion's timer does not hide the second's pop-up";
  stepSeconds(0.8f);
  EXPECT_FALSE(object("Popup").activeSelf());
}

// Replaces the mission's list with a diamond: start has order 1, left and right 2, end 3. The
// events have no row prefab, so only their statuses are looked at.
TEST_F(QuestTest, CompletingABranchMakesOnlyWaitingEventsOfTheNextOrderCurrent) {
  load(1);
  Questing& q = manager().quest;
  q.questEvents.clear();
  QuestEvent* start = q.AddObjectiveQuestEvent("Start ", 1, nullptr);
  QuestEvent* left = q.AddObjectiveQuestEvent("Left ", 2, nullptr);
  QuestEvent* right = q.AddObjectiveQuestEvent("Right ", 2, nullptr);
  QuestEvent* end = q.AddObjectiveQuestEvent("End ", 3, nullptr);
  q.AddPath(start->GetId(), left->GetId());
  q.AddPath(start->GetId(), right->GetId());
  q.AddPath(left->GetId(), end->GetId());
  q.AddPath(right->GetId(), end->GetId());
  // The walk must run before any completion, because the next events are chosen by their order and
  // new events still have -1.
  q.BFS(start->GetId(), 1);
  // final still refers to the mission's old list, so it has to be pointed at the new end before
  // the manager is asked to update.
  manager().final = end;
  start->status = Status::DONE;
  manager().UpdateQuestsOnCompletion(start);
  EXPECT_EQ(left->status, Status::CURRENT);
  EXPECT_EQ(right->status, Status::CURRENT);
  left->status = Status::DONE;
  // One finished branch is enough to open the end; the manager does not wait for right, which is
  // still current here.
  manager().UpdateQuestsOnCompletion(left);
  EXPECT_EQ(end->status, Status::CURRENT);
  end->status = Status::DONE;
  right->status = Status::DONE;
  // Right also has order 2, so this looks at end a second time. End is no longer waiting and is
  // left alone.
  manager().UpdateQuestsOnCompletion(right);
  EXPECT_EQ(end->status, Status::DONE) << "a done event is not made current again";
  EXPECT_FALSE(PlayerPref::QuestCompleted);
  // The quest completes when the final event itself is handed to the update. Its DONE status, set
  // by hand above, was not enough.
  manager().UpdateQuestsOnCompletion(end);
  EXPECT_TRUE(PlayerPref::QuestCompleted);
}

TEST_F(QuestTest, QuestMissionsAfterAKillOnlyMissionStillNeedTheirObjectives) {
  for (int mission : {1, 11, 13}) {
    // The flag is static and outlives a scene, so loading a quest mission has to clear it. If it
    // stayed true, the run would still count as kill-only.
    QuestFlags::ZombieKilledMission = true;  // as the kill-only mission before left it
    load(mission);
    EXPECT_FALSE(QuestFlags::ZombieKilledMission) << "mission " << mission;
    EXPECT_EQ(event(0).status, Status::CURRENT) << "mission " << mission;
    // The scene is left before the next mission loads, so the next pass reads its own list and not
    // this one.
    world.loadSceneNow("MainMenu");
  }
}

TEST_F(QuestTest, ThePickUpWaitsOnceForTheHelicopterWhileItsEventIsCurrent) {
  load(13);
  ASSERT_EQ(event(0).name, "Reach Helipad 1");
  ASSERT_EQ(event(1).name, "Wait and pick Heli1");
  HeliQuest* pickUp = object("Pick-up").getComponent<HeliQuest>();
  ASSERT_EQ(pickUp->qEvent, &event(1)) << "the set-up binds the pick-up";
  // The helicopter touches the pick-up while its event is still waiting, and that touch must not
  // start the wait.
  moveTo("Heli", {-40, 0, 0});
  EXPECT_FALSE(pickUp->waiting()) << "the helicopter before its event is current";
  moveTo("Heli", {0, 0, 30});
  moveTo("Player", {-40, 0, 0});
  // Reaching the first place completes "Reach Helipad 1", which makes the pick-up's event current.
  moveTo("Player", {0, 0, 0});
  ASSERT_EQ(event(1).status, Status::CURRENT);
  EXPECT_FALSE(pickUp->waiting()) << "the player is not the helicopter";
  moveTo("Heli", {-40, 0, 0});
  EXPECT_TRUE(pickUp->waiting());
  stepSeconds(4.0f);
  moveTo("Heli", {0, 0, 30});
  moveTo("Heli", {-40, 0, 0});
  // The wait runs on from the first touch. With 4 s before the second entry and 6 s after it, the
  // ten seconds are full; a wait restarted by the second entry would have only 6 s behind it.
  stepSeconds(HeliQuest::kPickUpSeconds - 4.0f);
  EXPECT_EQ(event(1).status, Status::DONE) << "ten seconds after the first touch";
  EXPECT_TRUE(PlayerPref::QuestCompleted);
  EXPECT_EQ(logCount("No Valued Given..."), 0);
}

// Mission 20 has no objectives, so the list stays empty, the kill panel is hidden and one line is
// logged. The pick-up never gets an event, so the helicopter's touch starts no wait even after the
// full pick-up time.
TEST_F(QuestTest, AnUnboundPickUpAndAnUnknownMissionDoNothing) {
  load(20);
  EXPECT_EQ(logCount("No Valued Given..."), 1);
  EXPECT_TRUE(manager().quest.questEvents.empty());
  EXPECT_FALSE(object("Kill Panel").activeSelf());
  moveTo("Heli", {-40, 0, 0});
  EXPECT_FALSE(object("Pick-up").getComponent<HeliQuest>()->waiting());
  stepSeconds(HeliQuest::kPickUpSeconds + 1);
  EXPECT_FALSE(PlayerPref::QuestCompleted);
}

}  // namespace
}  // namespace gs::test
