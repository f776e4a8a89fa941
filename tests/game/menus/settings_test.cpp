// [Menus][Settings] The settings panel on the shipped main menu: volumes on
// the game mixer's "Master", "Music" and "Scene" parameters (0 is silence,
// never -infinity), the look sensitivity saved as shown, the consent
// toggle showing the stored answer without answering, the saved settings
// at work from start-up and after every scene change, and a restart.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/input/input.h"
#include "engine/sound/audio_mixer.h"
#include "engine/sound/audio_system.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "game/ads/ad_consent.h"
#include "game/analytics/analytics_service.h"
#include "game/menus/mm_setting.h"
#include "game/menus/saved_settings.h"
#include "game/progress/game_controller.h"
#include "game/progress/preference_keys.h"
#include "engine/core/prefs.h"
#include "menu_fixture.h"

namespace gs::test {
namespace {

// Adds to the menu fixture the hook that applies saved settings on scene loads, and helpers to
// read the mixer and reach the panel's controls.
class SettingsTest : public MenuTest {
 protected:
  // The base class has built the world by now and no scene is loaded yet, so the first load
  // already applies the settings.
  SettingsTest() { applySavedSettingsOnSceneLoad(world); }

  // Starts from NaN, which is near no number: a parameter that can't be read also fails the
  // caller's comparison instead of passing as 0 dB.
  float decibels(const char* parameter) {
    float db = std::numeric_limits<float>::quiet_NaN();
    AudioMixerPtr mixer = world.system<AudioSystem>().mixer(kGameMixer);
    EXPECT_TRUE(mixer && mixer->getFloat(parameter, db)) << parameter;
    return db;
  }
  // Settles so that the panel has stopped sliding before a test taps a button on it.
  void openSettings() {
    ASSERT_TRUE(tap("SETTINGS"));
    settle();
  }
  // Finds the panel while it is hidden too, as the consent test needs.
  MM_Setting& panel() { return *world.findObjectOfType<MM_Setting>(true); }
  Slider& slider(const char* id) { return *object(id).getComponent<Slider>(); }
  // The same data folder, a new session: the live progress holder goes and
  // the menu loads again, reading the save.
  void relaunch() {
    // Needs a live holder. Unlike restart, it leaves the folder and the store alone, so the new
    // holder reads what was saved. References taken from gc() before this call are dead
    // afterwards.
    world.destroyNow(&GameController::instance->gameObject());
    GameController::instance.reset();
    ASSERT_EQ(world.loadSceneNow("MainMenu"), "");
    step();
  }
};

// Half volume gives 20 * log10(0.5) = -6.0206. The formula would give -180 for 1e-9 and -infinity
// for 0, so the result has a floor at kSilenceDecibels; negative volumes and NaN land there as
// well.
TEST(VolumeToDecibels, SilenceForNothingAndTwentyLogTenOtherwise) {
  const struct {
    float volume, decibels;
  } cases[] = {{0.0f, kSilenceDecibels}, {-0.5f, kSilenceDecibels}, {std::numeric_limits<float>::quiet_NaN(), kSilenceDecibels},
               {1.0f, 0.0f}, {0.5f, -6.0206f}, {0.1f, -20.0f}, {0.0001f, kSilenceDecibels}, {1e-9f, kSilenceDecibels}};
  for (const auto& c : cases) EXPECT_NEAR(volumeToDecibels(c.volume), c.decibels, 1e-3f) << c.volume;
}

// Two scales meet in the same label text: a volume of 0.5 is shown times 100 and a sensitivity of
// 5 times 10, both as "50".
TEST_F(SettingsTest, OpeningTheFirstStartsSettingsShowsHalfVolumesAndSensitivityFive) {
  loadMenu();
  openSettings();
  for (const char* p : {"Master", "Music", "Scene"}) EXPECT_NEAR(decibels(p), -6.02f, 0.01f) << p;
  for (const char* label : {"Master Volume Value", "Music Value", "Effects Value", "Look Sensitivity Value"})
    EXPECT_EQ(text(label), "50") << label;
  EXPECT_FLOAT_EQ(slider("Master Volume Slider").value(), 0.5f);
  EXPECT_FLOAT_EQ(slider("Look Sensitivity Slider").value(), 5.0f);
}

// The panel stays hidden throughout, so the values can only come from the load. The three volumes
// differ, which would show up parameters that had been swapped: 0.25 is about -12.04 dB, 0 is
// silence and 1 is 0 dB.
TEST_F(SettingsTest, SavedSettingsReachTheMixerAndTheLookPadAtStartWithoutThePanel) {
  plantSave([](GameController& g) {
    g.MasterV = 0.25f;
    g.BgV = 0.0f;
    g.SfxV = 1.0f;
    g.toucSensitivity = 8;
  });
  loadMenu();
  EXPECT_FALSE(showing("Setting"));
  EXPECT_NEAR(decibels("Master"), 20.0f * std::log10(0.25f), 0.01f);
  EXPECT_FLOAT_EQ(decibels("Music"), kSilenceDecibels) << "a volume of 0 is silence, not -infinity";
  EXPECT_NEAR(decibels("Scene"), 0.0f, 0.01f);
  EXPECT_FLOAT_EQ(Input::current().sensitivity("Touchpad"), 8.0f);
}

// Moving a slider changes the mixer but not the save: 0.8 is heard as about -1.94 dB, and the
// reload returns to the saved 0.5, -6.02 dB.
TEST_F(SettingsTest, SlidersAreHeardAtOnceButOnlySaveKeepsThemPastASceneChange) {
  loadMenu();
  openSettings();
  slider("Music Slider").setValue(0.0f);
  EXPECT_FLOAT_EQ(decibels("Music"), kSilenceDecibels);
  EXPECT_EQ(text("Music Value"), "0");
  slider("Effects Slider").setValue(0.8f);
  EXPECT_NEAR(decibels("Scene"), 20.0f * std::log10(0.8f), 0.01f);
  EXPECT_EQ(text("Effects Value"), "80");
  EXPECT_NEAR(decibels("Master"), -6.02f, 0.01f) << "only the moved slider's parameter changes";
  // Not saved: the next scene brings the saved volumes back.
  ASSERT_EQ(world.loadSceneNow("MainMenu"), "");
  // No frame runs between the load and this check, so the settings have to be applied within the
  // load itself.
  EXPECT_NEAR(decibels("Music"), -6.02f, 0.01f);
  EXPECT_NEAR(decibels("Scene"), -6.02f, 0.01f);
}

// 5.7 rounds to 6 and shows as "60"; cutting off the fraction would save 5. The relaunch then
// proves that the values came from the file, not from the old holder.
TEST_F(SettingsTest, TheSensitivityIsSavedAsShownAndEverySettingSurvivesARestart) {
  loadMenu();
  openSettings();
  slider("Master Volume Slider").setValue(0.3f);
  slider("Music Slider").setValue(0.0f);
  // A drag that stops between steps shows and saves the nearest whole step.
  panel().OnTouchSensitivityValueChange(5.7f);
  EXPECT_EQ(text("Look Sensitivity Value"), "60");
  ASSERT_TRUE(tap("SAVE"));
  EXPECT_EQ(gc().toucSensitivity, 6) << "shown 60, saved 6 (the settings scale), not 5";
  EXPECT_FLOAT_EQ(Input::current().sensitivity("Touchpad"), 6.0f);

  relaunch();
  EXPECT_FLOAT_EQ(gc().MasterV, 0.3f);
  EXPECT_FLOAT_EQ(gc().BgV, 0.0f);
  EXPECT_EQ(gc().toucSensitivity, 6);
  EXPECT_NEAR(decibels("Master"), 20.0f * std::log10(0.3f), 0.01f) << "at start, before the panel opens";
  EXPECT_FLOAT_EQ(decibels("Music"), kSilenceDecibels);
  openSettings();
  EXPECT_EQ(text("Master Volume Value"), "30");
  EXPECT_EQ(text("Music Value"), "0");
  EXPECT_EQ(text("Look Sensitivity Value"), "60");
}

TEST_F(SettingsTest, TheSensitivityStaysOnTheScaleOfItsSlider) {
  loadMenu();
  openSettings();
  const struct {
    float dragged;
    const char* shown;
  } cases[] = {{0.2f, "10"}, {-3.0f, "10"}, {10.4f, "100"}, {40.0f, "100"}, {3.49f, "30"}};
  for (const auto& c : cases) {
    panel().OnTouchSensitivityValueChange(c.dragged);
    EXPECT_EQ(text("Look Sensitivity Value"), c.shown) << c.dragged;
  }
}

// The stored number runs against the toggle: 0 shows it on, 1 off, and no answer also shows off.
TEST_F(SettingsTest, TheConsentToggleShowsTheAnswerWithoutGivingOne) {
  const struct {
    int gdpr;  // -1: never answered
    bool shown;
  } cases[] = {{0, true}, {1, false}, {-1, false}};
  for (const auto& c : cases) {
    // The answer is stored after restart, which empties the store. The scene is loaded directly
    // because loadMenu would write a 1 where the case needs no answer at all.
    restart();
    if (c.gdpr >= 0) PlayerPrefs::SetInt(prefkey::kGdpr, c.gdpr);
    ASSERT_EQ(world.loadSceneNow("MainMenu"), "");
    step();
    panel().defaultsetting();
    EXPECT_EQ(object("Personalised Ads").getComponent<Toggle>()->isOn(), c.shown) << c.gdpr;
    EXPECT_EQ(PlayerPrefs::HasKey(prefkey::kGdpr), c.gdpr >= 0) << "showing the toggle answers nothing";
  }
}

// Both toggles act at once, without a tap on SAVE. Consent begins refused because loadMenu stored
// 1; for statistics it is the off state that is stored, so 1 means switched off.
TEST_F(SettingsTest, TheTogglesStoreConsentAndSwitchAnalytics) {
  loadMenu();
  openSettings();
  ASSERT_EQ(adConsent(), AdConsent::Refused);
  // As a click flips them: through the bindings the scene gives them.
  Toggle& consent = *object("Personalised Ads").getComponent<Toggle>();
  Toggle& statistics = *object("Keep Statistics").getComponent<Toggle>();
  EXPECT_FALSE(consent.isOn());
  consent.setIsOn(true);
  EXPECT_EQ(adConsent(), AdConsent::Personalised);
  ASSERT_TRUE(statistics.isOn());
  statistics.setIsOn(false);
  EXPECT_FALSE(analytics::enabledInSettings());
  EXPECT_EQ(PlayerPrefs::GetInt(analytics::kOffKey), 1);
  statistics.setIsOn(true);
  EXPECT_TRUE(analytics::enabledInSettings());
}

}  // namespace
}  // namespace gs::test
