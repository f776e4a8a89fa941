// ShareAndRate: the share and rate buttons. Share puts the subject and the
// text on the desktop's clipboard after the frame and says so on its
// notice label; rate opens the game's page, the "storePage" of
// content/menus/links.json, in the desktop's browser — only when it is a
// plain https address, never an address from anywhere else.
//
// Scene data:
//   {"type": "ShareAndRate", "subject": "Grave Shift", "body": "...", "notice": "<Text>"}
//   buttons call OnAndroidTextSharingClick (share), OniOSTextSharingClick
//   (does nothing) and RateUs.
//
// Depends on engine/core (routines, JSON files), engine/ui (text),
// engine/services (links and clipboard).
#pragma once

#include <string>

#include "engine/core/description.h"

namespace gs {

class Text;

class ShareAndRate : public Component {
  GS_COMPONENT(ShareAndRate, Component)

 public:
  static void describe(Describe<ShareAndRate>& d);

  static constexpr float kNoticeSeconds = 3.0f;  // real seconds the notice stays
  inline static const char* kSettingsFile = "menus/links.json";

  std::string subject;
  std::string body;
  Ref<Text> notice;

  void OnAndroidTextSharingClick();
  void OniOSTextSharingClick();
  void RateUs();
  Routine ShareAndroidText();

  // The store page of the settings file, or "" when it cannot be read.
  static std::string storePage();

 private:
  Routine showNotice(std::string text);
  RoutineHandle notice_;
};

}  // namespace gs
