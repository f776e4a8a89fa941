// The in-memory shape of a save record: a graph of class objects, arrays and
// strings that the game's record types map to and from. The writer turns a
// graph into bytes and the reader turns bytes back into one, so game code
// never touches the byte layout.
//
// Nodes refer to each other by NodeId; one node may be referred to from many
// places (two weapon slots sharing one WeaponPower), and a Reference may be
// null. Every class in one graph comes from the same code library.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace gs::serial {

// The primitive kinds a save record may hold. The values are the format's own
// type codes.
enum class PrimitiveType : std::uint8_t {
  Boolean = 1,
  Int32 = 8,
  Int64 = 9,
  Single = 11,
  DateTime = 13,
};

std::string_view primitiveName(PrimitiveType type);

enum class DateTimeKind : std::uint8_t {
  Unspecified = 0,
  Utc = 1,
  Local = 2,
  // Local time inside the hour that repeats when clocks go back.
  LocalAmbiguousDst = 3,
};

// The latest instant a date-time can hold: 9999-12-31 23:59:59.9999999.
inline constexpr std::int64_t kMaxDateTimeTicks = 3'155'378'975'999'999'999;

struct DateTime {
  // 100-nanosecond steps since 0001-01-01 00:00. [Limit: 0..kMaxDateTimeTicks]
  std::int64_t ticks = 0;
  DateTimeKind kind = DateTimeKind::Unspecified;

  friend bool operator==(const DateTime&, const DateTime&) = default;
};

struct NodeId {
  std::uint32_t index = 0;

  friend bool operator==(NodeId, NodeId) = default;
};

// A link to another node of the graph; empty means null.
using Reference = std::optional<NodeId>;

// What a member holds: a primitive, or a reference for every other kind.
using Value = std::variant<bool, std::int32_t, std::int64_t, float, DateTime, Reference>;

enum class MemberKind : std::uint8_t {
  Primitive,       // a value of `primitive`
  String,          // reference to a Text node
  Class,           // reference to a ClassObject named `className`, or to an
                   // ObjectArray of them when `className` ends in "[]"
  PrimitiveArray,  // reference to a BoolArray or Int32Array
  ObjectArray,     // reference to an ObjectArray without an element class
};

// The declared type of a member, as the class record states it.
struct MemberType {
  MemberKind kind = MemberKind::Primitive;
  PrimitiveType primitive = PrimitiveType::Int32;  // Primitive and PrimitiveArray
  std::string className;                           // Class

  static MemberType of(PrimitiveType type) { return {MemberKind::Primitive, type, {}}; }
  static MemberType arrayOf(PrimitiveType type) { return {MemberKind::PrimitiveArray, type, {}}; }
  static MemberType string() { return {MemberKind::String, PrimitiveType::Int32, {}}; }
  static MemberType classNamed(std::string name) {
    return {MemberKind::Class, PrimitiveType::Int32, std::move(name)};
  }
  // An array of class objects, e.g. WeaponPower[].
  static MemberType arrayOfClass(std::string_view element) { return classNamed(std::string(element) + "[]"); }
  static MemberType objectArray() { return {MemberKind::ObjectArray, PrimitiveType::Int32, {}}; }

  // The element class of an array-of-class type ("WeaponPower" for
  // "WeaponPower[]"), or empty for any other type.
  std::string_view arrayElementClass() const;
  // For messages: "Int32", "Boolean[]", "String", "WeaponPower[]", "Object[]".
  std::string describe() const;

  friend bool operator==(const MemberType&, const MemberType&) = default;
};

struct Member {
  std::string name;
  MemberType type;
  Value value;
};

// The value a member of this type holds before anything is assigned: false,
// zero, the zero date or null.
Value defaultValue(const MemberType& type);
// Whether `value` is of the alternative that `type` calls for.
bool valueFits(const MemberType& type, const Value& value);

struct ClassObject {
  std::string className;
  std::vector<Member> members;  // in the order the file lists them

  const Member* find(std::string_view name) const;
  Member* find(std::string_view name);

  // The member's value when it holds a T (bool, std::int32_t, std::int64_t,
  // float, DateTime or Reference); empty when the member is missing or of
  // another type.
  template <class T>
  std::optional<T> get(std::string_view name) const {
    const Member* member = find(name);
    if (member == nullptr) return std::nullopt;
    const T* held = std::get_if<T>(&member->value);
    if (held == nullptr) return std::nullopt;
    return *held;
  }

  // The member's reference; null when it is null, missing or a primitive.
  Reference reference(std::string_view name) const { return get<Reference>(name).value_or(Reference{}); }

  // Assigns a member; false, changing nothing, when there is no such member
  // or the value does not fit its declared type.
  [[nodiscard]] bool set(std::string_view name, Value value);
};

struct BoolArray {
  std::vector<bool> values;
};

struct Int32Array {
  std::vector<std::int32_t> values;
};

// An array of class objects. With an element class every element is null or
// an object of that class (WeaponPower[]); without one it is an Object[].
struct ObjectArray {
  std::string elementClass;
  std::vector<Reference> elements;
};

struct Text {
  std::string value;  // UTF-8
};

using Node = std::variant<ClassObject, BoolArray, Int32Array, ObjectArray, Text>;

struct Graph {
  // The code library every class of the graph comes from.
  std::string library;
  std::vector<Node> nodes;
  NodeId root;

  NodeId add(Node node);

  // The node a reference points at when it is a T; null for a null or
  // dangling reference or a node of another kind.
  template <class T>
  const T* get(Reference ref) const {
    if (!ref || ref->index >= nodes.size()) return nullptr;
    return std::get_if<T>(&nodes[ref->index]);
  }
  template <class T>
  T* get(Reference ref) {
    if (!ref || ref->index >= nodes.size()) return nullptr;
    return std::get_if<T>(&nodes[ref->index]);
  }

  const ClassObject* rootObject() const { return get<ClassObject>(root); }
};

}  // namespace gs::serial
