// A display for tests that open a window: the one in $DISPLAY when it
// works, else a private Xvfb server started for the test run. Mesa's
// software renderer draws, so results do not depend on a graphics card.
#pragma once

#include <string>

namespace gs::test {

// Makes sure SDL can open a window. Returns "" when it can, else why not
// (no $DISPLAY and no Xvfb on this machine).
std::string ensureDisplay();

}  // namespace gs::test
