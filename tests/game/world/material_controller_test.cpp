// [World][MaterialController] A material's looks swapped and put back: by
// the controller, and by the scene registry when the level goes.
#include <gtest/gtest.h>

#include "game/ai/game_scene_manager.h"
#include "game/world/material_controller.h"
#include "tests/game/world/world_fixture.h"

namespace gs::test {
namespace {

// Shares one material between the fixture and the controller, so the checks read the very object
// the controller changes.
class MaterialControllerTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    material = std::make_shared<Material>();
    material->setColor("_Color", Color{0.2f, 0.3f, 0.4f, 1});
    material->setColor("_EmissionColor", Color{0.1f, 0, 0, 1});
    material->setFloat("_BumpScale", 0.5f);
    controller.Material = material;
    // Each replacement differs from the original value set above, so a look that was not swapped
    // or not restored shows up.
    controller._diffuseColor = Color{1, 0, 0, 1};
    controller._emissionColor = Color{0, 1, 0, 1};
    controller._emissionScale = 2;
    controller._normalStrength = 3;
  }
  void expectOriginal() const {
    EXPECT_EQ(material->getColor("_Color"), (Color{0.2f, 0.3f, 0.4f, 1}));
    EXPECT_EQ(material->getColor("_EmissionColor"), (Color{0.1f, 0, 0, 1}));
    EXPECT_FLOAT_EQ(material->getFloat("_BumpScale"), 0.5f);
  }
  // The emission colour is multiplied by its scale, alpha included: {0, 1, 0, 1} times 2 gives {0,
  // 2, 0, 2}.
  void expectSwapped() const {
    EXPECT_EQ(material->getColor("_Color"), (Color{1, 0, 0, 1}));
    EXPECT_EQ(material->getColor("_EmissionColor"), (Color{0, 2, 0, 2}));
    EXPECT_FLOAT_EQ(material->getFloat("_BumpScale"), 3.0f);
  }

  MaterialPtr material;
  // Not attached to any scene object, so no frame starts it; each test calls OnStart() itself.
  MaterialController controller;
};

TEST_F(MaterialControllerTest, SwapsAfterItsStartAndPutsTheBackupBack) {
  controller.Activate(true);
  expectOriginal();  // not started: nothing happens
  controller.OnStart();
  controller.Activate(true);
  expectSwapped();
  controller.Activate(false);
  expectOriginal();
  // A second start does not back up the swapped looks.
  controller.Activate(true);
  // Called while the looks are swapped: had it taken a new backup, OnReset() would put back the
  // red and not the original.
  controller.OnStart();
  controller.OnReset();
  expectOriginal();
  EXPECT_EQ(controller.GetInstanceID(), material->id());
}

// The registry is in the world before the controller starts. Nobody calls Activate(false) or
// OnReset() here, so the restoring comes from the registry's removal alone.
TEST_F(MaterialControllerTest, TheRegistryRestoresEveryChangedMaterialWhenTheLevelGoes) {
  SceneObject& registryObject = world.create("Game Scene Manager");
  registryObject.addComponent<GameSceneManager>();
  frames(1);
  controller.OnStart();
  controller.Activate(true);
  expectSwapped();
  world.destroy(&registryObject);
  frames(1);
  expectOriginal();
}

// With no material to ask for an id, GetInstanceID() answers -1.
TEST_F(MaterialControllerTest, WithoutAMaterialNothingHappens) {
  MaterialController empty;
  empty.OnStart();
  empty.Activate(true);
  empty.OnReset();
  EXPECT_EQ(empty.GetInstanceID(), -1);
}

}  // namespace
}  // namespace gs::test
