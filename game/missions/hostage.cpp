// Hostage: follows the player to the safe spot, and can die.
#include "game/missions/hostage.h"

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/missions/gp_flags.h"

namespace gs {

// Drives a hostage through waiting, following and arriving by means of the behavior string, which
// frameUpdate sets from two distances and acts on in the same frame. Die ends this for good:
// isDead stops the updates, and the game-over call and the removal run on timers.
GS_REGISTER_COMPONENT(Hostage)

void Hostage::describe(Describe<Hostage>& d) {
  d.field("behavior", &Hostage::behavior)
      .field("Target", &Hostage::Target)
      .field("Player", &Hostage::Player)
      .field("isDead", &Hostage::isDead)
      .field("Ob_GPmanaer", &Hostage::Ob_GPmanaer)
      .field("RescueAfterKillEnemies", &Hostage::RescueAfterKillEnemies)
      .field("KillEnemies", &Hostage::KillEnemies)
      .op("Die", &Hostage::Die)
      .op("ShowWindowGameover", &Hostage::ShowWindowGameover);
}

void Hostage::onStart() {
  agent.reset(gameObject().getComponent<NavMeshAgent>());
  anim.reset(gameObject().getComponentInChildren<Animator>());
  if (Animator* a = anim.get(); a && a->layerCount() > 1) a->SetLayerWeight(1, 1.0f);
}

void Hostage::playUnlessCurrent(const char* state) {
  Animator* a = anim.get();
  // An animator without this state is left as it is.
  if (!a || !a->HasState(0, Animator::StringToHash(state))) return;
  // Play is skipped while the state is already running, since frameUpdate asks for it every frame
  // and would keep restarting the clip.
  if (a->GetCurrentAnimatorStateInfo(0).shortNameHash != Animator::StringToHash(state)) a->Play(state);
}

void Hostage::frameUpdate() {
  if (isDead) return;
  const Vec3 at = transform().position();
  if (Transform* p = Player.get()) playerDistance = distance(at, p->position());
  if (Transform* t = Target.get()) TargetDistance = distance(at, t->position());
  // The distance starts at 0, which would count as within reach, so the link is tested too.
  if (Player && playerDistance < kReach) behavior = "Fredom";
  // Tested second, so arrival wins when the player is also close.
  if (Target && TargetDistance < kReach) behavior = "ReachToTargetPosition";

  if (behavior == "Fredom") {
    NavMeshAgent* a = agent.get();
    // A path is asked for once per destination, not every frame.
    if (a && Target && (!sent_ || distance(a->destination(), Target->position()) > 0.5f)) {
      sent_ = true;
      a->resume();
      a->setDestination(Target->position());
    }
    playUnlessCurrent("Run");
  } else if (behavior == "ReachToTargetPosition") {
    playUnlessCurrent("Idle");
    // Back to waiting, so later frames do nothing unless a distance test sets the behavior again.
    behavior = "default";
    if (NavMeshAgent* a = agent.get()) a->stop();
  }
}

void Hostage::Die() {
  if (isDead) return;
  // Set first, so a second call cannot queue another removal or game-over.
  isDead = true;
  if (NavMeshAgent* a = agent.get()) a->stop();
  playUnlessCurrent("Death");
  // The 10 s delay outlasts the 2 s one below, so the object still exists when ShowWindowGameover
  // is due.
  world().destroy(&gameObject(), 10.0f);
  invoke("ShowWindowGameover", 2.0f);
}

void Hostage::ShowWindowGameover() {
  if (GP_manager* gp = Ob_GPmanaer.get()) gp->GameOver();
}

}  // namespace gs
