// [Missions][Briefing] The widgets around a mission: the typewriters of the
// briefing, the task banner, the first missions' information panel, the
// choice of introduction, and the slow motion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_loader.h"
#include "engine/ui/text.h"
#include "game/missions/gp_animation.h"
#include "game/missions/info.h"
#include "game/missions/start_level_info.h"
#include "game/missions/time_manager.h"
#include "game/missions/typewriter.h"
#include "game/progress/player_pref.h"
#include "mission_fixture.h"

namespace gs::test {
namespace {

// Components refer to each other by id, and these links carry the tests: the first line hands over
// to the second, and the second knows the panel that holds both. The second line has no text of
// its own and takes it from the mission table by its flag.
constexpr const char* kBriefingScene = R"({"objects": [
  {"id": "table", "name": "AllMissionInfo", "components": [{"type": "AllMissionInfo", "id": "info", "table": "missions"}]},
  {"id": "gpObject", "name": "GP_Manager", "components": [
    {"type": "GP_animation", "id": "banner", "TargetTextObject": "bannerObject", "TxtTargetTask": "bannerText"},
    {"type": "TimeManager", "id": "slow"}]},
  {"id": "bannerObject", "name": "Banner", "active": false, "children": [
    {"id": "bannerTextObject", "name": "Banner Text", "components": [{"type": "Text", "id": "bannerText"}]}]},
  {"id": "panel", "name": "Briefing", "children": [
    {"id": "firstLine", "name": "First", "components": [{"type": "Text", "id": "firstText"},
      {"type": "Typewriter", "id": "first", "textToWrite": "ABCDEFGHIJ", "letterDelay": 0.02,
       "MissionDetailsTextField": "firstText", "nextTypewriter": "second"}]},
    {"id": "secondLine", "name": "Second", "components": [{"type": "Text", "id": "secondText"},
      {"type": "Typewriter", "id": "second", "IsName": true, "letterDelay": 0.02,
       "MissionDetailsTextField": "secondText", "ObAllmissoninfo": "info", "info": "panel"}]}]}
]})";

class BriefingTest : public MissionTest {
 protected:
  void SetUp() override {
    // The loader returns its error as text, so an empty string means the scene was built.
    ASSERT_EQ(SceneLoader::loadSceneJson(world, Json::parse(kBriefingScene), "briefing_scene.json"), "");
    step();
    first = object("First").getComponent<Typewriter>();
    second = object("Second").getComponent<Typewriter>();
  }
  // The scene owns both typewriters. These are plain pointers that hold good as long as its
  // objects do.
  Typewriter* first = nullptr;
  Typewriter* second = nullptr;
};

TEST_F(BriefingTest, ATenLetterLineTypesInAFifthOfASecondAndStartsTheNextWithItsLastLetter) {
  first->StartTyping();
  EXPECT_EQ(text("First"), "A") << "the first letter comes at once";
  int frames = 0;
  // The frame limit ends the loop if typing stalls, so the test fails and does not hang.
  while (text("First").size() < 10 && frames < 60) {
    EXPECT_TRUE(text("Second").empty()) << "the next line waits for the last letter";
    step();
    ++frames;
  }
  EXPECT_EQ(text("First"), "ABCDEFGHIJ");
  // The first letter has no pause before it, so ten letters take 9 x 0.02 = 0.18 s. Two frames of
  // tolerance are left because letters can appear only on a frame.
  EXPECT_NEAR(frames * kFrame, 0.18f, 2 * kFrame) << "nine pauses of 0.02 s between ten letters";
  EXPECT_FALSE(text("Second").empty()) << "the next line starts with the last letter, not after its pause";
  // The index counts finished lines, and a line counts as finished one pause after its last
  // letter. The next line has already begun by then, so the index cannot be used to tell when it
  // starts.
  EXPECT_EQ(first->detailsTypingIndex, 0) << "finished only after the last letter's pause";
  step(3);
  EXPECT_EQ(first->detailsTypingIndex, 1);
}

TEST_F(BriefingTest, SkippingHalfwayLeavesTheLineHalfTypedAndUnfinished) {
  first->StartTyping();
  step(6);
  first->doSkip = true;
  step(30);
  std::string typed = text("First");
  EXPECT_GT(typed.size(), 1u);
  EXPECT_LT(typed.size(), 10u);
  // A skipped line does not count as finished and does not start the next one. Whoever skips has
  // to move the briefing on by other means.
  EXPECT_EQ(first->detailsTypingIndex, 0);
  EXPECT_TRUE(text("Second").empty());
  // The skip mark is still set from before, so starting again must clear it as well as the
  // half-typed text.
  first->StartTyping();
  step(30);
  EXPECT_EQ(text("First"), "ABCDEFGHIJ") << "a new start types the line afresh";
}

