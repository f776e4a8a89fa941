// The local stand-in for the push-notification service.
#include "engine/services/push_notifications.h"

#include "engine/core/log.h"

namespace gs::PushNotifications {

namespace {
std::string g_applicationId;
}  // namespace

void initialise(const std::string& applicationId) {
  if (applicationId.empty()) {
    log("PUSH: no application identifier; the service is not started");
    return;
  }
  // Started once per run, as the real service is; later scenes find it running.
  if (!g_applicationId.empty()) return;
  g_applicationId = applicationId;
}

bool initialised() { return !g_applicationId.empty(); }
const std::string& applicationId() { return g_applicationId; }
void reset() { g_applicationId.clear(); }

}  // namespace gs::PushNotifications
