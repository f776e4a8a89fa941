// Saved volumes and sensitivity, onto the mixer and the look pad.
#include "game/menus/saved_settings.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/sound/audio_mixer.h"
#include "engine/sound/audio_system.h"
#include "game/progress/game_controller.h"

namespace gs {

// Converts volumes to decibels for the mixer and hands the touch sensitivity to the look pad.
// applySavedSettings takes both from the live GameController, and the scene listener runs it again
// after each load.
float volumeToDecibels(float volume) { return linearToDecibels(volume); }

void applyVolumes(float master, float music, float effects) {
  World* w = World::currentOrNull();
  if (!w) return;
  AudioMixerPtr mixer = w->system<AudioSystem>().mixer(kGameMixer);
  if (!mixer) return;
  mixer->setFloat("Master", volumeToDecibels(master));
  mixer->setFloat("Music", volumeToDecibels(music));
  mixer->setFloat("Scene", volumeToDecibels(effects));
}

void applyTouchSensitivity(float sensitivity) {
  // Negative values become 0, so -2 sets 0 while 5 passes unchanged; no upper limit is applied.
  Input::current().setSensitivity("Touchpad", sensitivity < 0 ? 0 : sensitivity);
}

bool applySavedSettings() {
  GameController* gc = GameController::instance.get();
  if (!gc) return false;
  applyVolumes(gc->MasterV, gc->BgV, gc->SfxV);
  applyTouchSensitivity(static_cast<float>(gc->toucSensitivity));
  return true;
}

void applySavedSettingsOnSceneLoad(World& world) {
  // The result is ignored: a scene loaded without a GameController leaves the settings as they
  // were.
  world.addSceneLoadedListener([](const Scene&) { applySavedSettings(); });
}

}  // namespace gs
