// AIState: root motion into the agent, and the geometry helpers the states share.
#include "game/ai/ai_state.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/core/world.h"
#include "game/ai/ai_state_machine.h"

namespace gs {

GS_REGISTER_COMPONENT(AIState)

// The animation drives speed while the navigation agent keeps the body on
// the mesh and follows the path; root rotation turns the body directly.
void AIState::OnAnimatorUpdated() {
  AIStateMachine* sm = _stateMachine;
  if (!sm) return;
  Animator* anim = sm->animator();
  if (!anim) return;
  if (sm->useRootPosition()) {
    float dt = Time::unscaledDeltaTime();
    if (NavMeshAgent* agent = sm->navAgent(); agent && dt > 0.0f) agent->setVelocity(anim->deltaPosition() / dt);
  }
  if (sm->useRootRotation()) sm->transform().setRotation(anim->rootRotation());
}

void AIState::ConvertSphereColliderToWorldSpace(const SphereCollider* sphere, Vec3& position, float& radius) {
  if (!sphere) {
    position = Vec3{};
    radius = 0.0f;
    return;
  }
  const Transform& t = sphere->transform();
  Vec3 s = t.lossyScale();
  position = t.position() + scale(sphere->center(), s);
  radius = sphere->radius() * std::max(std::max(std::fabs(s.x), std::fabs(s.y)), std::fabs(s.z));
}

float AIState::FindSignedAngle(Vec3 from, Vec3 to, bool ignoreY) {
  if ((from - to).sqrMagnitude() < 1e-10f) return 0.0f;
  if (ignoreY) {
    from.y = 0.0f;
    to.y = 0.0f;
  }
  float lengths = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  float unsignedAngle = 0.0f;
  if (lengths >= 1e-15f) unsignedAngle = std::acos(clamp(dot(from, to) / lengths, -1.0f, 1.0f)) * kRad2Deg;
  float crossY = from.z * to.x - from.x * to.z;
  return crossY >= 0.0f ? unsignedAngle : -unsignedAngle;
}

}  // namespace gs
