// The mapping file: the shipped one gives the game every control it reads,
// a broken one is refused with a message naming the file and the entry, and
// a refused file leaves the mapping in use untouched.
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/paths.h"
#include "input_test_support.h"

namespace gs::test {
namespace {

// The index lookups give a negative number for a name the mapping lacks, so a control renamed or
// dropped in the shipped file fails here.
TEST(InputMapFile, TheShippedMappingHasEveryControlTheGameReads) {
  InputMap map;
  // An empty text means success. Anything else must end the test, because the checks below read
  // the map this call fills.
  ASSERT_EQ(InputMap::load(contentPath("settings/input.json"), map), "");
  EXPECT_GE(map.stickIndex("Joystick"), 0);
  EXPECT_GE(map.padIndex("Touchpad"), 0);
  for (const char* name : {"jump", "crouch", "fire", "reload", "zoom", "change"}) {
    int i = map.buttonIndex(name);
    // This has to stop the test: a lookup result of -1, cast to std::size_t on the next line,
    // would become a huge index far past the end of buttons.
    ASSERT_GE(i, 0) << name;
    EXPECT_TRUE(map.buttons[static_cast<std::size_t>(i)].onScreen) << name << " needs a place on the touch screen";
  }
  EXPECT_GE(map.virtualButtonIndex("Flashlight"), 0);
  EXPECT_GE(map.virtualButtonIndex("Reboot"), 0);
  EXPECT_NE(std::find(map.backKey.keys.begin(), map.backKey.keys.end(), SDL_SCANCODE_ESCAPE), map.backKey.keys.end());
  // The keyboard's walk and run lengths fall into the movement's walk band
  // (0.1 to 0.7) and run band (0.8 to 1.0, exclusive).
  EXPECT_GT(map.keyboardStick.walkLength, 0.1f);
  EXPECT_LT(map.keyboardStick.walkLength, 0.7f);
  EXPECT_GT(map.keyboardStick.runLength, 0.8f);
  EXPECT_LT(map.keyboardStick.runLength, 1.0f);
}

TEST(InputMapFile, TheWorldsInputStartsWithTheShippedMapping) {
  World world;
  // No setMap call comes first, so the mapping read below is the one the world's input begins with
  // by itself.
  Input& input = world.system<Input>();
  EXPECT_GE(input.map().buttonIndex("change"), 0);
  // Finding "change" does not prove the file was read, since InputMap::touchOnly() has that button
  // as well. The stick driven by the keyboard is what tells the two apart.
  EXPECT_GE(input.map().keyboardStick.stick, 0) << "not the touch-only fallback";
}

TEST(InputMapFile, BrokenEntriesAreNamedInTheMessage) {
  struct Case {
    const char* text;
    // Fragments that must all occur in the message, in any order: usually the path of the entry
    // and what is wrong with it.
    std::vector<std::string> mentions;
  };
  const std::vector<Case> cases = {
      {"[1, 2]", {"the file", "must be an object"}},
      {"{\"sticks\": {}", {"broken.json:1:14: syntax error while parsing object"}},
      {R"({"stick": {}})", {"unknown entry \"stick\""}},
      {R"({"sticks": {"Joystick": {"radius": 0.1}}})", {"sticks.Joystick", "needs an \"area\""}},
      {R"({"sticks": {"Joystick": {"area": [0, 0, 0.5, 0.5], "radius": 0}}})", {"sticks.Joystick.radius", "above 0"}},
      {R"({"sticks": {"Joystick": {"area": [0.8, 0, 0.5, 0.5]}}})", {"sticks.Joystick.area", "inside the screen"}},
      {R"({"sticks": {"Joystick": {"area": [0, 0, 1]}}})", {"sticks.Joystick.area", "[x, y, width, height]"}},
      {R"({"pads": {"Touchpad": {"area": [0, 0, 1, 1], "sensitivity": -1}}})", {"pads.Touchpad.sensitivity", "from 0"}},
      {R"({"buttons": {"fire": {"keys": ["Spcae"]}}})", {"buttons.fire.keys", "unknown key name \"Spcae\""}},
      {R"({"buttons": {"fire": {"mouse": ["thumb"]}}})", {"buttons.fire.mouse", "\"thumb\""}},
      {R"({"buttons": {"fire": {"gamepad": ["trigger"]}}})", {"buttons.fire.gamepad", "\"trigger\""}},
      {R"({"buttons": {"fire": {"keys": "F"}}})", {"buttons.fire.keys", "list of names"}},
      {R"({"buttons": {"fire": {"key": ["F"]}}})", {"buttons.fire", "unknown entry \"key\""}},
      {R"({"virtualButtons": {"Flashlight": {"area": [0, 0, 1, 1]}}})", {"virtualButtons.Flashlight", "unknown entry \"area\""}},
      {R"({"sticks": {"fire": {"area": [0, 0, 0.5, 0.5]}}, "buttons": {"fire": {}}})", {"buttons.fire", "used twice"}},
      {R"({"keyboardStick": {"stick": "Joystick"}})", {"keyboardStick.stick", "no sticks named \"Joystick\""}},
      {R"({"sticks": {"Joystick": {"area": [0, 0, 0.5, 0.5]}}, "keyboardStick": {"stick": "Joystick", "runLength": 1.5}})",
       {"keyboardStick.runLength", "to 1"}},
      {R"({"mouse": {"lookPad": "Touchpad"}})", {"mouse.lookPad", "no pads named \"Touchpad\""}},
      {R"({"mouse": {"invertY": "yes"}})", {"mouse.invertY", "true or false"}},
      {R"({"sticks": {"J": {"area": [0, 0, 0.5, 0.5]}}, "gamepad": {"moveStick": "middle", "move": "J"}})",
       {"gamepad.moveStick", "\"left\" or \"right\""}},
      {R"({"sticks": {"J": {"area": [0, 0, 0.5, 0.5]}}, "gamepad": {"move": "J"}})", {"gamepad", "go together"}},
      {R"({"gamepad": {"deadZone": 0.95}})", {"gamepad.deadZone", "0.9"}},
  };
  for (const auto& c : cases) {
    // Each case starts from a good mapping of its own, so damage done by one text cannot hide or
    // cause a failure in the next.
    InputMap map = parsedMap(kTestMap);
    std::string err = InputMap::parse(c.text, "broken.json", map);
    EXPECT_NE(err.find("input map broken.json"), std::string::npos) << c.text << "\n -> " << err;
    for (const auto& m : c.mentions) EXPECT_NE(err.find(m), std::string::npos) << c.text << "\n -> " << err;
    // "jump" stands first in kTestMap and occurs in none of the broken texts, so a map that was
    // cleared or partly overwritten would no longer find it at 0.
    EXPECT_EQ(map.buttonIndex("jump"), 0) << "a refused file leaves the map alone: " << c.text;
  }
}

TEST(InputMapFile, AMissingFileIsAClearError) {
  InputMap map;
  std::string err = InputMap::load("/nonexistent/input.json", map);
  EXPECT_NE(err.find("/nonexistent/input.json"), std::string::npos) << err;
  EXPECT_NE(err.find("cannot be read"), std::string::npos) << err;
}

TEST_F(InputTest, ARefusedFileKeepsTheMappingInUse) {
  std::string path = dataDir() + "/broken-input.json";
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // loadMap opens the file.
  std::ofstream(path) << R"({"buttons": {"fire": {"keys": ["NoSuchKey"]}}})";
  std::string err = input.loadMap(path);
  EXPECT_NE(err.find("NoSuchKey"), std::string::npos) << err;
  // Space is bound to "jump" by kTestMap only. The refused text names just "fire", so a
  // half-applied file would leave this key without effect.
  feed(keyEvent(SDL_SCANCODE_SPACE, true));
  frame();
  EXPECT_TRUE(input.action("jump", ActionEvent::Down)) << "the test mapping is still in use";
}

TEST_F(InputTest, AChangedFileTakesEffectWithoutRebuilding) {
  std::string path = dataDir() + "/remapped-input.json";
  std::ofstream(path) << R"({"pads": {"Touchpad": {"area": [0, 0, 1, 1]}},
                             "buttons": {"jump": {"keys": ["J"]}}})";
  ASSERT_EQ(input.loadMap(path), "");
  // Space goes down as well and stays down, to show that the old binding is gone and not merely
  // joined by the new one.
  feed(keyEvent(SDL_SCANCODE_SPACE, true));
  feed(keyEvent(SDL_SCANCODE_J, true));
  frame();
  EXPECT_TRUE(input.action("jump", ActionEvent::Down));
  // Only J is let go. If Space were still bound, it would keep "jump" held and no Up would be
  // read.
  feed(keyEvent(SDL_SCANCODE_J, false));
  frame();
  EXPECT_TRUE(input.action("jump", ActionEvent::Up)) << "Space no longer holds jump";
}

TEST(InputMapFile, TheTouchOnlyFallbackStillHasTheKit) {
  // Built in code with no file involved, so the names checked below must be kept in step with this
  // function by hand.
  InputMap map = InputMap::touchOnly();
  EXPECT_GE(map.stickIndex("Joystick"), 0);
  EXPECT_GE(map.padIndex("Touchpad"), 0);
  for (const char* name : {"jump", "crouch", "fire", "reload", "zoom", "change"})
    EXPECT_GE(map.buttonIndex(name), 0) << name;
}

}  // namespace
}  // namespace gs::test
