// When the game lets ads show: never during play. A full-screen ad shows
// outside mission scenes and over a mission's result screen; the banner
// shows outside mission scenes only. Both ad managers put this in place.
// Depends on engine/services (ad_service.h), game/missions (the gameplay
// manager's type name) and game/progress (PlayerPref).
#pragma once

namespace gs {

class World;

void installAdPolicy(World& world);
// Whether the active scene is a mission (it has a gameplay manager).
bool inMissionScene(World& world);

}  // namespace gs
