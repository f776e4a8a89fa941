// The weapon tests' world and hands builders.
#include "tests/game/weapons/weapons_fixture.h"

#include "engine/anim/controller_asset.h"
#include "engine/core/application.h"
#include "engine/core/paths.h"
#include "engine/core/project_settings.h"
#include "engine/input/input.h"

namespace gs::test {

namespace {

// Builds the world the weapon tests run in and the hands they fire, with an animation controller
// written here as JSON so that state lengths are known exactly. The constructor loads the project
// settings, sets the physics step and creates the tagged player with its listener; makeHands then
// hangs inactive hands below that player. Time moves only through step, which stepUntilState and
// press call in turn. Input is shared beyond a single test, so the destructor lets go of every
// control.
ProjectSettings projectSettings() {
  // Runs before the world exists, because this function supplies the argument that the fixture's
  // constructor builds it from.
  Application::setHeadless(true);
  ProjectSettings s;
  std::string err = ProjectSettings::load(contentPath("settings/project.json"), s);
  EXPECT_EQ(err, "");
  return s;
}

// Every state 1 s a cycle (Hide 0.5 s), so normalised time is seconds.
const char* kHandsController = R"({
  "parameters": [
    {"name": "Idle", "type": "trigger"}, {"name": "Shot", "type": "trigger"},
    {"name": "AimingShot", "type": "trigger"}, {"name": "Recharge", "type": "trigger"},
    {"name": "IdleOther", "type": "trigger"}, {"name": "Hide", "type": "trigger"},
    {"name": "Walk", "type": "trigger"}, {"name": "Run", "type": "trigger"}
  ],
  "clips": {
    "second": {"length": 1, "loop": true, "bones": {"Hands": {"rotation": [[0, [0, 0, 0]]]}}},
    "half": {"length": 0.5, "loop": false, "bones": {"Hands": {"rotation": [[0, [0, 0, 0]]]}}}
  },
  "layers": [{"name": "BaseLayer", "defaultState": "Get", "states": [
    {"name": "Get", "clip": "half", "loop": false,
     "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 1.0, "duration": 0}]},
    {"name": "Idle", "clip": "second", "loop": true},
    {"name": "Walk", "clip": "second", "loop": true},
    {"name": "Shot", "clip": "second", "loop": true},
    {"name": "Stab", "clip": "second", "loop": true},
    {"name": "Recharge", "clip": "second", "loop": false,
     "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 1.0, "duration": 0}]},
    {"name": "Hide", "clip": "half", "loop": false}
  ],
  "anyStateTransitions": [
    {"to": "Idle", "conditions": [{"parameter": "Idle", "mode": "if"}], "duration": 0, "canTransitionToSelf": false},
    {"to": "Walk", "conditions": [{"parameter": "Walk", "mode": "if"}], "duration": 0, "canTransitionToSelf": false},
    {"to": "Shot", "conditions": [{"parameter": "Shot", "mode": "if"}], "duration": 0, "canTransitionToSelf": false},
    {"to": "Recharge", "conditions": [{"parameter": "Recharge", "mode": "if"}], "duration": 0, "canTransitionToSelf": false},
    {"to": "Hide", "conditions": [{"parameter": "Hide", "mode": "if"}], "duration": 0, "canTransitionToSelf": false}
  ]}]
})";

// The JSON is parsed on the first call and every later call returns the same controller, so all
// hands share it. A parse error is therefore reported only in the test that happens to call first.
ControllerRef handsController() {
  static ControllerRef shared = [] {
    std::string err;
    auto c = AnimatorController::fromJson(Json::parse(kHandsController), "test_hands", "test_hands.json", &err);
    EXPECT_EQ(err, "");
    return ControllerRef(c);
  }();
  return shared;
}

}  // namespace

WeaponsTest::WeaponsTest() : world(projectSettings()) {
  // Matches the frame length passed by step, so each frame runs one physics step and frame counts
  // convert directly to seconds: 50 frames are 1 s.
  world.time().fixedDeltaTime = kStep;
  player = &world.create("Player");
  player->setTag("Player");
  listener = &player->addComponent<PlayerBehaviorListener>();
}

// A test that stops at a failed assertion may leave a control held, and the next test would start
// with it pressed.
WeaponsTest::~WeaponsTest() { Input::current().releaseAll(); }

// Each row ties a trigger and the state it leads to with a behaviour. Only Shot enables ammunition
// and only Recharge has the charging limit. Run names the Walk state because the controller has no
// Run state.
std::vector<structTrigger> WeaponsTest::standardTriggers() {
  auto row = [](const char* trigger, const char* state, PlayerBehavior b, bool ammo, bool limit) {
    structTrigger r;
    r.TriggerName = trigger;
    r.AnimationName = state;
    r.Behavior = b;
    r.enableAmmo = ammo;
    r.chargingLimit = limit;
    return r;
  };
  return {row("Idle", "BaseLayer.Idle", PlayerBehavior::Idle, false, false),
          row("Walk", "BaseLayer.Walk", PlayerBehavior::Walk, false, false),
          row("Run", "BaseLayer.Walk", PlayerBehavior::Run, false, false),
          row("Shot", "BaseLayer.Shot", PlayerBehavior::Shot, true, false),
          row("Recharge", "BaseLayer.Recharge", PlayerBehavior::Recharge, false, true),
          row("Hide", "BaseLayer.Hide", PlayerBehavior::Hide, false, false),
          // The draw counts as idle, so the listener holds Get for its whole waiting time.
          row("Idle", "BaseLayer.Get", PlayerBehavior::Idle, false, false)};
}

// The returned pointers own nothing: the objects belong to the world and the pointers are valid
// only until the hands are destroyed. The caller sets the ammunition and the gun's fields, then
// activates the object.
Hands WeaponsTest::makeHands(const std::string& name, bool withListenerTable) {
  Hands h;
  h.object = &world.create(name, &player->transform());
  // Switched off before the first component is added, so none of them runs with its fields still
  // unset.
  h.object->setActive(false);
  h.animator = &h.object->addComponent<Animator>();
  h.animator->setController(handsController());
  h.ammo = &h.object->addComponent<WeaponAmmo>();
  h.control = &h.object->addComponent<PlayerBehaviorControl>();
  // Without the table the control keeps its default triggers, for a test that supplies its own.
  if (withListenerTable) h.control->Triggers = standardTriggers();
  h.gun = &h.object->addComponent<GunControlBehavior>();
  return h;
}

void WeaponsTest::step(int frames) {
  for (int i = 0; i < frames; ++i) world.step(kStep);
}

// Looks before it steps, so hands already in the state cost no frame. The check after the loop
// covers the state reached by the last step; with a limit of 0 it is the only one.
bool WeaponsTest::stepUntilState(Animator& animator, const std::string& state, int limit) {
  for (int i = 0; i < limit; ++i) {
    if (animator.GetCurrentAnimatorStateInfo(0).IsName(state)) return true;
    step();
  }
  return animator.GetCurrentAnimatorStateInfo(0).IsName(state);
}

// The control is down for exactly one frame. The release comes after the step, so the first frame
// to see it is the caller's next one.
void WeaponsTest::press(const std::string& control) {
  Input::current().pressAction(control);
  step();
  Input::current().releaseAction(control);
}

// Stands in a source file, not beside the class in the header, so it is registered once however
// many tests include that header.
GS_REGISTER_COMPONENT(CountingZombie)

}  // namespace gs::test
