// Sharing the game's text and rating it.
#include "game/periphery/share_and_rate.h"

#include "engine/core/json_file.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/routine.h"
#include "engine/services/app_links.h"
#include "engine/ui/text.h"

namespace gs {

// Handles two buttons. Sharing joins the subject and body, copies them to the clipboard from a
// routine and shows the outcome on a label for a few seconds; rating reads a page address from a
// JSON settings file and hands it to the browser. notice_ keeps the handle of the running notice,
// so a new message replaces the old one.
GS_REGISTER_COMPONENT(ShareAndRate)

void ShareAndRate::describe(Describe<ShareAndRate>& d) {
  d.field("subject", &ShareAndRate::subject)
      .field("body", &ShareAndRate::body)
      .field("notice", &ShareAndRate::notice)
      .op("OnAndroidTextSharingClick", &ShareAndRate::OnAndroidTextSharingClick)
      .op("OniOSTextSharingClick", &ShareAndRate::OniOSTextSharingClick)
      .op("RateUs", &ShareAndRate::RateUs);
}

void ShareAndRate::OnAndroidTextSharingClick() { startRoutine(ShareAndroidText()); }

void ShareAndRate::OniOSTextSharingClick() {}

Routine ShareAndRate::ShareAndroidText() {
  co_await end_of_frame();
  // Joins the two parts on separate lines only when both are present; if one is empty the other
  // stands alone, without a stray line break.
  const std::string text = subject.empty() ? body : (body.empty() ? subject : subject + "\n" + body);
  if (AppLinks::copyToClipboard(text)) {
    log("SHARE: the text is on the clipboard");
    // The older notice must stop first, or its timer would blank the new text: a second share 2
    // seconds after the first would show for only 1 second.
    stopRoutine(notice_);
    notice_ = startRoutine(showNotice("Copied to the clipboard"));
  } else {
    log("SHARE: there is no clipboard to copy the text to");
    stopRoutine(notice_);
    notice_ = startRoutine(showNotice("No clipboard here to copy to"));
  }
}

// The text is taken by value so that the coroutine owns it across the wait.
Routine ShareAndRate::showNotice(std::string text) {
  Text* label = notice.get();
  if (!label) co_return;
  label->setText(std::move(text));
  co_await wait_real_seconds(kNoticeSeconds);
  // Looked up again, since the label may have gone during the wait.
  if (Text* still = notice.get()) still->setText("");
}

std::string ShareAndRate::storePage() {
  nlohmann::json links;
  if (std::string err = readJsonFile(contentPath(kSettingsFile), links); !err.empty()) {
    log("SHARE: " + err);
    return "";
  }
  const auto it = links.find("storePage");
  // A missing key and a value that is not a string end the same way as an unreadable file, so
  // RateUs needs one test.
  return it != links.end() && it->is_string() ? it->get<std::string>() : "";
}

void ShareAndRate::RateUs() {
  const std::string page = storePage();
  if (page.empty()) {
    log("SHARE: content/menus/links.json gives no \"storePage\"; there is no page to rate the game on");
    return;
  }
  AppLinks::openInBrowser(page);
}

}  // namespace gs
