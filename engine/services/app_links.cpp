// The local stand-in for opening web addresses and network reachability.
#include "engine/services/app_links.h"

#include "engine/core/json_file.h"
#include "engine/core/log.h"

namespace gs::AppLinks {

namespace {
// Keeps the addresses asked for, the clipboard text and the reachability flag in process-wide
// variables, and hands work to the desktop only through the two functions in g_desktop, either of
// which may be empty. openInBrowser filters addresses through isPlainHttpsAddress first; openUrl
// just logs and records.
std::vector<std::string> g_opened;
bool g_reachable = false;
Desktop g_desktop;
std::string g_clipboard;

bool hostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}
bool pathCharacter(char c) {
  const auto u = static_cast<unsigned char>(c);
  // Bytes from 0x7f up are refused, so non-ASCII characters in a path must arrive percent-encoded.
  if (u <= 0x20 || u >= 0x7f) return false;
  return c != '"' && c != '\'' && c != '<' && c != '>' && c != '`' && c != '\\' && c != '@';
}
}  // namespace

bool isPlainHttpsAddress(std::string_view address) {
  constexpr std::string_view kScheme = "https://";
  // The comparison is case-sensitive: a scheme in capitals is refused.
  if (address.substr(0, kScheme.size()) != kScheme) return false;
  std::string_view rest = address.substr(kScheme.size());
  const std::size_t hostEnd = rest.find_first_of("/?#");
  const std::string_view host = rest.substr(0, hostEnd);
  // At least one dot is required, so a bare machine name fails. A colon is no host character
  // either, which rules out a port.
  if (host.empty() || host.front() == '.' || host.front() == '-' || host.find("..") != std::string_view::npos ||
      host.find('.') == std::string_view::npos)
    return false;
  for (char c : host)
    if (!hostCharacter(c)) return false;
  if (hostEnd == std::string_view::npos) return true;
  for (char c : rest.substr(hostEnd))
    if (!pathCharacter(c)) return false;
  return true;
}

void setDesktop(Desktop desktop) { g_desktop = std::move(desktop); }

bool openInBrowser(const std::string& address) {
  if (!isPlainHttpsAddress(address)) {
    log("LINKS: \"" + printable(address) + "\" is not a plain https address; it is not opened");
    return false;
  }
  // Recorded before the desktop is consulted, so the address is kept even with no browser; a
  // refused one is not.
  g_opened.push_back(address);
  if (!g_desktop.openInBrowser) {
    log("LINKS: open " + address + " (no browser here)");
    return false;
  }
  log("LINKS: open " + address + " in the browser");
  return g_desktop.openInBrowser(address);
}

bool copyToClipboard(const std::string& text) {
  g_clipboard = text;
  // An empty copyText short-circuits to false, since calling an empty std::function would throw.
  return g_desktop.copyText && g_desktop.copyText(text);
}

const std::string& clipboardText() { return g_clipboard; }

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
