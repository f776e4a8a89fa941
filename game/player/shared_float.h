// SharedFloat: a number kept in a data asset that several objects share (the
// player's stamina). Play changes only the run-time copy, so the stored value
// in content/player/<name>.json never changes:
//   {"_value": 100}
// Scene data names the asset ("_stamina": "player_stamina") or writes it in
// place ("_stamina": {"_value": 100}). Objects naming the same asset share
// one copy while any of them lives; a later load starts from the stored value.
//
// Depends on: core/field_codec.h, core/paths.h.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/field_codec.h"

namespace gs {

class SharedFloat {
 public:
  // content/player/<name>.json, or null with the reason in `error`.
  static std::shared_ptr<SharedFloat> load(std::string_view name, std::string* error = nullptr);
  static std::shared_ptr<SharedFloat> fromJson(std::string name, const Json& json, std::string* error);

  std::string name;  // the asset's name, for messages ("" when written in place)

  float _value = 0.0f;         // the stored value
  float _runtimeValue = 0.0f;  // what play reads and writes

  float value() const { return _runtimeValue; }
  void setValue(float v) { _runtimeValue = v; }
};

using SharedFloatPtr = std::shared_ptr<SharedFloat>;

template <>
struct FieldCodec<SharedFloatPtr> {
  static std::string decode(const Json& j, SharedFloatPtr& v, LoadContext& ctx);
  static Json encode(const SharedFloatPtr& s);
};

}  // namespace gs
