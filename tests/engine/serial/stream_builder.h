// Hand-assembled save-format streams for the reader's defensive tests: the
// records a damaged or hostile file may hold, byte for byte, independent of
// our writer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/engine/serial/game_records.h"

namespace gs::serial::testing {

// One member of a class record: its name, its type code and the extra type
// bytes that follow the codes (a primitive code, a class name and library).
struct MemberSpec {
  std::string name;
  std::uint8_t binaryType;
  std::vector<std::uint8_t> detail;
};

MemberSpec int32Member(std::string name);
MemberSpec boolMember(std::string name);
MemberSpec classMember(std::string name, std::string_view className, std::int32_t library);

class StreamBuilder {
 public:
  StreamBuilder& u8(std::uint8_t value);
  StreamBuilder& i32(std::int32_t value);
  StreamBuilder& i64(std::int64_t value);
  StreamBuilder& text(std::string_view value);  // length-prefixed

  StreamBuilder& header(std::int32_t rootId = 1);
  StreamBuilder& library(std::int32_t id, std::string_view name = kRecordsLibrary);
  // A ClassWithMembersAndTypes record up to its member values.
  StreamBuilder& classRecord(std::int32_t id, std::string_view name, const std::vector<MemberSpec>& members,
                             std::int32_t library);
  StreamBuilder& classWithId(std::int32_t id, std::int32_t metadataId);
  StreamBuilder& reference(std::int32_t id);
  StreamBuilder& end();

  std::vector<std::uint8_t> bytes;
};

}  // namespace gs::serial::testing
