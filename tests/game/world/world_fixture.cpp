// The interactive-world test fixture.
#include "tests/game/world/world_fixture.h"

#include "engine/core/prefs.h"
#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/test_files.h"

namespace gs::test {

// The folder is renewed before the preferences are reopened, so they are read from the fresh one
// and not from an earlier test's.
void WorldTest::SetUp() {
  freshTestDataDir();
  PlayerPrefs::reopen();
}

void WorldTest::TearDown() { PlayerPrefs::reopen(); }

// A failed ASSERT returns from this method only; the calling test runs on, already marked as
// failed.
void WorldTest::load(const std::string& sceneJson) {
  ASSERT_EQ(SceneLoader::loadSceneJson(world, Json::parse(sceneJson), "world_test.json"), "");
}

SceneObject& WorldTest::named(const std::string& name) {
  SceneObject* o = world.find(name);
  if (!o) {
    ADD_FAILURE() << "no object named " << name;
    return world.create("missing " + name);
  }
  return *o;
}

// The capsule's half height is 0.9, so a body placed at y = 0.9 stands on ground at y = 0.
SceneObject& WorldTest::body(const std::string& name, Vec3 at, const std::string& tag) {
  SceneObject& o = world.create(name);
  o.setTag(tag);
  o.transform().setPosition(at);
  auto& capsule = o.addComponent<CapsuleCollider>();
  capsule.setRadius(0.3f);
  capsule.setHeight(1.8f);
  o.addComponent<Rigidbody>().setIsKinematic(true);
  return o;
}

SceneObject& WorldTest::character(Vec3 at) {
  SceneObject& o = world.create("Player");
  o.setTag("Player");
  o.setLayer(world.settings().layerNamed("Player"));
  o.transform().setPosition(at);
  o.addComponent<CharacterController>();
  return o;
}

void holdKey(SDL_Scancode code, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = code;
  e.key.keysym.sym = SDL_GetKeyFromScancode(code);
  Input::current().handleEvent(e);
}

}  // namespace gs::test