TEST_F(BriefingTest, LinesComeFromTheMissionTableByTheirFlag) {
  PlayerPref::MissionNo = 2;
  second->StartTyping();
  step(120);
  EXPECT_EQ(text("Second"), "Mission: Closing Time");
  // From here the text is asked for directly, with no typing. Each flag is cleared before the next
  // is set, so the result does not depend on which flag is looked at first.
  second->IsName = false;
  second->IsLocation = true;
  EXPECT_EQ(second->chosenText(), "Location: Market Row, the Shops");
  second->IsLocation = false;
  second->IsDate = true;
  EXPECT_EQ(second->chosenText(), "Date: 15 November, 02:40");
  second->IsDate = false;
  second->IsInitialize = true;
  EXPECT_EQ(second->chosenText(), "Initializing Mission Sequence.......");
  PlayerPref::MissionNo = 40;
  second->IsInitialize = false;
  second->IsName = true;
  EXPECT_EQ(second->chosenText(), "Mission: ") << "a mission the table lacks has no name, and no crash";
}

TEST_F(BriefingTest, AnAccentedLetterIsTypedWhole) {
  first->textToWrite = "Caf\xc3\xa9!";
  // The accented letter takes two bytes in UTF-8. Typing byte by byte would show half a letter for
  // one pause and add a broken sixth stage to the list below.
  first->letterDelay = 0.1f;
  first->StartTyping();
  std::vector<std::string> seen{text("First")};
  // Only changes are recorded, since a pause of 0.1 s leaves the same text standing for several
  // frames.
  for (int i = 0; i < 60; ++i) {
    step();
    if (text("First") != seen.back()) seen.push_back(text("First"));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"C", "Ca", "Caf", "Caf\xc3\xa9", "Caf\xc3\xa9!"}));
}

TEST_F(BriefingTest, EndingTheBriefingShowsTheTaskBannerForTenSecondsAndHidesThePanel) {
  PlayerPref::MissionTask = "Clear Market Row";
  second->delayf();
  EXPECT_FALSE(object("Briefing").activeSelf());
  SceneObject& banner = object("Banner");
  EXPECT_TRUE(banner.activeSelf());
  EXPECT_EQ(text("Banner"), "Clear Market Row");
  // The banner is shown at 0 s and again at 6 s. At 12 s the first hide, due at 10 s, must not
  // have happened, and by 16.5 s the second, due at 16 s, must have.
  stepSeconds(6);
  auto* tasks = object("GP_Manager").getComponent<GP_animation>();
  tasks->TargetTaskTextShow();  // shown again before the first showing ends
  stepSeconds(6);
  EXPECT_TRUE(banner.activeSelf()) << "the earlier showing's hide is called off";
  stepSeconds(4.5f);
  EXPECT_FALSE(banner.activeSelf());
  tasks->ExtraTaskCompleteShow("Diffuse Bomb  1/2");
  EXPECT_TRUE(banner.activeSelf()) << "the banner shows again after it has gone";
  EXPECT_EQ(text("Banner"), "Diffuse Bomb  1/2");
}

TEST_F(BriefingTest, SlowMotionEndsAfterItsLengthUnlessTheGameStoppedMeanwhile) {
  auto* slow = object("GP_Manager").getComponent<TimeManager>();
  slow->DoSlowmotion();
  EXPECT_FLOAT_EQ(world.time().timeScale, 0.05f);
  // The physics step shrinks with the time scale, 0.02 x 0.05 = 0.001, and has to be put back
  // whenever slow motion ends.
  EXPECT_FLOAT_EQ(world.time().fixedDeltaTime, 0.001f);
  // The two checks, at 1.9 s and 2.1 s, enclose a length of two seconds. It is not stretched by
  // the slow motion itself, which would make it last 40 s.
  stepSeconds(1.9f);
  EXPECT_FLOAT_EQ(world.time().timeScale, 0.05f);
  stepSeconds(0.2f);
  EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);
  EXPECT_FLOAT_EQ(world.time().fixedDeltaTime, 0.02f);

  slow->DoSlowmotion();
  world.setTimeScale(0.0f);  // paused in the middle
  // When its time is up, slow motion restores the physics step but leaves a time scale of 0 alone,
  // as setting it to 1 would undo the pause.
  stepSeconds(3);
  EXPECT_EQ(world.time().timeScale, 0.0f) << "the pause stays";
  EXPECT_FLOAT_EQ(world.time().fixedDeltaTime, 0.02f);
  world.setTimeScale(1.0f);

  slow->DoSlowmotion();
  // Switching the object off stops its pending end, so the physics step must be restored at that
  // moment or it would stay at 0.001.
  object("GP_Manager").setActive(false);  // the scene goes in slow motion
  EXPECT_FLOAT_EQ(world.time().fixedDeltaTime, 0.02f);
}

