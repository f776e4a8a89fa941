// WeaponPower: one weapon's range ("Power") and damage bonus, as the save
// record carries it inside `wp`. The controller's `weaponp` holds one per
// weapon (four are expected); the array may be null and an entry may be null
// or shared by two weapons, exactly as in the save file.
// Depends on record_fields.h, shared_array.h and engine/core/field_codec.h.
#pragma once

#include <memory>

#include "engine/core/field_codec.h"
#include "game/progress/record_fields.h"
#include "game/progress/shared_array.h"

namespace gs {

struct WeaponPower {
#define GS_WEAPON_POWER_FIELDS(X) \
  X(int, Power)                   \
  X(int, damage)
  GS_RECORD_FIELDS(WeaponPower, GS_WEAPON_POWER_FIELDS)
#undef GS_WEAPON_POWER_FIELDS
};

using WeaponPowerRef = std::shared_ptr<WeaponPower>;
using WeaponPowerArray = SharedArray<WeaponPowerRef>;

// WeaponStat: a data asset with per-level damage and power tables, five
// entries each. Nothing in the game reads it; it exists for content.
struct WeaponStat {
  std::vector<int> Damage = std::vector<int>(5, 0);
  std::vector<int> power = std::vector<int>(5, 0);
};

// Scene data: {"Power": 0, "damage": 0} (both optional, nothing else), or null.
template <>
struct FieldCodec<WeaponPowerRef> {
  static std::string decode(const Json& j, WeaponPowerRef& v, LoadContext& ctx);
  static Json encode(const WeaponPowerRef& v);
};

}  // namespace gs
