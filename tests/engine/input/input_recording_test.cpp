// Recording a session's input and playing it back: what a replay feeds
// reads frame for frame as what was fed (keys, the bot's fingers, mouse
// look, a gamepad, focus, the screen's size, touch play, the window events
// handed to the interface); the header comes back as written; and a file
// that is foreign, cut short, damaged or from another build is refused with
// a line saying which, playing nothing.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/input_recording.h"
#include "input_test_support.h"
#include "tests/support/test_files.h"

namespace gs::test {
namespace {

// One frame of what the game reads, as text, so two runs compare line by line.
std::string readings(Input& in) {
  std::ostringstream out;
  Vec2 stick = in.axis("Joystick"), look = in.axis("Touchpad");
  out << "stick " << stick.x << "," << stick.y << " look " << look.x << "," << look.y;
  // The marks add up: "v" for Down, "=" for Press and "^" for Up. A button in its first held frame
  // reads "jumpv=", later held frames "jump=", and an idle one plain "jump".
  for (const char* b : {"jump", "fire"})
    out << " " << b << (in.action(b, ActionEvent::Down) ? "v" : "") << (in.action(b, ActionEvent::Press) ? "=" : "")
        << (in.action(b, ActionEvent::Up) ? "^" : "");
  // Screen size and touch play are part of the line because a replay has to bring them back too,
  // not just keys and axes.
  out << " W" << in.key("W", ActionEvent::Press) << " torch" << in.button("Flashlight", ActionEvent::Down)
      << " touch" << in.touchPlay() << " captured" << in.mouseCaptured() << " screen " << Screen::width() << "x"
      << Screen::height();
  return out.str();
}

// A session of a few seconds that feeds every kind of input at set frames.
void feedSession(Input& in, int frame, std::vector<SDL_Event>& windowEvents) {
  // The caller reuses one vector for the whole session. Without this, the two events of frame 10
  // would be handed on again in every later frame.
  windowEvents.clear();
  // Frames without a case feed nothing new, so they show how held input carries on: W goes down in
  // frame 1 and no key-up for it is ever fed.
  switch (frame) {
    case 1: in.handleEvent(keyEvent(SDL_SCANCODE_W, true)); break;
    case 3: in.moveStick("Joystick", {0.3f, 0.8f}); break;
    case 4: in.pressAction("jump"); break;
    case 5:
      in.releaseAction("jump");
      in.dragPad("Touchpad", {12, -4});
      break;
    case 6:
      // gameSide has already captured the mouse in this frame, so the motion is fed as mouse look.
      in.handleEvent(mouseMotionEvent(10, 10, 7, 3));
      in.handleEvent(mouseButtonEvent(SDL_BUTTON_LEFT, true, 10, 10));
      break;
    case 7: in.handleEvent(mouseButtonEvent(SDL_BUTTON_LEFT, false, 10, 10)); break;
    case 8:
      // 0.9 is well past the test mapping's dead zone of 0.2, and the right stick drives the
      // Touchpad there.
      in.handleEvent(padAxisEvent(3, SDL_CONTROLLER_AXIS_RIGHTX, 0.9f));
      in.handleEvent(keyEvent(SDL_SCANCODE_F, true));
      break;
    case 9:
      in.handleEvent(keyEvent(SDL_SCANCODE_F, false));
      in.setTouchPlayPinned(true);
      break;
    case 10:
      in.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
      // The size changes behind the input's back, through Screen and not through an event, so the
      // recorder has to pick it up by itself.
      Screen::setSize(800, 600);
      // These two go only into the list for the interface and not to handleEvent, which keeps the
      // two paths apart in the recording.
      windowEvents.push_back(mouseButtonEvent(SDL_BUTTON_LEFT, true, 40, 50));
      windowEvents.push_back(fingerEvent(SDL_FINGERMOTION, 2, 0.25f, 0.5f));
      break;
    case 11: in.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)); break;
    case 12:
      in.releaseStick("Joystick");
      in.releasePad("Touchpad");
      in.touchDown(5, {650, 100});
      break;
    case 13: in.touchUp(5, {650, 100}); break;
    default: break;
  }
}

// What the game itself does to the input, in a recorded session and in its
// replay alike: it takes the mouse to look around.
void gameSide(Input& in, int frame) {
  // Both runs call this before feeding the frame, so the capture is in place when the mouse motion
  // of frame 6 arrives.
  if (frame == 6) in.setMouseCaptured(true);
}

// The last input is fed in frame 13, counted from 0, so frames 14 and 15 also compare the state
// after everything is let go.
constexpr int kFrames = 16;

std::string eventText(const SDL_Event& e) {
  std::ostringstream out;
  out << e.type << " " << e.button.x << "," << e.button.y;
  if (e.type == SDL_FINGERMOTION) out << " finger " << e.tfinger.fingerId << " " << e.tfinger.x << "," << e.tfinger.y;
  return out.str();
}

