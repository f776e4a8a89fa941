// The end-of-run digest: one line that two runs print alike only when they
// ended in the same state — the frame, the scene, where every object of the
// scene stands and whether it is active, and the bytes of every file of the
// data folder (saves, preferences, reward timers), logs aside. A recording
// and its replay print it so that anyone can compare the two.
#pragma once

#include <string>
#include <vector>

namespace gs {

class World;

// "frame 3120, scene Environment, digest 0123456789abcdef". `skipFiles` are
// names in the data folder that do not count (the recording itself).
std::string sessionDigest(World& world, const std::string& dataDir, const std::vector<std::string>& skipFiles);

}  // namespace gs
