// Byte-level assembly of test streams (see stream_builder.h).
#include "tests/engine/serial/stream_builder.h"

namespace gs::serial::testing {

// Appends stream pieces to a growing byte vector. The number and text methods write single values,
// the record methods chain them, and each returns the builder so calls can be strung together.
// Nothing checks ids, counts or order, which lets a test assemble a malformed stream on purpose.
MemberSpec int32Member(std::string name) { return {std::move(name), 0, {8}}; }

MemberSpec boolMember(std::string name) { return {std::move(name), 0, {1}}; }

MemberSpec classMember(std::string name, std::string_view className, std::int32_t library) {
  // A scratch builder, used just to encode the detail bytes.
  StreamBuilder detail;
  detail.text(className).i32(library);
  return {std::move(name), 4, detail.bytes};
}

StreamBuilder& StreamBuilder::u8(std::uint8_t value) {
  bytes.push_back(value);
  return *this;
}

StreamBuilder& StreamBuilder::i32(std::int32_t value) {
  for (int i = 0; i < 4; ++i) {
    // Low byte first: 258 becomes 02 01 00 00. The cast to unsigned gives negative values their
    // two's complement bytes, so -1 is four times FF.
    bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
  }
  return *this;
}

StreamBuilder& StreamBuilder::i64(std::int64_t value) {
  for (int i = 0; i < 8; ++i) {
    bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i)));
  }
  return *this;
}

StreamBuilder& StreamBuilder::text(std::string_view value) {
  auto length = static_cast<std::uint32_t>(value.size());
  // The length in bytes goes out seven bits at a time, lowest first, with the top bit set while
  // more follow: 300 becomes AC 02.
  for (; length >= 0x80; length >>= 7) u8(static_cast<std::uint8_t>(length | 0x80));
  u8(static_cast<std::uint8_t>(length));
  bytes.insert(bytes.end(), value.begin(), value.end());
  return *this;
}

StreamBuilder& StreamBuilder::header(std::int32_t rootId) { return u8(0).i32(rootId).i32(-1).i32(1).i32(0); }

StreamBuilder& StreamBuilder::library(std::int32_t id, std::string_view name) {
  return u8(12).i32(id).text(name);
}

StreamBuilder& StreamBuilder::classRecord(std::int32_t id, std::string_view name,
                                          const std::vector<MemberSpec>& members, std::int32_t library) {
  u8(5).i32(id).text(name).i32(static_cast<std::int32_t>(members.size()));
  // Names, type codes and details form three separate runs, so they cannot be written member by
  // member in one loop.
  for (const MemberSpec& member : members) text(member.name);
  for (const MemberSpec& member : members) u8(member.binaryType);
  for (const MemberSpec& member : members) {
    bytes.insert(bytes.end(), member.detail.begin(), member.detail.end());
  }
  // The library id closes the record's metadata; the caller must append the member values next, in
  // the same order.
  return i32(library);
}

StreamBuilder& StreamBuilder::classWithId(std::int32_t id, std::int32_t metadataId) {
  return u8(1).i32(id).i32(metadataId);
}

StreamBuilder& StreamBuilder::reference(std::int32_t id) { return u8(9).i32(id); }

StreamBuilder& StreamBuilder::end() { return u8(11); }

}  // namespace gs::serial::testing
