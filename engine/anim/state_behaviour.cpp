// The registry of state behaviour types and making behaviours from asset data.
#include "engine/anim/state_behaviour.h"

#include <map>

namespace gs {

namespace {
// Turns asset JSON into behaviour objects through a process-wide map from type name to type.
// Registration fills the map through add; createFromJson looks the type up, makes an instance and
// passes each JSON value to the field found on that type or its bases. The map is a function-local
// static, built on first use, so registrations that run during static initialisation of other
// source files find it ready.
std::map<std::string, BehaviourType*, std::less<>>& registry() {
  static std::map<std::string, BehaviourType*, std::less<>> types;
  return types;
}
}  // namespace

bool BehaviourType::isA(const BehaviourType& other) const {
  for (const BehaviourType* t = this; t; t = t->base_)
    if (t == &other) return true;
  return false;
}

const BehaviourField* BehaviourType::field(std::string_view name) const {
  for (const BehaviourType* t = this; t; t = t->base_)
    for (const auto& f : t->fields_)
      if (f.name == name) return &f;
  return nullptr;
}

const BehaviourType* BehaviourType::find(std::string_view name) {
  auto& r = registry();
  auto it = r.find(name);
  return it == r.end() ? nullptr : it->second;
}

// Stores the address only, so the type must outlive its use here; registering a name again
// replaces the earlier entry.
void BehaviourType::add(BehaviourType& type) { registry()[type.name()] = &type; }

const BehaviourType& BehaviourType::root() {
  static BehaviourType type("StateMachineBehaviour", nullptr, nullptr);
  return type;
}

std::unique_ptr<StateMachineBehaviour> BehaviourType::createFromJson(const Json& j, LoadContext& ctx,
                                                                     std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<StateMachineBehaviour> {
    if (error) *error = why;
    return nullptr;
  };
  if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
    return fail("a behaviour is {\"type\": name, fields ...}");
  std::string name = j["type"].get<std::string>();
  const BehaviourType* type = find(name);
  if (!type) return fail("unknown state behaviour \"" + name + "\" (is its library linked?)");
  if (!type->creatable()) return fail("state behaviour \"" + name + "\" cannot be made (abstract)");
  std::unique_ptr<StateMachineBehaviour> b = type->create();
  // Fields are applied in the JSON object's key order, and a failure part way destroys the new
  // behaviour, so callers get no half-filled one.
  for (const auto& [key, value] : j.items()) {
    if (key == "type") continue;
    const BehaviourField* f = type->field(key);
    if (!f) return fail(name + ": unknown field \"" + key + "\"");
    std::string err = f->apply(*b, value, ctx);
    if (!err.empty()) return fail(name + "." + key + ": " + err);
  }
  return b;
}

}  // namespace gs
