// Settings shared by every save record of the game (the progress file and
// the reward-timer files): the code library their class records name, and
// shorthands for declaring their member lists.
// Depends on engine/serial (class_layout.h).
#pragma once

#include <string>
#include <string_view>

#include "engine/serial/class_layout.h"

namespace gs {

// "GraveShift, Version=<version>": the game's own name and the version of the
// build that writes the file. Reading does not depend on it: a file written
// by any earlier build loads as long as its classes carry the members we
// expect.
const std::string& recordLibrary();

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
