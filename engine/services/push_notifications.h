// Push notifications: the service is started once with the application's
// identifier. The local stand-in keeps the identifier; it receives nothing
// (this build talks to no network).
#pragma once

#include <string>

namespace gs::PushNotifications {

// Starts the service, once per run; an empty identifier is refused with a
// log line.
void initialise(const std::string& applicationId);
bool initialised();
const std::string& applicationId();
// Back to not started (tests).
void reset();

}  // namespace gs::PushNotifications
