// [Render][Camera] Projection, screen-point rays and viewport mapping
// against values worked out by hand.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"

namespace gs::test {
namespace {

// Checks the camera's conversions between world points, viewport fractions, screen pixels and
// rays. The fixture gives each test a fresh world with one tagged camera on a 1280 by 720 screen.
// Its 90 degree vertical view makes half the view's height equal to the depth, so the expected
// numbers are simple ratios. The tests then move, re-parent, shrink or disable that camera, and
// the last one covers how the main camera is looked up.
class CameraMath : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::setSize(1280, 720);
    SceneObject& o = world.create("Main Camera");
    o.setTag("MainCamera");
    cam = &o.addComponent<Camera>();
    cam->fieldOfView = 90;
    cam->nearClipPlane = 0.5f;
    cam->farClipPlane = 100;
  }
  World world;
  Camera* cam = nullptr;
};

void expectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(CameraMath, ShouldCastTheCentreRayAlongTheCameraForward) {
  cam->transform().setPosition({1, 2, 3});
  cam->transform().setEulerAngles({0, 90, 0});  // looking along +x
  Ray r = cam->screenPointToRay({640, 360, 0});
  expectNear(r.direction, {1, 0, 0});
  expectNear(r.origin, {1.5f, 2, 3});  // on the near plane
  EXPECT_EQ(Camera::main(), cam);
}

TEST_F(CameraMath, ShouldCastCornerRaysThroughTheFrustumEdges) {
  // 90 degrees vertically: the top edge is 45 degrees up; the right edge at
  // 16:9 lies at atan(16/9) from the axis.
  struct Case {
    Vec3 pixel;
    Vec3 direction;
  } cases[] = {
      {{640, 720, 0}, Vec3{0, 1, 1}.normalized()},
      {{640, 0, 0}, Vec3{0, -1, 1}.normalized()},
      {{1280, 360, 0}, Vec3{16.0f / 9.0f, 0, 1}.normalized()},
      {{0, 720, 0}, Vec3{-16.0f / 9.0f, 1, 1}.normalized()},
  };
  for (const Case& c : cases) {
    Ray r = cam->screenPointToRay(c.pixel);
    expectNear(r.direction, c.direction);
  }
}

TEST_F(CameraMath, ShouldProjectWorldPointsIntoTheViewportAndBack) {
  cam->transform().setPosition({0, 0, -10});
  struct Case {
    Vec3 world;
    Vec3 viewport;
  } cases[] = {
      {{0, 0, 0}, {0.5f, 0.5f, 10}},
      {{0, 10, 0}, {0.5f, 1.0f, 10}},           // 45 degrees up at 10 m
      {{-10 * 16.0f / 9.0f, 0, 0}, {0, 0.5f, 10}},
      {{0, 0, -20}, {0.5f, 0.5f, -10}},         // behind: negative depth
  };
  for (const Case& c : cases) {
    expectNear(cam->worldToViewportPoint(c.world), c.viewport);
    // Only points in front make the trip back; the one behind has a negative depth.
    if (c.viewport.z > 0) expectNear(cam->viewportToWorldPoint(c.viewport), c.world, 1e-2f);
  }
  // Pixel rows count upwards: viewport y 1.0 becomes row 720, the top edge, and z stays the depth.
  expectNear(cam->worldToScreenPoint({0, 10, 0}), {640, 720, 10});
}

TEST_F(CameraMath, ShouldMapScreenPixelsIntoASmallerViewport) {
  // A scope camera in the right half of the screen.
  cam->rect = {0.5f, 0, 0.5f, 1};
  EXPECT_EQ(cam->pixelWidth(), 640);
  EXPECT_NEAR(cam->aspect(), 640.0f / 720.0f, 1e-5f);
  // The view starts at pixel 640 and is 640 wide, so pixel 960 gives (960 - 640) / 640 = 0.5.
  expectNear(cam->screenToViewportPoint({960, 360, 0}), {0.5f, 0.5f, 0});
  Ray r = cam->screenPointToRay({960, 360, 0});
  expectNear(r.direction, {0, 0, 1});
}

TEST_F(CameraMath, ShouldIgnoreAParentsScaleInTheView) {
  SceneObject& rig = world.create("Rig");
  rig.transform().setLocalScale({2, 0.5f, 3});
  cam->transform().setParent(&rig.transform(), false);
  cam->transform().setLocalPosition({0, 0, 0});
  // At depth 5 half the view is 5 high, so y 5 lies on the top edge. The rig's scale would move
  // the point off that edge if it entered the view.
  expectNear(cam->worldToViewportPoint({0, 5, 5}), {0.5f, 1.0f, 5});
}

TEST_F(CameraMath, ShouldFindTheMainCameraByTagThenByName) {
  SceneObject& other = world.create("Weapon Camera");
  other.addComponent<Camera>().depth = 1;
  EXPECT_EQ(Camera::main(), cam);
  cam->gameObject().setTag("Untagged");
  EXPECT_EQ(Camera::main(), cam);  // still named "Main Camera"
  cam->setEnabled(false);
  // The weapon camera is still enabled, but with neither the tag nor the name it is not taken as a
  // stopgap.
  EXPECT_EQ(Camera::main(), nullptr);
  ASSERT_EQ(Camera::allCameras().size(), 1u);
}

}  // namespace
}  // namespace gs::test
