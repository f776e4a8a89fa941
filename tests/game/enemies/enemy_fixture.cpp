// The scripted enemies' test world and its builders.
#include "tests/game/enemies/enemy_fixture.h"

#include "engine/anim/controller_asset.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/nav/navigation_system.h"
#include "game/missions/gp_flags.h"
#include "game/progress/game_controller.h"
#include "game/progress/player_pref.h"
#include "tests/support/test_files.h"

namespace gs::test {

GS_REGISTER_COMPONENT(RecordingPlayer)

void RecordingPlayer::onStart() {
  // Without a scene registry the player stays unregistered and nothing else fails. The collider's
  // id is the key, so the capsule must already be on the object when this runs; playerBody adds it
  // before the component.
  if (GameSceneManager* r = GameSceneManager::instance()) {
    auto info = std::make_shared<PlayerInfo>();
    info->collider.reset(gameObject().getComponent<Collider>());
    info->characterManager.reset(this);
    r->RegisterPlayerInfo(info->collider->id(), info);
  }
}

void RecordingPlayer::TakeDamage(float amount, bool, bool) {
  ++blows;
  // The amount is a rate per second, so a call with 1250 during a 0.02 s step adds 25.
  taken += amount * Time::deltaTime();
}

// The mission flags, progress values and random generator are static and outlive a test, so each
// one starts by putting them back to known values.
void EnemyWorld::SetUp() {
  freshTestDataDir();
  PlayerPrefs::reopen();
  GameController::instance.reset();
  PlayerPref::restoreInitialValues();
  Random::seed(20270103);
  GP_manager::isGameStarted = true;
  GP_manager::playerDied = false;
  // Created before a test can add a player, since RecordingPlayer looks the registry up in
  // onStart.
  registry = &world.create("GameSceneManager").addComponent<GameSceneManager>();
}

void EnemyWorld::TearDown() {
  GP_manager::isGameStarted = false;
  PlayerPref::restoreInitialValues();
  PlayerPrefs::reopen();
}

SceneObject& EnemyWorld::box(Vec3 centre, Vec3 size) {
  SceneObject& w = world.create("Wall");
  w.transform().setPosition(centre);
  w.addComponent<BoxCollider>().setSize(size);
  return w;
}

void EnemyWorld::floorWithMesh(float size) {
  // One metre thick and centred at -0.5, so the walking surface lies at y = 0.
  box({0, -0.5f, 0}, {size, 1, size});
  float h = size / 2;
  // With size 40, h is 20: walls centred on x = ±20 and z = ±20, reaching from y = 0 to y = 2.
  for (float s : {-1.0f, 1.0f}) {
    box({h * s, 1.0f, 0}, {0.5f, 2, size});
    box({0, 1.0f, h * s}, {size, 2, 0.5f});
  }
  // The boxes must stand before the mesh is built from them. A failed assertion here leaves only
  // this function; the calling test runs on.
  ASSERT_EQ(world.system<NavigationSystem>().build(NavMeshBuildSettings{}), "");
}

namespace {
SceneObject& triggerChild(World& world, Transform& parent, const char* name, Vec3 local, float radius, int layer) {
  SceneObject& o = world.create(name, &parent);
  o.setLayer(layer);
  o.transform().setLocalPosition(local);
  SphereCollider& s = o.addComponent<SphereCollider>();
  s.setIsTrigger(true);
  s.setRadius(radius);
  o.addComponent<Rigidbody>().setIsKinematic(true);
  return o;
}
}  // namespace

EnemyParts EnemyWorld::makeEnemy(const EnemyOptions& options) {
  EnemyParts e;
  SceneObject& root = world.create("Enemy");
  // Kept inactive until every component, table and radius is set, so that no component starts half
  // configured.
  root.setActive(false);
  root.setLayer(layer("AI Entity"));
  root.transform().setPosition(options.position);
  SphereCollider& zone = root.addComponent<SphereCollider>();
  zone.setIsTrigger(true);
  zone.setRadius(options.detectionRadius);
  root.addComponent<Rigidbody>().setIsKinematic(true);
  e.agent = &root.addComponent<NavMeshAgent>();
  e.agent->setRadius(0.35f);
  e.agent->setStoppingDistance(0.8f);
  // With no controller given, e.animator stays null, as e.ai does when the brain is left out;
  // tests must not use them then.
  if (!options.controller.empty()) {
    e.animator = &root.addComponent<Animator>();
    e.animator->applyRootMotion = false;
    std::string error;
    auto controller = AnimatorController::fromJson(Json::parse(options.controller), "test", "test controller", &error);
    EXPECT_TRUE(controller) << error;
    e.animator->setController(controller);
  }
  e.control = &root.addComponent<EnemyBehaviorControl>();
  e.control->behList = options.table;
  if (options.brain) e.ai = &root.addComponent<EnemyAI>();
  e.driver = &root.addComponent<EnemyAnimationControl>();
  e.health = &root.addComponent<EnemyHealth>();

  SceneObject& body = world.create("Body", &root.transform());
  body.setTag("HitedEnemy");
  body.setLayer(layer("AI Body Part"));
  body.transform().setLocalPosition({0, 0.9f, 0});
  body.addComponent<BoxCollider>().setSize({0.6f, 1.8f, 0.4f});
  body.addComponent<Rigidbody>().setIsKinematic(true);
  e.hitBox = &body.addComponent<EnemyDamage>();
  // The detection zone is listed beside the hit box, so a death is expected to switch off both.
  e.health->colliderList = {Ref<Collider>(body.getComponent<Collider>()), Ref<Collider>(&zone)};
  e.health->bodyLifetime = 0;

  // Centred 0.6 m ahead, the default radius of 1.5 reaches 2.1 m in front of the root.
  SceneObject& reach = triggerChild(world, root.transform(), "Reach", {0, 0.9f, 0.6f}, options.reachRadius,
                                    layer("AI Trigger"));
  e.reach = &reach.addComponent<EnemyAttackDetection>();
  e.root = &root;
  // Runs last, with all parts filled in and the root still inactive, so a test can change fields
  // or add children before anything starts.
  if (options.configure) options.configure(e);
  root.setActive(true);
  return e;
}

namespace {
// Returns the player inactive; the caller adds its health or recording component and then
// activates it.
SceneObject& playerBody(World& world, Vec3 position, int layer) {
  SceneObject& p = world.create("Player");
  p.setActive(false);
  p.setTag("Player");
  p.setLayer(layer);
  p.transform().setPosition(position);
  CapsuleCollider& c = p.addComponent<CapsuleCollider>();
  // Half the height of 1.8, which puts the object's position at the feet.
  c.setCenter({0, 0.9f, 0});
  c.setRadius(0.35f);
  c.setHeight(1.8f);
  p.addComponent<Rigidbody>().setIsKinematic(true);
  return p;
}
}  // namespace

Health& EnemyWorld::keyboardPlayer(Vec3 position) {
  SceneObject& p = playerBody(world, position, layer("Player"));
  Health& h = p.addComponent<Health>();
  p.setActive(true);
  return h;
}

RecordingPlayer& EnemyWorld::firstPersonPlayer(Vec3 position) {
  SceneObject& p = playerBody(world, position, layer("Player"));
  RecordingPlayer& r = p.addComponent<RecordingPlayer>();
  p.setActive(true);
  return r;
}

}  // namespace gs::test
