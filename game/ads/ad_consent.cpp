// Consent to personalised ads.
#include "game/ads/ad_consent.h"

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "game/progress/preference_keys.h"

namespace gs {

// Turns two stored integers into one consent state, from which each ad request and the partner's
// flag are derived at the moment they are needed. No copy is kept here, so an answer has to be
// written to the store before the partner is told. Both dialog buttons take the same path: store,
// flush, notify the partner, hide the panel.
GS_REGISTER_COMPONENT(ConsentDialog)

namespace {
constexpr const char* kPartnerConsentVersion = "1.0.0";
}

AdConsent adConsent() {
  // Presence is tested first, so an absent key gives NotAsked instead of being read as an answer.
  if (!PlayerPrefs::HasKey(prefkey::kGdpr)) return AdConsent::NotAsked;
  return PlayerPrefs::GetInt(prefkey::kGdpr) == 0 ? AdConsent::Personalised : AdConsent::Refused;
}

int npaOf(AdConsent consent) { return consent == AdConsent::Personalised ? 0 : 1; }

ads::AdRequest consentRequest(std::vector<std::string> keywords) {
  return {std::move(keywords), {{"npa", std::to_string(npaOf(adConsent()))}}};
}

void tellPartnerConsent() {
  // Both keys must agree: "vungle" = 1 with "gdpr" = 1 still sends false.
  const bool accepted = PlayerPrefs::GetInt(prefkey::kVungle) == 1 && adConsent() == AdConsent::Personalised;
  ads::AdService::get().setPartnerConsent(accepted, kPartnerConsentVersion);
}

void answerAdConsent(bool personalised) {
  PlayerPrefs::SetInt(prefkey::kGdpr, personalised ? 0 : 1);
  PlayerPrefs::SetInt(prefkey::kVungle, personalised ? 1 : 0);
  PlayerPrefs::Save();
  tellPartnerConsent();
}

void ConsentDialog::describe(Describe<ConsentDialog>& d) {
  d.field("dialog", &ConsentDialog::dialog).op("Accept", &ConsentDialog::Accept).op("Refuse", &ConsentDialog::Refuse);
}

void ConsentDialog::onStart() {
  if (SceneObject* o = dialog.get()) o->setActive(adConsent() == AdConsent::NotAsked);
}

void ConsentDialog::Accept() { answer(true); }
void ConsentDialog::Refuse() { answer(false); }

void ConsentDialog::answer(bool personalised) {
  log(personalised ? "GDPR Accepted" : "GDPR Rejected");
  answerAdConsent(personalised);
  if (SceneObject* o = dialog.get()) o->setActive(false);
}

}  // namespace gs
