// Reading the small value records of the weapons (a behaviour-table row, an
// animation-timing entry, a sound-per-behaviour pair) from scene data, where
// each is written as an object of its members: {"TriggerName": "Shot", ...}.
// Members left out keep their defaults; an unknown member is an error that
// names it, so a misspelt key never passes silently.
//
//   return RecordReader(j, ctx, "trigger row").member("TriggerName", v.TriggerName).finish();
//
// Depends on: core/field_codec.h.
#pragma once

#include <string>
#include <vector>

#include "engine/core/field_codec.h"

namespace gs {

class RecordReader {
 public:
  RecordReader(const Json& j, LoadContext& ctx, std::string recordName)
      : json_(j), ctx_(ctx), recordName_(std::move(recordName)) {
    if (!j.is_object()) error_ = "expected a " + recordName_ + " {member: value, ...}, got " + jsonKind(j);
  }

  template <class V>
  RecordReader& member(const char* name, V& value) {
    known_.push_back(name);
    if (!error_.empty()) return *this;
    auto it = json_.find(name);
    if (it == json_.end()) return *this;
    std::string err = FieldCodec<V>::decode(*it, value, ctx_);
    if (!err.empty()) error_ = std::string("member \"") + name + "\" of a " + recordName_ + ": " + err;
    return *this;
  }

  // "" when every key was a known member and every value fitted, else what is wrong.
  std::string finish() const {
    if (!error_.empty()) return error_;
    for (auto it = json_.begin(); it != json_.end(); ++it) {
      bool ok = false;
      for (const char* n : known_) ok = ok || it.key() == n;
      if (!ok) return "unknown member \"" + it.key() + "\" of a " + recordName_;
    }
    return "";
  }

 private:
  const Json& json_;
  LoadContext& ctx_;
  std::string recordName_;
  std::string error_;
  std::vector<const char*> known_;
};

}  // namespace gs
