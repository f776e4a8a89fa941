// Small value records of scene data (a row of a weapon's behaviour table, a
// touch button's style, a particle burst) are written as objects of their
// members: {"TriggerName": "Shot", "Behavior": 4}. A record lists its members
// once, by name and member, and that one list both reads and writes it:
//
//   struct ParticleBurst {
//     float time = 0;
//     int count = 10;
//     static void describe(DescribeRecord<ParticleBurst>& d);
//   };
//   template <> struct FieldCodec<ParticleBurst> : RecordCodec<ParticleBurst> {};
//
//   void ParticleBurst::describe(DescribeRecord<ParticleBurst>& d) {
//     d.called("a burst").field("time", &ParticleBurst::time).field("count", &ParticleBurst::count)
//      .check([](const ParticleBurst& b) { return b.count >= 0 ? "" : "a burst's \"count\" must be 0 or more"; });
//   }
//
// Members left out keep the value they had (their defaults, in a fresh
// record). A key that is not a member is an error naming it and the members
// there are, so a misspelt key never passes silently. A record that does not
// read whole is left as it was. Checks run on the record read, in the order
// given, and say what is wrong with it.
//
// Depends on: core/field_codec.h.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/field_codec.h"

namespace gs {

template <class R>
class DescribeRecord {
 public:
  struct Field {
    std::string name;
    std::function<std::string(const Json&, R&, LoadContext&)> decode;
    std::function<Json(const R&)> encode;
  };
  using Check = std::function<std::string(const R&)>;

  // How messages name the record: "a burst", "the look settings".
  DescribeRecord& called(std::string what) {
    what_ = std::move(what);
    return *this;
  }

  template <class V>
  DescribeRecord& field(std::string name, V R::*member) {
    fields_.push_back(Field{
        std::move(name),
        [member](const Json& j, R& r, LoadContext& ctx) { return FieldCodec<V>::decode(j, r.*member, ctx); },
        [member](const R& r) { return Json(FieldCodec<V>::encode(r.*member)); }});
    return *this;
  }

  // A rule over the whole record once its members are read: "" when it
  // holds, else what is wrong.
  DescribeRecord& check(Check rule) {
    checks_.push_back(std::move(rule));
    return *this;
  }

  const std::string& what() const { return what_; }
  const std::vector<Field>& fields() const { return fields_; }
  const std::vector<Check>& checks() const { return checks_; }

  const Field* find(const std::string& name) const {
    for (const Field& f : fields_)
      if (f.name == name) return &f;
    return nullptr;
  }
  // "a, b, c": the members, for messages.
  std::string memberList() const {
    std::string out;
    for (const Field& f : fields_) out += (out.empty() ? "" : ", ") + f.name;
    return out;
  }

 private:
  std::string what_ = "a record";
  std::vector<Field> fields_;
  std::vector<Check> checks_;
};

// The description of record R, made once from R::describe.
template <class R>
const DescribeRecord<R>& recordDescription() {
  static const DescribeRecord<R> description = [] {
    DescribeRecord<R> d;
    R::describe(d);
    return d;
  }();
  return description;
}

// FieldCodec of a described record; specialisations derive from it.
template <class R>
struct RecordCodec {
  static std::string decode(const Json& j, R& v, LoadContext& ctx) {
    const DescribeRecord<R>& d = recordDescription<R>();
    if (!j.is_object()) return "expected " + d.what() + " {" + d.memberList() + "}, got " + jsonKind(j);
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!d.find(it.key()))
        return "unknown member \"" + it.key() + "\" of " + d.what() + " (its members: " + d.memberList() + ")";
    R read = v;
    for (const auto& f : d.fields()) {
      auto it = j.find(f.name);
      if (it == j.end()) continue;
      std::string err = f.decode(*it, read, ctx);
      if (!err.empty()) return "member \"" + f.name + "\" of " + d.what() + ": " + err;
    }
    for (const auto& rule : d.checks()) {
      std::string err = rule(read);
      if (!err.empty()) return err;
    }
    v = std::move(read);
    return "";
  }

  static Json encode(const R& v) {
    Json out = Json::object();
    for (const auto& f : recordDescription<R>().fields()) out[f.name] = f.encode(v);
    return out;
  }
};

}  // namespace gs
