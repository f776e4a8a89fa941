// Small helpers of the save-record graph: type names for messages, default
// member values and member lookup by name.
#include "engine/serial/record_graph.h"

#include <utility>

namespace gs::serial {

// Ties each declared member type to its display name, its starting value and the Value alternative
// it calls for. defaultValue holds the mapping from type to alternative; valueFits compares
// against it, and ClassObject::set stores nothing that fails that check. Graph::add hands out the
// ids that references carry.
std::string_view primitiveName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean: return "Boolean";
    case PrimitiveType::Int32: return "Int32";
    case PrimitiveType::Int64: return "Int64";
    case PrimitiveType::Single: return "Single";
    case PrimitiveType::DateTime: return "DateTime";
  }
  return "unknown primitive";
}

std::string_view MemberType::arrayElementClass() const {
  std::string_view name = className;
  // A bare "[]" has no element name and gives an empty view. Only the last pair is cut, so
  // "Item[][]" gives "Item[]". The view points into className and must not outlive it.
  if (kind != MemberKind::Class || name.size() < 3 || !name.ends_with("[]")) return {};
  return name.substr(0, name.size() - 2);
}

std::string MemberType::describe() const {
  switch (kind) {
    case MemberKind::Primitive: return std::string(primitiveName(primitive));
    case MemberKind::String: return "String";
    case MemberKind::Class: return className;
    case MemberKind::PrimitiveArray: return std::string(primitiveName(primitive)) + "[]";
    case MemberKind::ObjectArray: return "Object[]";
  }
  return "unknown type";
}

Value defaultValue(const MemberType& type) {
  if (type.kind != MemberKind::Primitive) return Reference{};
  switch (type.primitive) {
    case PrimitiveType::Boolean: return false;
    case PrimitiveType::Int32: return std::int32_t{0};
    case PrimitiveType::Int64: return std::int64_t{0};
    case PrimitiveType::Single: return 0.0f;
    case PrimitiveType::DateTime: return DateTime{};
  }
  return Reference{};
}

bool valueFits(const MemberType& type, const Value& value) {
  // Compares alternatives, not contents: an Int64 holding 5 does not fit an Int32 member, and a
  // reference fits without a look at the node it names.
  return defaultValue(type).index() == value.index();
}

const Member* ClassObject::find(std::string_view name) const {
  for (const Member& member : members) {
    if (member.name == name) return &member;
  }
  return nullptr;
}

Member* ClassObject::find(std::string_view name) {
  // as_const selects the const overload; without it this function would call itself forever.
  // Casting const away is sound because the object is not const here.
  return const_cast<Member*>(std::as_const(*this).find(name));
}

bool ClassObject::set(std::string_view name, Value value) {
  Member* member = find(name);
  if (member == nullptr || !valueFits(member->type, value)) return false;
  member->value = std::move(value);
  return true;
}

NodeId Graph::add(Node node) {
  nodes.push_back(std::move(node));
  // The id is the new node's index, so it holds as long as nodes are only appended. Pointers from
  // get may not survive an add, since push_back can move the nodes.
  return NodeId{static_cast<std::uint32_t>(nodes.size() - 1)};
}

}  // namespace gs::serial
