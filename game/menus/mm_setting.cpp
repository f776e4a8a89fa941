// The settings panel.
#include "game/menus/mm_setting.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/ads/ad_consent.h"
#include "game/analytics/analytics_service.h"
#include "game/menus/saved_settings.h"
#include "game/progress/game_controller.h"

namespace gs {

// Keeps the settings panel, the mixer and the saved settings in step. onStart loads the saved
// values from GameController into the fields, sends the volumes to the mixer, then sets the
// labels, sliders and toggles. From then on a slider's handler writes its field and label, and the
// volume handlers also pass the volumes on to the mixer. The fields are a working copy that
// SaveVolumeSetting writes back to GameController; the analytics toggle has no such copy and goes
// straight to the analytics switch.
GS_REGISTER_COMPONENT(MM_Setting)

namespace {
// The cast drops the fraction instead of rounding, so 75.6 shows as 75. A missing label is
// skipped.
void show(const Ref<Text>& label, float shownValue) {
  if (Text* t = label.get()) t->setText(std::to_string(static_cast<int>(shownValue)));
}
void setSlider(const Ref<Slider>& slider, float value) {
  if (Slider* s = slider.get()) s->setValue(value);
}
// NaN and both infinities become 0, so a damaged value means silence; finite values are cut to the
// range, so 1.4 becomes 1.
float clampVolume(float v) { return std::isfinite(v) ? (v < 0 ? 0 : (v > 1 ? 1 : v)) : 0; }
void setGroup(const AudioMixerGroupPtr& group, const char* parameter, float volume) {
  // The fields hold a linear 0..1 volume while the mixer parameter takes decibels, so the
  // conversion is left to this last step.
  if (group) group->audioMixer().setFloat(parameter, volumeToDecibels(volume));
}
}  // namespace

void MM_Setting::describe(Describe<MM_Setting>& d) {
  using M = MM_Setting;
  // Scene data finds fields and operations by these strings, so renaming one here breaks the links
  // that use it.
  d.field("GdprToggle", &M::GdprToggle)
      .field("_musicVolume", &M::_musicVolume, Range{0, 1})
      .field("_soundEffectsVolume", &M::_soundEffectsVolume, Range{0, 1})
      .field("_masterVolumel", &M::_masterVolumel, Range{0, 1})
      .field("musicSliderText", &M::musicSliderText)
      .field("soundEffectsSliderText", &M::soundEffectsSliderText)
      .field("MasterVolumeSliderText", &M::MasterVolumeSliderText)
      .field("BGV", &M::BGV)
      .field("SFXV", &M::SFXV)
      .field("masterSlider", &M::masterSlider)
      .field("sensitivity", &M::sensitivity)
      .field("Abmusic", &M::Abmusic)
      .field("ASFX", &M::ASFX)
      .field("_masterVolumeGroup", &M::_masterVolumeGroup)
      .field("musicVolume", &M::musicVolume)
      .field("sfxVolume", &M::sfxVolume)
      .field("_masterVolumeInt", &M::_masterVolumeInt)
      .field("TouchSensitivity", &M::TouchSensitivity)
      .field("TouchSensitivitySlider", &M::TouchSensitivitySlider)
      .field("TouchText", &M::TouchText)
      .field("AnalyticsToggle", &M::AnalyticsToggle)
      .op("defaultsetting", &M::defaultsetting)
      .op("SaveVolumeSetting", &M::SaveVolumeSetting)
      .op("OnMasterSliderValueChange", &M::OnMasterSliderValueChange)
      .op("OnMusicSliderValueChange", &M::OnMusicSliderValueChange)
      .op("OnSoundEffectsSliderValueChange", &M::OnSoundEffectsSliderValueChange)
      .op("OnTouchSensitivityValueChange", &M::OnTouchSensitivityValueChange)
      .op("OnAnalyticsToggleChanged", &M::OnAnalyticsToggleChanged)
      .op("UpdateMixerVolume", &M::UpdateMixerVolume);
}

void MM_Setting::onStart() { defaultsetting(); }

void MM_Setting::defaultsetting() {
  // Without a GameController the fields keep what they had, and the panel still shows them.
  if (GameController* gc = GameController::instance.get()) {
    _musicVolume = clampVolume(gc->BgV);
    _soundEffectsVolume = clampVolume(gc->SfxV);
    _masterVolumel = clampVolume(gc->MasterV);
    TouchSensitivity = static_cast<float>(gc->toucSensitivity);
  }
  UpdateMixerVolume();
  show(MasterVolumeSliderText, _masterVolumel * 100);
  show(musicSliderText, _musicVolume * 100);
  show(soundEffectsSliderText, _soundEffectsVolume * 100);
  show(TouchText, TouchSensitivity * 10);
  // Each slider's change handler stores the same value back.
  const float music = _musicVolume, effects = _soundEffectsVolume, master = _masterVolumel;
  // The locals hold the loaded values steady while the handlers write the fields during the calls
  // below.
  const float touch = TouchSensitivity;
  setSlider(BGV, music);
  setSlider(SFXV, effects);
  setSlider(masterSlider, master);
  setSlider(TouchSensitivitySlider, touch);
  // Showing the stored answer must not answer: the toggle's change handler
  // would store consent the player never gave.
  if (Toggle* t = GdprToggle.get()) t->setIsOnWithoutNotify(adConsent() == AdConsent::Personalised);
  if (Toggle* t = AnalyticsToggle.get()) t->setIsOnWithoutNotify(analytics::enabledInSettings());
}

void MM_Setting::OnMasterSliderValueChange(float value) {
  _masterVolumel = clampVolume(value);
  show(MasterVolumeSliderText, _masterVolumel * 100);
  UpdateMixerVolume();
}

void MM_Setting::OnMusicSliderValueChange(float value) {
  _musicVolume = clampVolume(value);
  show(musicSliderText, _musicVolume * 100);
  UpdateMixerVolume();
}

void MM_Setting::OnSoundEffectsSliderValueChange(float value) {
  _soundEffectsVolume = clampVolume(value);
  show(soundEffectsSliderText, _soundEffectsVolume * 100);
  UpdateMixerVolume();
}

void MM_Setting::OnTouchSensitivityValueChange(float value) {
  // A NaN or infinite value leaves the last good step and its label in place.
  if (!std::isfinite(value)) return;
  // 7.4 becomes 7 and shows as 70; 0.3 rounds to 0, is raised to 1 and shows as 10.
  const float step = std::round(value);
  TouchSensitivity = step < kMinSensitivity ? kMinSensitivity : (step > kMaxSensitivity ? kMaxSensitivity : step);
  show(TouchText, TouchSensitivity * 10);
}

void MM_Setting::OnAnalyticsToggleChanged(bool on) { analytics::setEnabledInSettings(on); }

void MM_Setting::UpdateMixerVolume() {
  // All three groups are set on every call, so a volume handler just updates its own field and
  // calls this.
  setGroup(_masterVolumeGroup, "Master", _masterVolumel);
  setGroup(Abmusic, "Music", _musicVolume);
  setGroup(ASFX, "Scene", _soundEffectsVolume);
}

void MM_Setting::SaveVolumeSetting() {
  GameController* gc = GameController::instance.get();
  if (!gc) {
    log("MM_Setting: no GameController to save the settings in");
    return;
  }
  gc->BgV = _musicVolume;
  gc->SfxV = _soundEffectsVolume;
  gc->MasterV = _masterVolumel;
  // Rounding rather than cutting keeps a float just under 7 from being saved as 6.
  gc->toucSensitivity = static_cast<int>(std::lround(TouchSensitivity));
  gc->Save();
  // Moving the slider changes the field and the label alone; the new sensitivity is applied here,
  // once it has been saved.
  applyTouchSensitivity(TouchSensitivity);
}

}  // namespace gs
