// Runs a piece of a test where file permissions hold. Root opens any file
// whatever its permissions, so under root (as CI runs) the piece runs in a
// child process that has given root's rights up for the "nobody" user; an
// ordinary user runs it in place. The piece returns 0 when all it checked
// held, or a code saying what did not.
#pragma once

#include <functional>
#include <string>

namespace gs::test {

int asOrdinaryUser(const std::function<int()>& piece);

// Lets the ordinary user of asOrdinaryUser write in `dir`, as the player
// can write in their data folder.
void openToOrdinaryUser(const std::string& dir);

}  // namespace gs::test
