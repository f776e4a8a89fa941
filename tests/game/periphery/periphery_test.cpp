// [Periphery] Share and rate (the clipboard, and the browser only for a
// plain https address from the settings file), the camera flight along its
// paths, and the look pad's saved sensitivity.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/services/app_links.h"
#include "engine/services/ui_animation.h"
#include "engine/ui/text.h"
#include "game/periphery/flythrough_camera_controller.h"
#include "game/periphery/share_and_rate.h"
#include "game/periphery/testtouch.h"
#include "game/progress/game_controller.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_files.h"

namespace gs::test {
namespace {

// Preferences, the GameController instance, the links and the animation switch are shared by the
// whole process, so they are reset both before and after each test. Otherwise one test's desktop
// or saved values would reach the next.
class PeripheryTest : public ::testing::Test {
 protected:
  PeripheryTest() {
    // The data directory is renewed before the preferences are reopened, so they do not keep
    // values loaded by an earlier test.
    freshTestDataDir();
    PlayerPrefs::reopen();
    GameController::instance.reset();
    AppLinks::forgetOpenedUrls();
    AppLinks::setDesktop({});
  }
  ~PeripheryTest() override {
    // The recording desktop holds lambdas that capture this fixture. They must be dropped here, or
    // AppLinks would keep calling into a destroyed object.
    AppLinks::setDesktop({});
    AppLinks::forgetOpenedUrls();
    // Adding the flight switches automatic animation off and nothing in its test switches it back
    // on.
    UIAnimation::setAutoAnimation(true);
    GameController::instance.reset();
    PlayerPrefs::reopen();
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(1.0f / 60);
  }
  // Adding 0.5 rounds to the nearest frame. Without it a product such as 5.1 * 60, if it fell just
  // under 306 as a float, would be cut to 305 frames.
  void stepSeconds(float s) { step(static_cast<int>(s * 60 + 0.5f)); }
  // A desktop that records what it is handed.
  void installDesktop() {
    // Returning true tells AppLinks that the desktop took the address or the text.
    AppLinks::setDesktop({.openInBrowser = [this](const std::string& a) { browsed.push_back(a); return true; },
                          .copyText = [this](const std::string& t) { copied.push_back(t); return true; }});
  }
  // Each call builds a new Share object with its own notice text, so a test that calls it twice
  // does not read the first one's notice.
  ShareAndRate& shareButtons() {
    ShareAndRate& s = world.create("Share").addComponent<ShareAndRate>();
    s.subject = "Grave Shift";
    s.body = "Keep the streets clear until dawn.";
    s.notice.reset(&world.create("Notice").addComponent<Text>());
    return s;
  }