class InputRecordingTest : public InputTest {
 protected:
  void SetUp() override {
    // The base set-up comes first in each test: it gives the screen size and mapping that the
    // session's positions rely on.
    InputTest::SetUp();
    path = freshTestDataDir() + "/session.gsinput";
  }

  RecordingHeader header() const {
    RecordingHeader h;
    h.build = "1.2.3";
    h.seed = 77;
    h.settings = {{"scene", "MainMenu"}, {"timeScale", "1"}};
    // The explicit length of 7 (three control bytes and "save") is needed because the text begins
    // with a zero byte, which would otherwise end it at once. It checks that file contents survive
    // as raw bytes.
    h.files = {{"GameData.dat", std::string("\0\1\2save", 7)}, {"prefs.json", "{}"}};
    return h;
  }

  // Records the session into `path`; returns each frame's readings and the
  // window events handed on.
  std::vector<std::string> record() {
    InputRecorder recorder;
    // Recording starts before the first input is fed, so frame 0 of the file is frame 0 of the
    // session.
    EXPECT_EQ(recorder.start(path, header(), input), "");
    std::vector<std::string> seen;
    std::vector<SDL_Event> events;
    for (int f = 0; f < kFrames; ++f) {
      gameSide(input, f);
      feedSession(input, f, events);
      for (const SDL_Event& e : events) {
        // Window events are noted before beginFrame and listed ahead of the frame's readings. The
        // replay hands them on during feed, before its step, so both lists come out in the same
        // order.
        recorder.noteWindowEvent(e);
        seen.push_back("interface " + eventText(e));
      }
      // The order matters: all input of the frame is fed before beginFrame, and the world steps
      // between beginFrame and endFrame.
      recorder.beginFrame(1.0f / 60);
      frame();
      recorder.endFrame();
      seen.push_back(readings(input));
    }
    // Finishing comes before anyone reads the file. The tests below load it as soon as this
    // function returns.
    EXPECT_EQ(recorder.finish(), "");
    EXPECT_EQ(recorder.frames(), static_cast<std::uint64_t>(kFrames));
    return seen;
  }

