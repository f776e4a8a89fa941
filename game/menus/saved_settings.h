// The player's saved settings put to work: the three volumes on the game
// mixer's "Master", "Music" and "Scene" parameters, and the touch
// sensitivity on the look pad ("Touchpad"). Applied when the game starts
// and at every scene change (so a slider moved but not saved lasts only
// until the scene changes), as well as by the settings panel.
//
// A volume is 0..1 on the panel's sliders; the mixer takes decibels, with
// 0 as silence (-80 dB) rather than 20 * log10(0) = -infinity.
//
// Depends on engine/sound (mixer), engine/input, progress (GameController).
#pragma once

namespace gs {

class World;

inline constexpr const char* kGameMixer = "GameMixer";

// 20 * log10(volume), with 0 (or less, or NaN) as the mixer's silence floor.
float volumeToDecibels(float volume);
// Sets "Master", "Music" and "Scene" on the game mixer of the current world.
void applyVolumes(float master, float music, float effects);
// The look pad's sensitivity from the settings scale (0..10).
void applyTouchSensitivity(float sensitivity);
// Both, from the live GameController; false when there is none.
bool applySavedSettings();
// Applies the saved settings after every scene load of the world (the
// first included); the progress holder arrives with the first scene.
void applySavedSettingsOnSceneLoad(World& world);

}  // namespace gs
