// The byte codes of the MS-NRBF stream that the writer emits and the reader
// recognises. Shared by both so the two cannot drift apart.
#pragma once

#include <cstdint>
#include <string_view>

namespace gs::serial::wire {

enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

// How a class record declares each member's type.
enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class BinaryArrayType : std::uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

// The header every stream starts with: root id, header id, version 1.0.
inline constexpr std::int32_t kHeaderId = -1;
inline constexpr std::int32_t kMajorVersion = 1;
inline constexpr std::int32_t kMinorVersion = 0;

// A DateTime travels as one Int64: ticks in the low 62 bits, kind in the top 2.
inline constexpr int kDateTimeKindShift = 62;
inline constexpr std::uint64_t kDateTimeTicksMask = (std::uint64_t{1} << kDateTimeKindShift) - 1;

// Name of a record type code for messages, or empty for an unknown code.
std::string_view recordTypeName(std::uint8_t code);

}  // namespace gs::serial::wire
