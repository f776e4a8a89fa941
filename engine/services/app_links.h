// Application links: opening a web address (a store page, a privacy
// policy, a partner's page), asking whether the device has a network
// connection, and the desktop's clipboard. This build talks to no network:
// openUrl writes each address asked for to the log and keeps it, as a real
// one would hand it to the system, and reports no connection unless told
// otherwise (tests, a build with a network).
//
// The windowed game hands two things to the desktop (setDesktop): a plain
// https address to the browser (openInBrowser; any other address is
// refused) and text to the clipboard. Without a desktop (headless, tests)
// both are kept here and go nowhere.
//
//   AppLinks::openUrl("https://example.org/privacy");
//   if (!AppLinks::networkReachable()) showOfflineHint();
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gs::AppLinks {

// Hands the address to the system ("LINKS: open <address>" in the log).
void openUrl(const std::string& address);
// Every address asked for since the start (or the last forget), oldest first.
const std::vector<std::string>& openedUrls();
void forgetOpenedUrls();

bool networkReachable();
void setNetworkReachable(bool reachable);

// An address fit to hand to a browser: "https://" and a host of letters,
// digits, dots and dashes, then an optional path without spaces, quotes,
// control characters or a user name ('@').
bool isPlainHttpsAddress(std::string_view address);

struct Desktop {
  std::function<bool(const std::string& address)> openInBrowser;  // true when handed over
  std::function<bool(const std::string& text)> copyText;          // true when on the clipboard
};
// Installs (or, with an empty one, removes) the desktop's hand-offs.
void setDesktop(Desktop desktop);
// Hands a plain https address to the desktop's browser (kept in
// openedUrls either way); false, with a log line, for any other address.
bool openInBrowser(const std::string& address);
// Puts text on the desktop's clipboard; false when there is none. The text
// is kept either way (clipboardText).
bool copyToClipboard(const std::string& text);
const std::string& clipboardText();

}  // namespace gs::AppLinks
