// Checking scene-data event calls against the target's operations.
#include "engine/core/event.h"

namespace gs {

namespace {
// Turns a scene-data event call into a target component, an operation name and a typed argument,
// reporting mistakes as text while the scene loads. decodeEventCall resolves the target id,
// settles on one component and looks up the operation there; the kind that operation declares then
// decides how decodeArg reads the argument. The caller's EventCall is written only after all
// checks have passed.
std::string decodeArg(const Json& j, ArgKind kind, OpArg& out, LoadContext& ctx) {
  switch (kind) {
    case ArgKind::None: return j.is_null() ? "" : "the operation takes no argument";
    case ArgKind::Int: {
      // A number written as 3.0 is stored as floating point and refused here.
      if (!j.is_number_integer()) return "expected a whole-number argument, got " + jsonKind(j);
      int n = 0;
      if (std::string err = numberAs(j, n); !err.empty()) return "argument: " + err;
      out = n;
      return "";
    }
    case ArgKind::Float: {
      // Whole numbers pass too and are stored as float, so 3 arrives as 3.0f.
      if (!j.is_number()) return "expected a number argument, got " + jsonKind(j);
      float x = 0;
      if (std::string err = numberAs(j, x); !err.empty()) return "argument: " + err;
      out = x;
      return "";
    }
    case ArgKind::Bool:
      if (!j.is_boolean()) return "expected true or false as argument, got " + jsonKind(j);
      out = j.get<bool>();
      return "";
    case ArgKind::String:
      if (!j.is_string()) return "expected a text argument, got " + jsonKind(j);
      out = j.get<std::string>();
      return "";
    case ArgKind::Object: {
      if (j.is_null()) {
        // Null is a valid argument, held as an empty reference.
        out = Ref<Object>();
        return "";
      }
      Object* o = ctx.resolve(idText(j));
      if (!o) return "the argument refers to \"" + idText(j) + "\", which is not in " + ctx.file();
      out = Ref<Object>(o);
      return "";
    }
  }
  return "unknown argument kind";
}
}  // namespace

std::string decodeEventCall(const Json& j, EventCall& out, LoadContext& ctx) {
  if (!j.is_object() || !j.contains("target") || !j.contains("op") || !j["op"].is_string())
    return "expected {\"target\": id, \"op\": name, ...}, got " + jsonKind(j);
  std::string id = idText(j["target"]);
  Object* o = ctx.resolve(id);
  if (!o) return "target \"" + id + "\" is not in " + ctx.file();
  std::string op = j["op"].get<std::string>();
  Component* target = dynamic_cast<Component*>(o);
  if (auto* t = dynamic_cast<Transform*>(target)) {
    // A transform stands for its whole object, so the operation is searched among all components
    // there.
    o = &t->gameObject();
    target = nullptr;
  }
  if (auto* so = dynamic_cast<SceneObject*>(o)) {
    if (j.contains("component")) {
      if (!j["component"].is_string()) return "\"component\" must be a component type name";
      const ComponentType* type = ComponentType::find(j["component"].get<std::string>());
      if (!type) return "unknown component type " + j["component"].dump();
      target = so->getComponent(*type);
      if (!target) return "\"" + id + "\" has no " + type->name();
    } else {
      for (const auto& c : so->components())
        if (c->componentType().operation(op)) {
          // Without "component" the choice must be unique: if two components both offer "Open",
          // the load reports it instead of taking the first.
          if (target) return "several components of \"" + id + "\" have \"" + op + "\"; name the \"component\"";
          target = c.get();
        }
      if (!target) return "no component of \"" + id + "\" has an operation \"" + op + "\"";
    }
  }
  // A component given by id or by type name has not yet been checked for the operation.
  const OperationInfo* info = target->componentType().operation(op);
  if (!info) return target->componentType().name() + " has no operation \"" + op + "\"";
  // Stays empty when "arg" is absent, which callOperation accepts for every kind.
  OpArg arg;
  if (j.contains("arg")) {
    std::string err = decodeArg(j["arg"], info->arg, arg, ctx);
    if (!err.empty()) return err;
  }
  out = {Ref<Component>(target), op, std::move(arg)};
  return "";
}

}  // namespace gs
