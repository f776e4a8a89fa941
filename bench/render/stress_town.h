// A generated night town for the renderer's benchmarks: a 300 m square of
// streets every 30 m, a few hundred buildings, a street lamp every 20 m along
// every street (each a point light) and well over a thousand props (crates,
// barrels, cars, benches, bins) built from a handful of shared meshes and
// materials, as the town's templates share them. Exponential fog and the
// moon as in the Arena. The same town on every run (fixed seed).
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace gs {
class World;
}

namespace gs::bench {

// Fills the world with the town and its flight camera ("Main Camera").
void buildStressTown(World& world);
// A walk through its streets at eye height: the points the flight visits.
std::vector<Vec3> stressTownRoute();

}  // namespace gs::bench
