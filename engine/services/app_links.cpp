// The local stand-in for opening web addresses and network reachability.
#include "engine/services/app_links.h"

#include "engine/core/log.h"

namespace gs::AppLinks {

namespace {
std::vector<std::string> g_opened;
bool g_reachable = false;
}  // namespace

void openUrl(const std::string& address) {
  if (address.empty()) {
    log("LINKS: no address to open; give the link its address in the scene");
    return;
  }
  log("LINKS: open " + address);
  g_opened.push_back(address);
}

const std::vector<std::string>& openedUrls() { return g_opened; }
void forgetOpenedUrls() { g_opened.clear(); }

bool networkReachable() { return g_reachable; }
void setNetworkReachable(bool reachable) { g_reachable = reachable; }

}  // namespace gs::AppLinks
