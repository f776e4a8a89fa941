// Settings shared by every save record of the game (the progress file and
// the reward-timer files): the code library their class records name, and
// shorthands for declaring their member lists. The library name is fixed for
// good: files already on players' devices name it, and the reader refuses
// any other.
// Depends on engine/serial (class_layout.h, library_name.h).
#pragma once

#include <string>
#include <string_view>

#include "engine/serial/class_layout.h"
#include "engine/serial/library_name.h"

namespace gs {

inline constexpr std::string_view kRecordLibrary = serial::kDefaultLibraryName;

namespace record_member {
inline serial::MemberLayout boolean(std::string name) {
  return {std::move(name), serial::MemberType::of(serial::PrimitiveType::Boolean)};
}
inline serial::MemberLayout int32(std::string name) {
  return {std::move(name), serial::MemberType::of(serial::PrimitiveType::Int32)};
}
inline serial::MemberLayout single(std::string name) {
  return {std::move(name), serial::MemberType::of(serial::PrimitiveType::Single)};
}
inline serial::MemberLayout dateTime(std::string name) {
  return {std::move(name), serial::MemberType::of(serial::PrimitiveType::DateTime)};
}
inline serial::MemberLayout booleans(std::string name) {
  return {std::move(name), serial::MemberType::arrayOf(serial::PrimitiveType::Boolean)};
}
inline serial::MemberLayout int32s(std::string name) {
  return {std::move(name), serial::MemberType::arrayOf(serial::PrimitiveType::Int32)};
}
inline serial::MemberLayout arrayOf(std::string name, std::string_view elementClass) {
  return {std::move(name), serial::MemberType::arrayOfClass(elementClass)};
}
}  // namespace record_member

}  // namespace gs
