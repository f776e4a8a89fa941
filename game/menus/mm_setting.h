// MM_Setting: the main menu's settings panel. Master, music and effects
// volumes (0..1, shown as 0..100) on the game mixer's "Master", "Music"
// and "Scene" parameters, the touch-look sensitivity (whole steps of 1..10,
// shown as 10..100), the personalised-ads consent toggle and the analytics
// toggle. Slider changes are heard at once; SAVE keeps them in the save
// file, and a scene change without it brings back the saved ones.
//
// The sensitivity moves in whole steps because the save keeps it as a whole
// number on the settings scale: what the label shows is what is saved.
// The consent toggle shows the stored answer without answering for the
// player; its changes are stored by the ad manager's OnValueChanged.
//
// Scene data:
//   {"type": "MM_Setting", "GdprToggle": "<Toggle>", "AnalyticsToggle": "<Toggle>",
//    "musicSliderText": "<Text>", "soundEffectsSliderText": "<Text>", "MasterVolumeSliderText": "<Text>",
//    "BGV": "<Slider>", "SFXV": "<Slider>", "masterSlider": "<Slider>",
//    "Abmusic": "GameMixer/Music", "ASFX": "GameMixer/Scene", "_masterVolumeGroup": "GameMixer/Master",
//    "TouchSensitivitySlider": "<Slider>", "TouchText": "<Text>"}
//   sliders call OnMusicSliderValueChange ... OnTouchSensitivityValueChange,
//   the save button SaveVolumeSetting, the analytics toggle OnAnalyticsToggleChanged.
//
// Depends on engine/ui, engine/sound (mixer groups), progress
// (GameController), ads (consent), analytics (the settings switch),
// saved_settings.h.
#pragma once

#include "engine/core/description.h"
#include "engine/sound/audio_mixer.h"

namespace gs {

class Slider;
class Text;
class Toggle;

class MM_Setting : public Component {
  GS_COMPONENT(MM_Setting, Component)

 public:
  static void describe(Describe<MM_Setting>& d);

  static constexpr float kMinSensitivity = 1.0f;
  static constexpr float kMaxSensitivity = 10.0f;

  Ref<Toggle> GdprToggle;
  float _musicVolume = 0;          // [Limit: 0..1]
  float _soundEffectsVolume = 0;   // [Limit: 0..1]
  float _masterVolumel = 0;        // [Limit: 0..1]
  Ref<Text> musicSliderText, soundEffectsSliderText, MasterVolumeSliderText;
  Ref<Slider> BGV, SFXV, masterSlider, sensitivity;  // `sensitivity` is not used
  AudioMixerGroupPtr Abmusic, ASFX, _masterVolumeGroup;
  int musicVolume = 0, sfxVolume = 0, _masterVolumeInt = 0;  // not used
  float TouchSensitivity = 0;      // on the settings scale
  Ref<Slider> TouchSensitivitySlider;
  Ref<Text> TouchText;
  Ref<Toggle> AnalyticsToggle;

  void defaultsetting();
  void SaveVolumeSetting();
  void OnMasterSliderValueChange(float value);
  void OnMusicSliderValueChange(float value);
  void OnSoundEffectsSliderValueChange(float value);
  void OnTouchSensitivityValueChange(float value);
  void OnAnalyticsToggleChanged(bool on);
  void UpdateMixerVolume();

  void onStart() override;
};

}  // namespace gs
