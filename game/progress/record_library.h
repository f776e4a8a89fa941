// The code library named by every save record of the game (the progress file
// and the reward-timer files).
#pragma once

#include <string>

namespace gs {

// "GraveShift, Version=<version>": the game's own name and the version of the
// build that writes the file. Reading does not depend on it: a file written
// by any earlier build loads as long as its classes carry the members we
// expect.
const std::string& recordLibrary();

}  // namespace gs
