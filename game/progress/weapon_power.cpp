// Scene-data form of WeaponPower.
#include "game/progress/weapon_power.h"

namespace gs {

// Converts one weapon entry between JSON and a shared pointer, with null standing for an empty
// pointer in both directions; decode accepts a subset of the two keys, while encode writes both.
std::string FieldCodec<WeaponPowerRef>::decode(const Json& j, WeaponPowerRef& v, LoadContext& ctx) {
  if (j.is_null()) {
    v.reset();
    return "";
  }
  if (!j.is_object()) return "expected {\"Power\": n, \"damage\": n} or null, got " + jsonKind(j);
  // Filled separately and handed over at the end, so an error leaves `v` as it was.
  auto power = std::make_shared<WeaponPower>();
  for (const auto& [key, value] : j.items()) {
    int* target = key == "Power" ? &power->Power : key == "damage" ? &power->damage : nullptr;
    if (!target) return "unknown key \"" + key + "\" (a WeaponPower has \"Power\" and \"damage\")";
    if (std::string err = FieldCodec<int>::decode(value, *target, ctx); !err.empty()) return key + ": " + err;
  }
  v = std::move(power);
  return "";
}

Json FieldCodec<WeaponPowerRef>::encode(const WeaponPowerRef& v) {
  if (!v) return Json();
  return Json{{"Power", v->Power}, {"damage", v->damage}};
}

}  // namespace gs