  World world;
  LogCapture log;
  std::vector<std::string> browsed, copied;
};

// The check is strict on purpose of the table: the scheme must be lower case, the host needs a dot
// and no empty part, and an underscore in the host is refused. A space, a line break, a quote or
// an @ is refused even in the path, while a query and a fragment are allowed.
TEST(PlainHttpsAddress, OnlyAPlainHttpsAddressGoesToTheBrowser) {
  const struct {
    const char* address;
    bool plain;
  } cases[] = {{"https://graveshift.example.org/store", true},
               {"https://graveshift.example.org", true},
               {"https://shop.example.org/app?id=gs&ref=menu#top", true},
               {"http://graveshift.example.org/store", false},
               {"HTTPS://graveshift.example.org", false},
               {"https://", false},
               {"https:///store", false},
               {"https://localhost/store", false},
               {"https://.example.org", false},
               {"https://a..example.org", false},
               {"https://user:pw@example.org", false},
               {"https://example.org/@evil", false},
               {"https://example.org/a b", false},
               {"https://example.org/\n", false},
               {"https://example.org/\"onload", false},
               {"https://exa_mple.org", false},
               {"javascript:alert(1)", false},
               {"file:///etc/passwd", false},
               {" https://example.org", false},
               {"", false}};
  for (const auto& c : cases) EXPECT_EQ(AppLinks::isPlainHttpsAddress(c.address), c.plain) << c.address;
}

TEST_F(PeripheryTest, RateOpensTheSettingsFilesStorePageInTheBrowser) {
  installDesktop();
  ShareAndRate& s = shareButtons();
  ASSERT_EQ(ShareAndRate::storePage(), "https://graveshift.example.org/store");
  s.RateUs();
  EXPECT_EQ(browsed, (std::vector<std::string>{"https://graveshift.example.org/store"}));
  // Any other address is never handed to the browser.
  for (const char* other : {"http://graveshift.example.org/store", "file:///home", "https://a b.org"})
    EXPECT_FALSE(AppLinks::openInBrowser(other)) << other;
  // Still the one address from RateUs: the refused ones never reached the desktop.
  EXPECT_EQ(browsed.size(), 1u);
  EXPECT_TRUE(log.contains("is not a plain https address; it is not opened"));
}

TEST_F(PeripheryTest, WithoutADesktopRateOpensNothingAndSaysSo) {
  // The fixture starts with an empty desktop, so the address is only logged.
  shareButtons().RateUs();
  EXPECT_TRUE(browsed.empty());
  EXPECT_TRUE(log.contains("LINKS: open https://graveshift.example.org/store (no browser here)"));
}

// Runs the same share with and without a desktop. Both passes use one world, so the record of
// copied texts is cleared at the start of each.
TEST_F(PeripheryTest, ShareCopiesTheTextAfterTheFrameAndSaysSoForAWhile) {
  const struct {
    bool desktop;
    const char* notice;
  } cases[] = {{true, "Copied to the clipboard"}, {false, "No clipboard here to copy to"}};
  for (const auto& c : cases) {
    copied.clear();
    if (c.desktop) installDesktop();
    else AppLinks::setDesktop({});
    ShareAndRate& s = shareButtons();
    s.OnAndroidTextSharingClick();
    EXPECT_TRUE(copied.empty()) << "not before the end of the frame";
    step();
    // AppLinks keeps the text itself, subject and body joined by a line break, so it can be read
    // back even when no desktop took it. Only the notice and the record of copies differ.
    EXPECT_EQ(AppLinks::clipboardText(), "Grave Shift\nKeep the streets clear until dawn.");
    EXPECT_EQ(copied.size(), c.desktop ? 1u : 0u);
    EXPECT_EQ(s.notice->getText(), c.notice);
    stepSeconds(ShareAndRate::kNoticeSeconds + 0.1f);
    EXPECT_EQ(s.notice->getText(), "") << c.notice;
    s.OniOSTextSharingClick();
    step();
    EXPECT_EQ(s.notice->getText(), "") << "the other platform's share does nothing";
  }
}

// The player camera's far plane shows the stages: 80 before the flight, 500 while it runs, and the
// flight's own cameraFarplan of 300 once the view is handed over.
TEST_F(PeripheryTest, TheFlightFollowsItsPathThenHandsTheViewToThePlayerCamera) {
  SceneObject& main = world.create("Main Camera");
  Camera& player = main.addComponent<Camera>();
  player.farClipPlane = 80;
  std::vector<Ref<SceneObject>> move, look;
  // The move points all lie at height 20 and z 0 and the look points at height 0 and z 30. The
  // expected height and the target's z therefore hold wherever on the paths the flight happens to
  // be.
  for (float x : {0.0f, 50.0f, 100.0f}) {
    SceneObject& p = world.create("Move Point");
    p.transform().setPosition({x, 20, 0});
    move.emplace_back(&p);
  }
  for (float x : {0.0f, 100.0f}) {
    SceneObject& p = world.create("Look Point");
    p.transform().setPosition({x, 0, 30});
    look.emplace_back(&p);
  }
  SceneObject& flight = world.create("Flight");
  SceneObject& flightCamera = world.create("Flight Camera");
  SceneObject& target = world.create("Look Target");
  auto& f = flight.addComponent<FlythroughCameraController>();
  f.movePath = move;
  f.lookPath = look;
  f.lookTarget.reset(&target);
  f.FlayingCamera.reset(&flightCamera);
  f.cameraFarplan = 300;
  // The switch is already off when the component has been added, before the first step.
  EXPECT_FALSE(UIAnimation::autoAnimation()) << "the flight drives the screen";
  step();
  EXPECT_FLOAT_EQ(player.farClipPlane, 500);
  stepSeconds(0.6f);
  EXPECT_FLOAT_EQ(f.percentage, 0) << "it waits staytimeflycamera first";
  stepSeconds(5.1f);
  EXPECT_TRUE(log.contains("start animation"));
  // The bounds are wide because only the middle of the flight matters here, neither its start nor
  // its end.
  EXPECT_GT(f.percentage, 0.05f);
  EXPECT_LT(f.percentage, 0.999f);
  f.drawInterface();
  const Vec3 at = flight.transform().position();
  EXPECT_NEAR(at.y, 20, 1.0f);
  EXPECT_GT(at.x, 1.0f);
  EXPECT_NEAR(target.transform().position().z, 30, 0.5f);
  const Vec3 facing = flight.transform().forward();
  // The target is 20 below and 30 ahead. With no sideways offset the forward z is 30 / 36, about
  // 0.83, and it falls to 0.3 only when the offset nears 93, so the bound leaves room for the two
  // paths running at different paces.
  EXPECT_GT(facing.z, 0.3f) << "it looks at the look path";
  stepSeconds(5.0f);
  EXPECT_FLOAT_EQ(f.percentage, 1.0f);
  EXPECT_FLOAT_EQ(player.farClipPlane, 300);
  EXPECT_EQ(world.find("Flight Camera"), nullptr) << "the flight camera is gone";
}

TEST_F(PeripheryTest, TheLookPadTakesTheSavedSensitivity) {
  GameController& gc = world.create("GameController").addComponent<GameController>();
  // Set before the first step, in which testtouch passes the value on to the pad named "Touchpad".
  gc.toucSensitivity = 7;
  world.create("Touch").addComponent<testtouch>();
  step();
  EXPECT_FLOAT_EQ(Input::current().sensitivity("Touchpad"), 7.0f);
}

}  // namespace
}  // namespace gs::test
