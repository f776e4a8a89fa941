// AIZombieState: threat classification and line of sight.
#include "game/ai/ai_zombie_state.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/ai/ai_zombie_state_machine.h"
#include "game/ai/game_scene_manager.h"

namespace gs {

// Turns the sensor's reports into one visual and one audio threat stored on the owning state
// machine, from which reactToThreats picks a target and the next state. OnTriggerEvent sorts a
// collider by its object's tag, ranks it by kind and, for players, sounds and food, by distance.
// Players and food can need a ray from ColliderIsVisible; PlayerIsVisible reuses a recent answer
// kept on the state machine. SetStateMachine must have accepted an owner before the turning and
// entry helpers run, because they use that pointer unchecked.
GS_REGISTER_COMPONENT(AIZombieState)

void AIZombieState::onCreated() {
  const ProjectSettings& settings = world().settings();
  // Plus 1: layer 0 holds the ordinary level geometry that blocks the view.
  _playerLayerMask = static_cast<int>(settings.maskOf({"Player", "AI Body Part"})) + 1;
  _visualLayerMask = static_cast<int>(settings.maskOf({"Player", "AI Body Part", "Visual Aggravator"})) + 1;
  _bodyPartLayer = settings.layerNamed("AI Body Part");
}

// The comparison is for the exact type, so a subclass of AIZombieStateMachine is refused too.
// After a refusal both pointers stay as they were, and OnTriggerEvent and ColliderIsVisible return
// early on a null owner.
void AIZombieState::SetStateMachine(AIStateMachine* stateMachine) {
  if (stateMachine && &stateMachine->componentType() == &AIZombieStateMachine::staticType()) {
    _stateMachine = stateMachine;
    _zombieStateMachine = static_cast<AIZombieStateMachine*>(stateMachine);
  }
}

// Visual threats are tested before the audio one, so a sound is followed only when neither a light
// nor a player is seen. Food is not handled here: with food as the visual threat and no sound the
// result is None, and the caller has to deal with it.
AIStateType AIZombieState::reactToThreats() {
  AIZombieStateMachine* z = _zombieStateMachine;
  if (z->VisualThreat.type() == AITargetType::Visual_Light) {
    z->SetTarget(z->VisualThreat);
    return AIStateType::Alerted;
  }
  if (z->VisualThreat.type() == AITargetType::Visual_Player) {
    z->SetTarget(z->VisualThreat);
    return AIStateType::Pursuit;
  }
  if (z->AudioThreat.type() == AITargetType::Audio) {
    z->SetTarget(z->AudioThreat);
    return AIStateType::Alerted;
  }
  return AIStateType::None;
}

void AIZombieState::commonEntry() {
  AIZombieStateMachine* z = _zombieStateMachine;
  z->NavAgentControl(true, false);
  z->setSeeking(0);
  z->setFeeding(false);
  z->setAttackType(0);
}

void AIZombieState::slerpTowards(Vec3 direction, float rate) {
  if (direction.sqrMagnitude() < 1e-10f) return;
  Transform& t = _zombieStateMachine->transform();
  // The slerp covers a fraction of the remaining turn, so the motion eases out: at rate 5 and a
  // frame of 0.02 s it closes a tenth of the angle still left.
  t.setRotation(slerp(t.rotation(), Quat::lookRotation(direction), Time::deltaTime() * rate));
}

void AIZombieState::faceHorizontally(Vec3 point) {
  Transform& t = _zombieStateMachine->transform();
  Vec3 d = point - t.position();
  // Dropping the height difference keeps the body upright when the point lies above or below it. A
  // point straight overhead leaves no direction, and the rotation stays unchanged.
  d.y = 0.0f;
  if (d.sqrMagnitude() < 1e-10f) return;
  t.setRotation(Quat::lookRotation(d));
}

namespace {

// A scene error is reported once per collider, not at every physics step.
void reportWrongKind(const Collider& c, const char* tag, const char* expected) {
  // Being static, the list is shared by all zombies, so a second zombie meeting the same collider
  // adds no further log line.
  static std::vector<int> reported;
  for (int id : reported)
    if (id == c.id()) return;
  reported.push_back(c.id());
  logs("AI: collider of ", c.gameObject().name(), " is tagged \"", tag, "\" but is not a ", expected,
       "; zombies ignore it");
}

}  // namespace

void AIZombieState::OnTriggerEvent(AITriggerEventType eventType, Collider& other) {
  AIZombieStateMachine* z = _zombieStateMachine;
  if (!z || eventType == AITriggerEventType::Exit) return;

  const SceneObject& obj = other.gameObject();
  const AITargetType vt = z->VisualThreat.type();
  const Vec3 sensor = z->sensorPosition();

  if (obj.compareTag("Player")) {
    Vec3 playerPosition = obj.transform().position();
    float d = distance(sensor, playerPosition);
    // The nearer of several player colliders wins.
    if (vt == AITargetType::Visual_Player && d >= z->VisualThreat.distance()) return;
    // While the zombie is tracking the player, the short-circuit skips the sight test, so the
    // threat stays fresh even behind a wall.
    if (z->isTrackingPlayer() || PlayerIsVisible(eventType, other))
      z->VisualThreat.Set(AITargetType::Visual_Player, &other, playerPosition, d);
    return;
  }

  if (obj.compareTag("Flash Light")) {
    if (vt == AITargetType::Visual_Player) return;
    auto* beam = dynamic_cast<BoxCollider*>(&other);
    if (!beam) {
      reportWrongKind(other, "Flash Light", "box");
      return;
    }
    Vec3 beamPosition = obj.transform().position();
    float d = distance(sensor, beamPosition);
    float beamLength = beam->size().z * obj.transform().lossyScale().z;
    // The distance is measured in beam lengths: 4 m from a beam 10 m long gives 0.4, noticed when
    // both sight and intelligence are at least 0.4. A beam of no length gives infinity, which
    // avoids the division by zero.
    float f = beamLength != 0.0f ? d / beamLength : kInfinity;
    if (f <= z->sight() && f <= z->intelligence())
      z->VisualThreat.Set(AITargetType::Visual_Light, &other, beamPosition, d);
    return;
  }

  if (obj.compareTag("AI Sound Emitter")) {
    auto* sphere = dynamic_cast<SphereCollider*>(&other);
    if (!sphere) {
      reportWrongKind(other, "AI Sound Emitter", "sphere");
      return;
    }
    Vec3 centre;
    float radius = 0.0f;
    ConvertSphereColliderToWorldSpace(sphere, centre, radius);
    float d = distance(sensor, centre);
    if (radius <= 0.0f) return;
    // With a radius of 10 and hearing 0.5, a sound 6 m away gives 0.6 + 0.3 = 0.9 and is heard,
    // while one 7 m away gives 1.05 and is not.
    float t = d / radius;
    // A perfect ear hears the whole sphere, a deaf one only its inner half.
    bool heard = t + t * (1.0f - z->hearing()) <= 1.0f;
    if (heard && d < z->AudioThreat.distance()) z->AudioThreat.Set(AITargetType::Audio, &other, centre, d);
    return;
  }

  if (obj.compareTag("AI Food")) {
    if (vt == AITargetType::Visual_Player || vt == AITargetType::Visual_Light) return;
    if (z->satisfaction() > 0.9f || z->AudioThreat.type() != AITargetType::None) return;
    Vec3 foodPosition = obj.transform().position();
    float d = distance(foodPosition, sensor);
    // Players and lights have already returned above, so the distance compared here is that of
    // other food, or infinity after a Clear. The ray comes last, after the cheap tests.
    if (d >= z->VisualThreat.distance()) return;
    RaycastHit hit;
    if (ColliderIsVisible(other, hit, _visualLayerMask))
      z->VisualThreat.Set(AITargetType::Visual_Food, &other, foodPosition, d);
  }
}

bool AIZombieState::PlayerIsVisible(AITriggerEventType eventType, Collider& player) {
  AIZombieStateMachine::PlayerSight& sight = _zombieStateMachine->playerSight();
  if (eventType == AITriggerEventType::Stay && sight.collider == player.id() && sight.stepsLeft > 0) {
    --sight.stepsLeft;
    return sight.visible;
  }
  RaycastHit hit;
  sight.visible = ColliderIsVisible(player, hit, _playerLayerMask);
  // A fresh sighting is kept for a number of steps that differs from one
  // zombie to the next, which sets each one's later rays on steps of its own.
  const bool fresh = sight.collider != player.id() || eventType == AITriggerEventType::Enter;
  const int stagger = static_cast<int>(static_cast<unsigned>(_zombieStateMachine->gameObject().id()) % kPlayerSightSteps);
  // A repeat cast leaves 3 steps, so three Stay reports reuse the answer and the fourth casts
  // again. A zombie with id 6 starts with 6 % 4 = 2, casts on its third Stay report and then on
  // every fourth.
  sight.stepsLeft = fresh ? stagger : kPlayerSightSteps - 1;
  sight.collider = player.id();
  return sight.visible;
}

bool AIZombieState::ColliderIsVisible(Collider& other, RaycastHit& hitInfo, int layerMask) {
  hitInfo = RaycastHit{};
  AIZombieStateMachine* z = _zombieStateMachine;
  if (!z) return false;

  Vec3 sensor = z->sensorPosition();
  Vec3 v = other.gameObject().transform().position() - sensor;
  // The field of view is the full cone, so half of it counts to either side: 90 degrees admits
  // targets up to 45 degrees off the forward axis.
  if (angle(v, z->transform().forward()) > z->fov() * 0.5f) return false;

  // Trigger volumes (sensor spheres, sound spheres, melee zones, beams) are
  // not opaque; the zombie's own body parts never block its view, another
  // zombie's body does.
  GameSceneManager* registry = GameSceneManager::instance();
  auto blocksView = [&](const RaycastHit& hit) {
    if (hit.collider->gameObject().layer() != _bodyPartLayer) return true;
    AIStateMachine* owner = registry && hit.rigidbody ? registry->GetAIStateMachine(hit.rigidbody->id()) : nullptr;
    return owner != z;
  };
  // The ray's length is the sensor radius scaled by sight, so a radius of 20 with sight 0.5 sees
  // 10 m. Hitting nothing within that range counts as not visible.
  if (!Physics::raycastFiltered(sensor, v.normalized(), hitInfo, z->sensorRadius() * z->sight(), layerMask,
                                QueryTriggerInteraction::Ignore, blocksView))
    return false;
  // The first hit that blocks the view must belong to the target's own object; a wall or another
  // zombie in front of it makes the answer false.
  return &hitInfo.collider->gameObject() == &other.gameObject();
}

}  // namespace gs
