// The player's consent to personalised ads: one state for every ad request
// of the game, read from the preference store at each request, so an answer
// or a change in the settings counts at once.
//
//   not asked       "gdpr" absent: no answer yet; requests are not
//                   personalised ("npa" = "1") and the partner is denied
//   personalised    "gdpr" = 0 (the partner key "vungle" = 1)
//   refused         "gdpr" = 1 (the partner key "vungle" = 0)
//
// ConsentDialog asks once, at first start, in a clear dialog:
//   {"type": "ConsentDialog", "dialog": "consentPanel"}
//   buttons bound to its Accept and Refuse.
//
// Depends on engine/core (prefs), engine/services (ad_service.h) and
// game/progress (preference keys).
#pragma once

#include <string>

#include "engine/core/description.h"
#include "engine/services/ad_service.h"

namespace gs {

enum class AdConsent { NotAsked, Personalised, Refused };

AdConsent adConsent();
// Stores the player's answer (both keys), flushes the store and tells the
// mediation partner.
void answerAdConsent(bool personalised);
// "0" for personalised ads, "1" otherwise: the "npa" extra of every request.
int npaOf(AdConsent consent);
// A request carrying the consent as it stands now.
ads::AdRequest consentRequest(std::vector<std::string> keywords = {});
// Tells the mediation partner the consent as it stands now.
void tellPartnerConsent();

class ConsentDialog final : public Component {
  GS_COMPONENT(ConsentDialog, Component)

 public:
  static void describe(Describe<ConsentDialog>& d);

  Ref<SceneObject> dialog;  // shown until the player answers

  void Accept();
  void Refuse();

  void onStart() override;

 private:
  void answer(bool personalised);
};

}  // namespace gs
