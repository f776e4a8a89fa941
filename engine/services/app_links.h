// Application links: opening a web address (a store page, a privacy
// policy, a partner's page) and asking whether the device has a network
// connection. This build talks to no network and opens no browser: the
// local stand-in writes each address asked for to the log and keeps it, as
// a real one would hand it to the system, and reports no connection unless
// told otherwise (tests, a build with a network).
//
//   AppLinks::openUrl("https://example.org/privacy");
//   if (!AppLinks::networkReachable()) showOfflineHint();
#pragma once

#include <string>
#include <vector>

namespace gs::AppLinks {

// Hands the address to the system ("LINKS: open <address>" in the log).
void openUrl(const std::string& address);
// Every address asked for since the start (or the last forget), oldest first.
const std::vector<std::string>& openedUrls();
void forgetOpenedUrls();

bool networkReachable();
void setNetworkReachable(bool reachable);

}  // namespace gs::AppLinks
