// The game's record library name, from the project's version.
#include "game/progress/record_library.h"

#ifndef GS_VERSION
#error "GS_VERSION names the project's version; the build sets it"
#endif

namespace gs {

const std::string& recordLibrary() {
  static const std::string name = "GraveShift, Version=" GS_VERSION;
  return name;
}

}  // namespace gs
