// Save records described once. Each record type names its members, in file
// order, in one list of (type, name) pairs; GS_RECORD_FIELDS declares them
// from that list together with a visitor over them, and everything else is
// made from the visitor: the class layout a file's class record must match,
// the record's writing and its reading. Adding a member is one line in the
// list.
//
// Member types and how a file declares them: bool (Boolean), int (Int32),
// float (Single), serial::DateTime (DateTime), SharedArray<bool> (Boolean[]),
// SharedArray<int> (Int32[]) and SharedArray<std::shared_ptr<R>> for another
// record R (an array of R's class, "R[]").
// Depends on shared_array.h and engine/serial (class_layout.h).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/serial/class_layout.h"
#include "game/progress/shared_array.h"

#define GS_RECORD_DECLARE_FIELD(type, name) type name{};
#define GS_RECORD_FIELD_TYPE(type, name) type,
#define GS_RECORD_VISIT_FIELD(type, name) visit(std::string_view(#name), self.name);

// Inside a record type: kClassName (the class name in the file), FieldTypes
// (the members' types, then void), the members of LIST, and
// forEachField(self, visit), which calls visit(name, member) for each in file
// order.
#define GS_RECORD_FIELDS(Class, LIST)                                       \
  static constexpr std::string_view kClassName = #Class;                    \
  using FieldTypes = ::gs::RecordTypeList<LIST(GS_RECORD_FIELD_TYPE) void>; \
  template <class Self, class Visit>                                        \
  static void forEachField(Self& self, Visit&& visit) {                     \
    LIST(GS_RECORD_VISIT_FIELD)                                             \
  }                                                                         \
  LIST(GS_RECORD_DECLARE_FIELD)

namespace gs {

// Types at compile time only; never made.
template <class... Types>
struct RecordTypeList;

// The way in to a record's members for the code that writes and reads it; a
// record whose members are private befriends this.
struct RecordAccess {
  template <class Record, class Visit>
  static void forEachField(Record& record, Visit&& visit) {
    std::remove_const_t<Record>::forEachField(record, std::forward<Visit>(visit));
  }
  template <class Record>
  static constexpr std::string_view className() {
    return Record::kClassName;
  }
  // Record's member types (a RecordTypeList ending in void) as `type`.
  template <class Record>
  struct FieldTypes {
    using type = typename Record::FieldTypes;
  };
};

template <class T>
struct IsRecordArray : std::false_type {
  using Record = void;
};
template <class Element>
struct IsRecordArray<SharedArray<std::shared_ptr<Element>>> : std::true_type {
  using Record = Element;
};

// How the file declares a member of C++ type T.
template <class T>
serial::MemberType recordMemberType() {
  using serial::MemberType;
  using serial::PrimitiveType;
  if constexpr (std::is_same_v<T, bool>) return MemberType::of(PrimitiveType::Boolean);
  else if constexpr (std::is_same_v<T, int>) return MemberType::of(PrimitiveType::Int32);
  else if constexpr (std::is_same_v<T, float>) return MemberType::of(PrimitiveType::Single);
  else if constexpr (std::is_same_v<T, serial::DateTime>) return MemberType::of(PrimitiveType::DateTime);
  else if constexpr (std::is_same_v<T, SharedArray<bool>>) return MemberType::arrayOf(PrimitiveType::Boolean);
  else if constexpr (std::is_same_v<T, SharedArray<int>>) return MemberType::arrayOf(PrimitiveType::Int32);
  else {
    static_assert(IsRecordArray<T>::value, "a record member is a bool, int, float, DateTime or shared array");
    return MemberType::arrayOfClass(RecordAccess::className<typename IsRecordArray<T>::Record>());
  }
}

// The class record a file must carry for Record.
template <class Record>
const serial::ClassLayout& recordLayout() {
  static const serial::ClassLayout layout = [] {
    serial::ClassLayout out{std::string(RecordAccess::className<Record>()), {}};
    Record sample;
    RecordAccess::forEachField(sample, [&](std::string_view name, const auto& member) {
      out.members.push_back({std::string(name), recordMemberType<std::decay_t<decltype(member)>>()});
    });
    return out;
  }();
  return layout;
}

// What a file whose root is a Record may hold: its class and the classes of
// the records its arrays hold.
template <class Record>
const serial::RecordSchema& recordSchema() {
  static const serial::RecordSchema schema = [] {
    serial::RecordSchema out{std::string(RecordAccess::className<Record>()), {recordLayout<Record>()}};
    Record sample;
    RecordAccess::forEachField(sample, [&](std::string_view, const auto& member) {
      using T = std::decay_t<decltype(member)>;
      if constexpr (IsRecordArray<T>::value) {
        const serial::ClassLayout& element = recordLayout<typename IsRecordArray<T>::Record>();
        if (out.find(element.className) == nullptr) out.classes.push_back(element);
      }
    });
    return out;
  }();
  return schema;
}

}  // namespace gs
