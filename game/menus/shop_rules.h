// The arithmetic of the weapon shop and its counters, apart from the menu
// that uses it.
//
// Depends on nothing but the standard library.
#pragma once

namespace gs::shop {

// One upgrade's step of a statistic: a third of the way from the base value
// `org` to the fully upgraded `up`, truncated toward zero (so (5, 10) is -1).
int upgradeStep(int up, int org);

// Seconds a balance counter takes per unit it moves, by how far it moves:
// up to 5 units 0.1 s each, up to 10 0.08 s, 15 0.05 s, 50 0.02 s, 100
// 0.01 s, 200 0.005 s, beyond 0.002 s.
float counterSecondsPerUnit(int distance);
// The whole counter run from one value to another (150 units: 0.75 s).
float counterSeconds(int from, int to);

}  // namespace gs::shop
