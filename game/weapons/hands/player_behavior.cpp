// Scene-data reading of the hands' behaviour records.
#include "game/weapons/hands/player_behavior.h"

#include "game/weapons/record_codec.h"

namespace gs {

// Converts the two behaviour records from and to JSON, one key per member. Each decode goes
// through a RecordReader and returns what its finish gives; each encode must write the same keys,
// or a saved record would not read back.
std::string FieldCodec<PlBehavior>::decode(const Json& j, PlBehavior& v, LoadContext& ctx) {
  return RecordReader(j, ctx, "behaviour record")
      .member("Behavior", v.Behavior)
      .member("AnimationName", v.AnimationName)
      .finish();
}

Json FieldCodec<PlBehavior>::encode(const PlBehavior& v) {
  return {{"Behavior", static_cast<int>(v.Behavior)}, {"AnimationName", v.AnimationName}};
}

std::string FieldCodec<structTrigger>::decode(const Json& j, structTrigger& v, LoadContext& ctx) {
  return RecordReader(j, ctx, "behaviour-table row")
      .member("TriggerName", v.TriggerName)
      .member("AnimationName", v.AnimationName)
      .member("Behavior", v.Behavior)
      .member("enableAmmo", v.enableAmmo)
      .member("enableMagazine", v.enableMagazine)
      .member("chargingLimit", v.chargingLimit)
      .finish();
}

Json FieldCodec<structTrigger>::encode(const structTrigger& v) {
  // Behavior is written as its number, 4 for Shot, so renumbering PlayerBehavior changes the
  // meaning of stored rows.
  return {{"TriggerName", v.TriggerName},         {"AnimationName", v.AnimationName},
          {"Behavior", static_cast<int>(v.Behavior)}, {"enableAmmo", v.enableAmmo},
          {"enableMagazine", v.enableMagazine},   {"chargingLimit", v.chargingLimit}};
}

}  // namespace gs
