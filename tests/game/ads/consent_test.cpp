// [Ads][Consent] One consent state for every request: unanswered until the
// player answers (and then not personalised), the stored answer's meaning
// kept, a change counting at once for the next request of either manager.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "game/ads/ad_consent.h"
#include "game/ads/mediation_manager.h"
#include "game/progress/preference_keys.h"

namespace gs::test {
namespace {

using ConsentTest = AdsTest;

// Each row writes the two stored keys, brings up a new ad manager and checks what its first loads
// carried. In the last row the partner key says yes while the main answer says no, and the refusal
// must win for both.
TEST_F(ConsentTest, EveryRequestCarriesTheConsentAsStored) {
  struct Case {
    const char* name;
    // Stored 0 means personalised and 1 means refused, so the extra sent as "npa" has the same
    // digit once the player has answered.
    int gdpr;  // -1: never answered
    int vungle;
    AdConsent consent;
    const char* npa;
    bool partnerAccepted;
  };
  const Case cases[] = {
      {"not asked", -1, 0, AdConsent::NotAsked, "1", false},
      {"personalised", 0, 1, AdConsent::Personalised, "0", true},
      {"refused", 1, 0, AdConsent::Refused, "1", false},
      {"refused, partner key left on", 1, 1, AdConsent::Refused, "1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The store is shared by the rows, so the previous answer is removed first; a row with -1 then
    // really has no key.
    PlayerPrefs::DeleteKey(prefkey::kGdpr);
    if (c.gdpr >= 0) PlayerPrefs::SetInt(prefkey::kGdpr, c.gdpr);
    PlayerPrefs::SetInt(prefkey::kVungle, c.vungle);
    EXPECT_EQ(adConsent(), c.consent);
    // The service keeps its request list across rows, so only the entries from this index on
    // belong to this row's manager.
    const std::size_t before = service().requests().size();
    AdmobManager& ads = addManager();
    // Without at least one new request the loop below would check nothing and still pass.
    ASSERT_GT(service().requests().size(), before);
    for (std::size_t i = before; i < service().requests().size(); ++i)
      EXPECT_EQ(service().requests()[i].request.extras.at("npa"), c.npa);
    ASSERT_TRUE(service().partnerConsent());
    EXPECT_EQ(service().partnerConsent()->accepted, c.partnerAccepted);
    EXPECT_EQ(service().partnerConsent()->messageVersion, "1.0.0");
    // The row's manager goes before the next one is added, so that later requests come from a
    // single manager.
    world.destroyNow(&ads.gameObject());
  }
}

TEST_F(ConsentTest, TheSettingsToggleCountsAtOnceAndIsStored) {
  // Starting from a stored yes makes the switch to false below a real change.
  PlayerPrefs::SetInt(prefkey::kGdpr, 0);
  AdmobManager& ads = addManager();
  SceneObject& o = world.create("Mediation");
  // A static instance that is still set would make the new component count as a later copy, which
  // removes itself.
  MediationManager::Instance.reset();
  o.addComponent<MediationManager>();
  ads.OnValueChanged(false);
  EXPECT_TRUE(logged("GDPR Rejected"));
  EXPECT_EQ(ads.npavalue, 1);
  const std::size_t before = service().requests().size();
  ads.ShowCoinsRewardAd();
  MediationManager::Instance->RequestInterstitial();
  // One request from each manager, in the order of the two calls, so before is the ad manager's
  // and before + 1 the banner manager's.
  ASSERT_EQ(service().requests().size(), before + 2);
  EXPECT_EQ(service().requests()[before].request.extras.at("npa"), "1");
  EXPECT_EQ(service().requests()[before + 1].request.extras.at("npa"), "1") << "the banner manager's requests too";
  EXPECT_FALSE(service().partnerConsent()->accepted);

  // A second store reads the file itself, so the values cannot come from the live store's memory.
  // The default of -1 would show up if a key had not been written.
  PreferenceStore onDisk(dataDir() + "/prefs.json");
  EXPECT_EQ(onDisk.getInt(prefkey::kGdpr, -1), 1);
  EXPECT_EQ(onDisk.getInt(prefkey::kVungle, -1), 0);

  ads.OnValueChanged(true);
  EXPECT_TRUE(logged("GDPR Accepted"));
  EXPECT_EQ(consentRequest().extras.at("npa"), "0");
  EXPECT_TRUE(service().partnerConsent()->accepted);
  world.destroyNow(&o);
}

TEST_F(ConsentTest, TheDialogAsksOnceUntilAnswered) {
  // Both answers are tried because either one must stop the question from coming back.
  for (bool personalised : {true, false}) {
    SCOPED_TRACE(personalised ? "accepts" : "refuses");
    PlayerPrefs::DeleteKey(prefkey::kGdpr);
    SceneObject& panel = world.create("Consent Panel");
    SceneObject& o = world.create("Consent");
    ConsentDialog& dialog = o.addComponent<ConsentDialog>();
    dialog.dialog.reset(&panel);
    run(0.1f);
    EXPECT_TRUE(panel.activeSelf()) << "asked at first start";
    personalised ? dialog.Accept() : dialog.Refuse();
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(adConsent(), personalised ? AdConsent::Personalised : AdConsent::Refused);

    SceneObject& later = world.create("Consent Later");
    later.addComponent<ConsentDialog>().dialog.reset(&panel);
    // The panel is switched on by hand, so finding it off after the next frame proves that the
    // second dialog hid it and that it was not simply still off.
    panel.setActive(true);
    run(0.1f);
    EXPECT_FALSE(panel.activeSelf()) << "never asked again";
    // The world is shared by both passes, so both dialogs must be gone before the second pass
    // deletes the answer again.
    world.destroyNow(&o);
    world.destroyNow(&later);
    world.destroyNow(&panel);
  }
}

}  // namespace
}  // namespace gs::test
