// The component type registry and calls of named operations.
#include "engine/core/description.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

namespace gs {

namespace {
// Keeps the table of component types by name, answers questions about a type along its chain of
// bases, words range errors and runs named operations. Types enter the table while static objects
// of other source files are being initialized, in no fixed order between files, so the map is a
// local static created on first use. It holds bare pointers: a registered type must outlive every
// lookup. Lookups of fields and operations start at the most derived type, and callOperation
// relies on that before it checks the argument.
std::map<std::string, ComponentType*, std::less<>>& registry() {
  static std::map<std::string, ComponentType*, std::less<>> r;
  return r;
}
const char* kindName(ArgKind k) {
  switch (k) {
    case ArgKind::None: return "no argument";
    case ArgKind::Int: return "a whole number";
    case ArgKind::Float: return "a number";
    case ArgKind::Bool: return "true or false";
    case ArgKind::String: return "a text";
    case ArgKind::Object: return "an object";
  }
  return "?";
}
}  // namespace

ComponentType::ComponentType(std::string name, const ComponentType* base, Factory factory,
                             std::uint32_t hooks)
    : name_(std::move(name)), base_(base), factory_(factory), hooks_(hooks) {
  // One bit of 64 for the type, from its name, and the bits of its bases.
  std::size_t h = std::hash<std::string>{}(name_);
  // Folds higher hash bits into the low six; the mask keeps the shift below 64.
  ownBit_ = std::uint64_t{1} << ((h ^ (h >> 29)) & 63u);
  // Copies the base's finished bits, so the base must be constructed first; registerComponentType
  // ensures this by calling Base::staticType() for the argument.
  chainBits_ = ownBit_ | (base_ ? base_->chainBits_ : 0);
}

bool ComponentType::isA(const ComponentType& other) const {
  // Compares addresses, not names, so a type must have a single ComponentType instance. A type
  // counts as derived from itself.
  for (const ComponentType* t = this; t; t = t->base_)
    if (t == &other) return true;
  return false;
}

const FieldInfo* ComponentType::field(std::string_view name) const {
  // The first match walking up is the most derived one. The result points into a vector, so adding
  // fields to that type later may invalidate it.
  for (const ComponentType* t = this; t; t = t->base_)
    for (const auto& f : t->fields_)
      if (f.name == name) return &f;
  return nullptr;
}

const OperationInfo* ComponentType::operation(std::string_view name) const {
  for (const ComponentType* t = this; t; t = t->base_)
    for (const auto& o : t->operations_)
      if (o.name == name) return &o;
  return nullptr;
}

std::vector<const FieldInfo*> ComponentType::allFields() const {
  std::vector<const FieldInfo*> out;
  for (const ComponentType* t = this; t; t = t->base_)
    for (const auto& f : t->fields_)
      if (field(f.name) == &f) out.push_back(&f);
  // Only entries that a lookup by name would return were kept, so a base field redeclared in a
  // derived type appears once. Derived fields come before inherited ones.
  return out;
}

const ComponentType* ComponentType::find(std::string_view name) {
  auto& r = registry();
  auto it = r.find(name);
  return it == r.end() ? nullptr : it->second;
}

// Registering a second type under the same name replaces the first.
void ComponentType::add(ComponentType& type) { registry()[type.name()] = &type; }

std::vector<const ComponentType*> ComponentType::all() {
  std::vector<const ComponentType*> out;
  for (auto& [name, t] : registry()) out.push_back(t);
  return out;
}

namespace {
std::string numberText(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}
}  // namespace

std::string Range::describe() const {
  // An infinite bound counts as absent and is left out of the text: Range::above(0) reads "a
  // number above 0".
  const bool low = std::isfinite(min), high = std::isfinite(max);
  if (low && high && !minExcluded) return "a number from " + numberText(min) + " to " + numberText(max);
  if (low && high) return "a number above " + numberText(min) + " and at most " + numberText(max);
  if (low) return std::string(minExcluded ? "a number above " : "a number of at least ") + numberText(min);
  if (high) return "a number of at most " + numberText(max);
  return "a number";
}

std::string checkRange(double v, const Range& range) {
  // NaN fails every comparison in contains(), so it is rejected even by an unbounded range.
  if (range.contains(v)) return "";
  return "expected " + range.describe() + ", got " + numberText(v);
}

std::string describeArg(const OpArg& arg) {
  struct V {
    std::string operator()(std::monostate) const { return "nothing"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(float f) const { return std::to_string(f); }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
    std::string operator()(const Ref<Object>& o) const { return o ? "object " + std::to_string(o->id()) : "null"; }
  };
  return std::visit(V{}, arg);
}

std::string callOperation(Component& target, std::string_view operation, const OpArg& arg) {
  const ComponentType& type = target.componentType();
  const OperationInfo* op = type.operation(operation);
  if (!op)
    return type.name() + " has no operation \"" + std::string(operation) + "\"";
  // A missing argument fits every kind; the operation's wrapper then substitutes the zero value.
  bool fits = std::holds_alternative<std::monostate>(arg);
  switch (op->arg) {
    case ArgKind::None: break;
    case ArgKind::Int: fits = fits || std::holds_alternative<int>(arg); break;
    // A whole number is also accepted where a float is wanted.
    case ArgKind::Float: fits = fits || std::holds_alternative<float>(arg) || std::holds_alternative<int>(arg); break;
    case ArgKind::Bool: fits = fits || std::holds_alternative<bool>(arg); break;
    case ArgKind::String: fits = fits || std::holds_alternative<std::string>(arg); break;
    case ArgKind::Object: fits = fits || std::holds_alternative<Ref<Object>>(arg); break;
  }
  if (!fits)
    return type.name() + "." + op->name + " takes " + kindName(op->arg) + ", not " + describeArg(arg);
  // The wrapper reads only the float alternative and would pass 0 for an int, so 3 must become
  // 3.0f here.
  if (op->arg == ArgKind::Float && std::holds_alternative<int>(arg))
    op->call(target, OpArg(static_cast<float>(std::get<int>(arg))));
  else
    op->call(target, arg);
  return "";
}

}  // namespace gs