// The banner, both panels, the title and the skip button all start switched off, so whatever is
// found on was turned on by the components. The intro object starts on, and replays are expected
// to turn it off.
constexpr const char* kIntroScene = R"({"objects": [
  {"id": "gpObject", "name": "GP_Manager", "components": [
    {"type": "GP_animation", "id": "banner", "TargetTextObject": "bannerObject"},
    {"type": "StartLevel_info", "startLevel": "intro", "Level_One_info": "firstInfo", "other_level_info": "briefing"}]},
  {"id": "bannerObject", "name": "Banner", "active": false},
  {"id": "intro", "name": "Intro", "children": [
    {"id": "firstInfo", "name": "First Info", "active": false, "components": [
      {"type": "Info", "title": "title", "skip": "skip", "Missioninfosimple": "briefing", "skiptime": 15}],
     "children": [{"id": "title", "name": "Title", "active": false}, {"id": "skip", "name": "Skip", "active": false}]},
    {"id": "briefing", "name": "Briefing Panel", "active": false}]}
]})";

TEST_F(MissionTest, TheIntroductionFitsHowTheMissionWasEntered) {
  const struct {
    int mission;
    bool fromMenu;
    bool firstInfo, briefing, intro;
  } cases[] = {{0, true, true, false, true},  {1, true, true, false, true},  {2, true, false, true, true},
               {13, true, false, true, true}, {0, false, false, false, false}, {5, false, false, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("mission " + std::to_string(c.mission) + (c.fromMenu ? " from the menus" : " replayed"));
    // Each case gets a world of its own, so no panel left open by one case can pass for the result
    // of the next.
    World scene(world.settings());
    PlayerPref::MissionNo = c.mission;
    // Both values are set before loading because the introduction is chosen as the scene starts,
    // and that choice also clears the mark.
    PlayerPref::IsComeFromMenu = c.fromMenu;
    ASSERT_EQ(SceneLoader::loadSceneJson(scene, Json::parse(kIntroScene), "intro_scene.json"), "");
    scene.step(kFrame);
    auto named = [&](const char* name) {
      SceneObject* found = nullptr;
      scene.forEachObject([&](SceneObject& o) {
        if (o.name() == name) found = &o;
      });
      return found;
    };
    EXPECT_EQ(named("First Info")->activeSelf(), c.firstInfo);
    EXPECT_EQ(named("Briefing Panel")->activeSelf(), c.briefing);
    EXPECT_EQ(named("Intro")->activeSelf(), c.intro);
    // The banner comes at once with the information panel or on a replay. Where the briefing opens
    // it stays hidden, since the end of the briefing shows it.
    EXPECT_EQ(named("Banner")->activeSelf(), c.firstInfo || !c.fromMenu) << "the task banner";
    EXPECT_FALSE(PlayerPref::IsComeFromMenu) << "the mark is used up";
  }
}

TEST_F(MissionTest, TheFirstMissionsPanelShowsTheBriefingAfterItsTimeUnlessSkipped) {
  for (bool skipped : {false, true}) {
    SCOPED_TRACE(skipped ? "skipped" : "watched");
    World scene(world.settings());
    PlayerPref::MissionNo = 0;
    PlayerPref::IsComeFromMenu = true;
    ASSERT_EQ(SceneLoader::loadSceneJson(scene, Json::parse(kIntroScene), "intro_scene.json"), "");
    auto stepFor = [&](float seconds) {
      // Seconds become whole frames, and the added half rounds to the nearest one, so a product
      // just under a whole number does not lose a frame.
      for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) scene.step(kFrame);
    };
    stepFor(0.2f);
    Info* info = scene.findObjectOfType<Info>();
    ASSERT_TRUE(info);
    SceneObject* title = info->title.get();
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->activeSelf()) << "the title comes in";
    if (skipped) info->skipinfo();
    stepFor(14.7f);
    SceneObject* briefing = scene.find("Intro/Briefing Panel");
    // The panel is in the scene from the start but switched off, and find does not return it in
    // that state. A null here means not yet shown, at 14.9 s of the 15.
    EXPECT_EQ(briefing, nullptr) << "not before its time";
    stepFor(0.5f);
    briefing = scene.find("Intro/Briefing Panel");
    // By 15.4 s the briefing must be open if the panel was watched. Skipping at 0.2 s must have
    // called off that timed opening.
    EXPECT_EQ(briefing != nullptr, !skipped);
    stepFor(1.0f);
    // The search is made afresh because the panel is removed by now, at 16.4 s, and the pointers
    // taken earlier no longer lead to a living object.
    EXPECT_EQ(scene.findObjectOfType<Info>(true), nullptr) << "the panel goes a second after its time";
  }
}

}  // namespace
}  // namespace gs::test
