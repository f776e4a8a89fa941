// The weapon shop's arithmetic.
#include "game/menus/shop_rules.h"

#include <cstdlib>

namespace gs::shop {

int upgradeStep(int up, int org) {
  // Integer division truncates toward zero, as the steps are meant to.
  return (up - org) / 3;
}

float counterSecondsPerUnit(int distance) {
  if (distance <= 5) return 0.1f;
  if (distance <= 10) return 0.08f;
  if (distance <= 15) return 0.05f;
  if (distance <= 50) return 0.02f;
  if (distance <= 100) return 0.01f;
  if (distance <= 200) return 0.005f;
  return 0.002f;
}

float counterSeconds(int from, int to) {
  // Wide enough for any two balances.
  long long d = std::llabs(static_cast<long long>(to) - from);
  return static_cast<float>(d) * counterSecondsPerUnit(d > 1000 ? 1000 : static_cast<int>(d));
}

}  // namespace gs::shop