  std::string fileBytes() const {
    // Binary mode keeps the bytes exact on platforms that translate line ends; the damage tests
    // count offsets in them.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::string path;
};

TEST_F(InputRecordingTest, AReplayFeedsEveryFrameAsItWasFed) {
  const std::vector<std::string> recorded = record();
  // Recording left the screen at 800 x 600 from frame 10 on. The replay must start from the
  // recorded starting size and reach the new one through feed alone.
  Screen::setSize(1000, 500);

  InputReplay replay;
  ASSERT_EQ(replay.load(path, "1.2.3"), "");
  ASSERT_EQ(replay.frames(), static_cast<std::uint64_t>(kFrames));
  // A second world, so that nothing still held or pinned in the recorded one can make the replay
  // look right.
  World again;
  Input& in = again.system<Input>();
  in.setMap(parsedMap(kTestMap));
  std::vector<std::string> replayed;
  for (std::uint64_t f = 0; f < replay.frames(); ++f) {
    gameSide(in, static_cast<int>(f));
    // The frame's input goes in before the step, as in record(). The callback gets the events
    // meant for the interface.
    replay.feed(f, in, [&](const SDL_Event& e) { replayed.push_back("interface " + eventText(e)); });
    EXPECT_FLOAT_EQ(replay.frameSeconds(f), 1.0f / 60);
    again.step(replay.frameSeconds(f));
    replayed.push_back(readings(in));
  }
  // 16 lines of readings and 2 interface events make 18 on each side. Stopping on a mismatch keeps
  // the loop below from indexing past the shorter list.
  ASSERT_EQ(replayed.size(), recorded.size());
  for (std::size_t i = 0; i < recorded.size(); ++i) EXPECT_EQ(replayed[i], recorded[i]) << "line " << i;
  // The session moved things, so the comparison above saw them.
  EXPECT_GT(std::set<std::string>(recorded.begin(), recorded.end()).size(), 8u);
  // "jumpv=" is the frame in which the bot's press is first read, proof that the session reached
  // the buttons.
  EXPECT_TRUE(std::any_of(recorded.begin(), recorded.end(),
                          [](const std::string& s) { return s.find("jumpv=") != std::string::npos; }));
  Screen::setSize(1000, 500);
}

TEST_F(InputRecordingTest, TheHeaderComesBackAsWritten) {
  record();
  InputReplay replay;
  ASSERT_EQ(replay.load(path, "1.2.3"), "");
  const RecordingHeader& h = replay.header();
  EXPECT_EQ(h.build, "1.2.3");
  // The seed is optional, so its presence is settled before it is dereferenced.
  ASSERT_TRUE(h.seed);
  EXPECT_EQ(*h.seed, 77u);
  EXPECT_EQ(h.setting("scene"), "MainMenu");
  EXPECT_EQ(h.setting("timeScale"), "1");
  // A setting that was not recorded reads as empty text, not as an error.
  EXPECT_EQ(h.setting("mission"), "");
  ASSERT_EQ(h.files.size(), 2u);
  EXPECT_EQ(h.files[0].name, "GameData.dat");
  EXPECT_EQ(h.files[0].bytes, std::string("\0\1\2save", 7));
  EXPECT_EQ(h.files[1].bytes, "{}");
}

TEST_F(InputRecordingTest, AFileThatCannotBePlayedIsRefusedWithItsReason) {
  record();
  const std::string good = fileBytes();
  // The offsets used below, up to 30 from the front and 40 from the end, need a file long enough
  // for them to land in different parts.
  ASSERT_GT(good.size(), 200u);
  auto flipped = [&](std::size_t at) {
    std::string s = good;
    // XOR with a value other than zero changes the byte whatever it was, so the copy surely
    // differs from the good file.
    s[at] = static_cast<char>(s[at] ^ 0x5a);
    return s;
  };
  std::string otherVersion = good;
  // The byte at offset 8 belongs to the format number, which the message then reports as 9.
  otherVersion[8] = 9;
  struct Case {
    const char* what;
    std::string bytes;
    std::string build;
    const char* says;
  };
  // The offsets from the end go together: cutting 17 bytes takes away the closing record, while 30
  // and 40 bytes back lie before it, among the frames. For "another build" the bytes are intact
  // and only the build asked for differs.
  const Case cases[] = {
      {"empty", "", "1.2.3", "is not a Grave Shift input recording"},
      {"a save file", std::string("\0\1\0\0\0\xff\xff\xff\xff", 9), "1.2.3", "is not a Grave Shift input recording"},
      {"another format", otherVersion, "1.2.3", "is a recording of format 9"},
      {"cut in the header", good.substr(0, 20), "1.2.3", "cut short in its header"},
      {"header byte changed", flipped(30), "1.2.3", "its header does not match its checksum"},
      {"another build", good, "1.2.4", "was recorded by build 1.2.3, and this is build 1.2.4"},
      {"cut in a frame", good.substr(0, good.size() - 40), "1.2.3", "cut short"},
      {"no closing record", good.substr(0, good.size() - 17), "1.2.3", "did not end"},
      {"frame byte changed", flipped(good.size() - 30), "1.2.3", "is damaged"},
      {"more after the end", good + "x", "1.2.3", "more after its closing record"},
  };
  for (const Case& c : cases) {
    InputReplay replay;
    std::string why = replay.parse(c.bytes, "bug.gsinput", c.build);
    EXPECT_NE(why.find(c.says), std::string::npos) << c.what << ": " << why;
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // message begins with the file's name.
    EXPECT_EQ(why.rfind("bug.gsinput ", 0), 0u) << c.what << ": the file is named first: " << why;
    EXPECT_NE(why.find("nothing is played"), std::string::npos) << c.what;
    EXPECT_EQ(replay.frames(), 0u) << c.what << ": nothing to play";
  }
  InputReplay replay;
  // The control case: the same bytes, unchanged, are accepted, so the refusals above come from the
  // changes made to them.
  EXPECT_EQ(replay.parse(good, "bug.gsinput", "1.2.3"), "") << "the file itself is sound";
  EXPECT_NE(replay.load(path + ".missing", "1.2.3").find("cannot read"), std::string::npos);
}

TEST_F(InputRecordingTest, EveryCutAndEveryChangedByteIsRefused) {
  record();
  const std::string good = fileBytes();
  // Runs from the empty file to one byte short; the full length is left out because it is the good
  // file.
  for (std::size_t n = 0; n < good.size(); ++n) {
    InputReplay replay;
    EXPECT_NE(replay.parse(good.substr(0, n), "cut", "1.2.3"), "") << "cut to " << n << " bytes";
    EXPECT_EQ(replay.frames(), 0u);
  }
  for (std::size_t at = 0; at < good.size(); ++at) {
    // The lowest and the highest bit stand for small and large changes: a byte 0x41 becomes 0x40
    // and then 0xC1. Testing two bits keeps the time down, as each try parses the whole file.
    for (int bit : {0, 7}) {
      std::string bytes = good;
      bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit));
      InputReplay replay;
      EXPECT_NE(replay.parse(bytes, "changed", "1.2.3"), "") << "bit " << bit << " of byte " << at;
      EXPECT_EQ(replay.frames(), 0u);
    }
  }
}

TEST_F(InputRecordingTest, ARecordingThatCannotBeWrittenSaysSo) {
  InputRecorder recorder;
  // Nothing has been recorded in this test, so the path does not exist and cannot serve as a
  // folder.
  std::string why = recorder.start(path + "/no/such/folder/x.gsinput", header(), input);
  EXPECT_NE(why.find("cannot write the recording"), std::string::npos) << why;
  // A failed start must not leave the recorder believing that it is running.
  EXPECT_FALSE(recorder.recording());
}

}  // namespace
}  // namespace gs::test
