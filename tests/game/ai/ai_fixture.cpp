// The AI test world and its builders.
#include "tests/game/ai/ai_fixture.h"

#include "engine/core/random.h"
#include "engine/physics/physics_world.h"
#include "engine/sound/audio_listener.h"
#include "game/ai/ai_sensor.h"
#include "game/missions/gp_flags.h"
#include "game/progress/player_pref.h"

namespace gs::test {

// Registered under its type so that makePlayer can add it as a component.
GS_REGISTER_COMPONENT(TestPlayer)

void TestPlayer::onStart() {
  // A scene may have no registry; the player then stays unregistered and nothing fails.
  if (GameSceneManager* registry = GameSceneManager::instance()) {
    auto info = std::make_shared<PlayerInfo>();
    info->collider.reset(gameObject().getComponent<Collider>());
    info->characterManager.reset(this);
    // The collider's id is the key under which zombies look the player up. A collider must already
    // be on the object, as it is read here without a check.
    registry->RegisterPlayerInfo(info->collider->id(), info);
  }
}

void TestPlayer::TakeDamage(float amount, bool doDamageSound, bool doPainSound) {
  ++calls;
  damageSounds += doDamageSound ? 1 : 0;
  painSounds += doPainSound ? 1 : 0;
  // The amount is a rate per second, so a blow costs amount times the frame time: 60 at 1/60 s
  // takes 1 point. Health stops at 0.
  health = std::max(0.0f, health - Time::deltaTime() * amount);
  // Told last, so the callback already sees the new counts and health.
  if (onDamage) onDamage();
}

void AIWorld::SetUp() {
  // The same seed for every test makes random choices, such as patrol routes, repeat from run to
  // run.
  Random::seed(20261223);
  // Agents do not update until this static flag is set. TearDown clears it so that it does not
  // leak into other tests.
  GP_manager::isGameStarted = true;
  PlayerPref::HeadShoot = 0;
  SceneObject& r = world.create("GameSceneManager");
  registry = &r.addComponent<GameSceneManager>();
}

void AIWorld::TearDown() {
  GP_manager::isGameStarted = false;
}

namespace {

// Adds one box with its own kinematic body, which follows its parent's transform instead of
// falling. The position is relative to the parent, so the tag and layer are what mark it as a hit
// zone.
Rigidbody& addBodyPart(World& world, Transform& parent, const char* name, const char* tag, Vec3 localPosition,
                       Vec3 size, int layer) {
  SceneObject& o = world.create(name, &parent);
  o.setTag(tag);
  o.setLayer(layer);
  o.transform().setLocalPosition(localPosition);
  o.addComponent<BoxCollider>().setSize(size);
  Rigidbody& body = o.addComponent<Rigidbody>();
  body.setIsKinematic(true);
  return body;
}

}  // namespace

ZombieParts AIWorld::makeZombie(const ZombieOptions& options) {
  ZombieParts z;
  SceneObject& root = world.create("Zombie");
  // Kept inactive until the end, so that no component starts before its neighbours and fields are
  // in place.
  root.setActive(false);
  root.setLayer(layer("AI Entity"));
  root.transform().setPosition(options.position);
  root.transform().setRotation(Quat::euler(0, options.yawDegrees, 0));
  root.addComponent<Rigidbody>().setIsKinematic(true);
  CapsuleCollider& capsule = root.addComponent<CapsuleCollider>();
  // Half of the 1.8 height, so the capsule stands on the object's origin and the given position is
  // where the feet are.
  capsule.setCenter({0, 0.9f, 0});
  capsule.setRadius(0.3f);
  capsule.setHeight(1.8f);

  SceneObject& sensorObject = world.create("Sensor", &root.transform());
  sensorObject.setLayer(layer("AI Trigger"));
  sensorObject.transform().setLocalPosition({0, 1.6f, 0});
  z.sensor = &sensorObject.addComponent<SphereCollider>();
  z.sensor->setIsTrigger(true);
  z.sensor->setRadius(options.sensorRadius);
  sensorObject.addComponent<Rigidbody>().setIsKinematic(true);
  sensorObject.addComponent<AISensor>();

  int bodyLayer = layer("AI Body Part");
  // The parts are nested, so their offsets add up: hips at 0.95, chest at 0.95 + 0.35 = 1.30, head
  // at 1.65 above the feet.
  z.lowerBody = &addBodyPart(world, root.transform(), "Hips", "Lower Body", {0, 0.95f, 0}, {0.32f, 0.3f, 0.2f}, bodyLayer);
  Transform& hips = z.lowerBody->transform();
  z.upperBody = &addBodyPart(world, hips, "Chest", "Upper Body", {0, 0.35f, 0}, {0.36f, 0.36f, 0.22f}, bodyLayer);
  z.head = &addBodyPart(world, z.upperBody->transform(), "Head", "Head", {0, 0.35f, 0}, {0.2f, 0.24f, 0.22f}, bodyLayer);

  if (options.withAnimator) {
    z.animator = &root.addComponent<Animator>();
    z.animator->applyRootMotion = false;
    // setController returns an error text, and an empty one means the controller was loaded.
    EXPECT_EQ(z.animator->setController("zombie/zombie.json"), "");
  }
  // Order matters here, because the agent keeps the first state of each type and ignores later
  // ones.
  for (const std::string& state : options.states) {
    const ComponentType* type = ComponentType::find(state);
    EXPECT_TRUE(type) << state;
    // An unknown name fails the test but is skipped, so the rest of the zombie is still built and
    // no null type is used.
    if (type) root.addComponent(*type);
  }
  z.zombie = &root.addComponent<AIZombieStateMachine>();
  z.zombie->_sensorTrigger.reset(z.sensor);
  z.zombie->_rootBone.reset(&hips);
  // Runs after the default fields are set and before the zombie wakes, so a test can replace any
  // of them, the sensor and root bone included.
  if (options.configure) options.configure(*z.zombie);
  root.setActive(true);
  z.root = &root;
  return z;
}

TestPlayer& AIWorld::makePlayer(Vec3 position) {
  SceneObject& p = world.create("Player");
  // Inactive until the collider is on, because the player's onStart reads the collider to register
  // itself.
  p.setActive(false);
  p.setTag("Player");
  p.setLayer(layer("Player"));
  p.transform().setPosition(position);
  CapsuleCollider& c = p.addComponent<CapsuleCollider>();
  c.setCenter({0, 0.9f, 0});
  c.setRadius(0.35f);
  c.setHeight(1.8f);
  p.addComponent<Rigidbody>().setIsKinematic(true);
  TestPlayer& player = p.addComponent<TestPlayer>();
  p.setActive(true);
  return player;
}

SceneObject& AIWorld::makeWall(Vec3 centre, Vec3 size) {
  SceneObject& w = world.create("Wall");
  w.transform().setPosition(centre);
  // No body is added, so the wall stays where it is put.
  w.addComponent<BoxCollider>().setSize(size);
  return w;
}

SceneObject& AIWorld::makeFood(Vec3 position) {
  SceneObject& f = world.create("Food");
  f.setTag("AI Food");
  f.transform().setPosition(position);
  f.addComponent<SphereCollider>().setRadius(0.3f);
  return f;
}

AISoundEmitter& AIWorld::makeSoundSphere(Vec3 position, float radius, float decayRate) {
  SceneObject& s = world.create("Sound");
  s.setActive(false);
  s.setTag("AI Sound Emitter");
  s.setLayer(layer("AI Trigger"));
  s.transform().setPosition(position);
  SphereCollider& sphere = s.addComponent<SphereCollider>();
  sphere.setIsTrigger(true);
  sphere.setRadius(radius);
  s.addComponent<Rigidbody>().setIsKinematic(true);
  AISoundEmitter& emitter = s.addComponent<AISoundEmitter>();
  // Set while the object is still inactive, so the emitter never runs with another rate.
  emitter._decayRate = decayRate;
  s.setActive(true);
  return emitter;
}

AudioManager& AIWorld::makeAudioManager(int maxSounds) {
  world.create("Listener").addComponent<AudioListener>();
  SceneObject& obj = world.create("Audio Manager");
  obj.setActive(false);
  AudioManager& m = obj.addComponent<AudioManager>();
  std::string error;
  // Parsing reports its problem through error, which the check below prints if no mixer comes
  // back.
  m._mixer = AudioMixer::fromJson(
      "Tracks", Json::parse(R"({"groups": {"name": "Master", "children": [{"name": "Zombies"}, {"name": "Player"}]}})"),
      &error);
  EXPECT_TRUE(m._mixer) << error;
  // Both the mixer and this limit must be in place before the object is switched on, when the
  // manager starts.
  m._maxSounds = maxSounds;
  obj.setActive(true);
  return m;
}

SceneObject& AIWorld::makeBeam(Vec3 position, float depth) {
  SceneObject& b = world.create("Beam");
  b.setTag("Flash Light");
  b.setLayer(layer("Visual Aggravator"));
  b.transform().setPosition(position);
  BoxCollider& box = b.addComponent<BoxCollider>();
  box.setIsTrigger(true);
  // With no offset set, the box is centred on the position and reaches half the depth each way: a
  // depth of 4 at z = 5 covers z from 3 to 7.
  box.setSize({0.5f, 0.5f, depth});
  b.addComponent<Rigidbody>().setIsKinematic(true);
  return b;
}

}  // namespace gs::test
