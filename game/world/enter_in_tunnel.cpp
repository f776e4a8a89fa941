// EnterInTunnel: the tunnel crouch.
#include "game/world/enter_in_tunnel.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/player/keyboard_player.h"

namespace gs {

// Passes a tunnel trigger's enter and leave events to PlayerSitDown as true and false. Objects not
// tagged "Player" are ignored, as is everything when the reference is empty.
void EnterInTunnel::describe(Describe<EnterInTunnel>& d) { d.field("playerSitDown", &EnterInTunnel::playerSitDown); }

void EnterInTunnel::triggerEnter(Collider& other) {
  if (PlayerSitDown* sit = playerSitDown.get(); sit && other.gameObject().compareTag("Player")) sit->ChangingInTunnel(true);
}

// The same tag test as on entering keeps other objects from ending the player's crouch.
void EnterInTunnel::triggerLeave(Collider& other) {
  if (PlayerSitDown* sit = playerSitDown.get(); sit && other.gameObject().compareTag("Player")) sit->ChangingInTunnel(false);
}

GS_REGISTER_COMPONENT(EnterInTunnel)

}  // namespace gs
