// [Autoplay][FiniteCheck] The soak run's check finds the first object with
// a position, rotation or rigid-body value that is not a finite number,
// names it with its parents, and stops the run once with a log line that
// gives the frame.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/autoplay/finite_check.h"

namespace gs::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class FiniteCheckTest : public ::testing::Test {
 protected:
  void SetUp() override { Application::clearQuitRequest(); }
  void TearDown() override { Application::clearQuitRequest(); }

  // A zombie-like object with a bone that carries a rigid body, on the ground.
  Rigidbody& body() {
    SceneObject& g = world.create("Ground");
    g.transform().setPosition({0, -0.5f, 0});
    g.addComponent<BoxCollider>().setSize({20, 1, 20});
    SceneObject& zombie = world.create("Zombie 3");
    SceneObject& hips = world.create("Hips", &zombie.transform());
    hips.transform().setLocalPosition({0, 1, 0});
    hips.addComponent<SphereCollider>().setRadius(0.2f);
    return hips.addComponent<Rigidbody>();
  }

  World world{ProjectSettings::project()};
};

TEST_F(FiniteCheckTest, ShouldNameTheObjectAndTheValueThatIsNotANumber) {
  Rigidbody& hips = body();
  world.step(1.0f / 60.0f);
  EXPECT_EQ(FiniteCheck::findNonFinite(world), "") << "a world of ordinary numbers passes";

  hips.setVelocity({kNaN, 0, 0});
  std::string found = FiniteCheck::findNonFinite(world);
  EXPECT_NE(found.find("'Zombie 3/Hips'"), std::string::npos) << found;
  EXPECT_NE(found.find("rigid body velocity"), std::string::npos) << found;

  hips.setVelocity({0, 0, 0});
  world.find("Zombie 3")->transform().setPosition({0, kInf, 0});
  found = FiniteCheck::findNonFinite(world);
  EXPECT_NE(found.find("'Zombie 3' has a non-finite position"), std::string::npos) << found;
}

TEST_F(FiniteCheckTest, ShouldStopTheRunOnceWithTheFrameInTheLog) {
  Rigidbody& hips = body();
  SceneObject& hand = world.create("Hand", &hips.transform());
  FiniteCheck& check = world.create("Finite Check").addComponent<FiniteCheck>();
  std::vector<std::string> lines;
  int token = addLogListener([&](std::string_view line) { lines.emplace_back(line); });
  for (int i = 0; i < 10; ++i) world.step(1.0f / 60.0f);
  EXPECT_FALSE(check.failed());
  EXPECT_FALSE(Application::quitRequested());

  hand.transform().setLocalPosition({kNaN, 0, 0});
  world.step(1.0f / 60.0f);
  world.step(1.0f / 60.0f);
  removeLogListener(token);

  EXPECT_TRUE(check.failed());
  EXPECT_TRUE(Application::quitRequested());
  ASSERT_EQ(lines.size(), 1u) << "one line, not one per frame";
  EXPECT_NE(lines[0].find("AUTOPLAY: error: 'Zombie 3/Hips/Hand' has a non-finite position"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("at frame 11 "), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace gs::test
