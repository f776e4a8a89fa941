// Appends little-endian numbers and length-prefixed UTF-8 strings to a byte
// buffer, the way the save format lays them out.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace gs::serial {

class ByteWriter {
 public:
  explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  void u8(std::uint8_t value) { out_.push_back(value); }
  void i32(std::int32_t value);
  void i64(std::int64_t value);
  void f32(float value);
  // Length in 7-bit groups, low group first, then the bytes.
  void lengthPrefixed(std::string_view text);

 private:
  void littleEndian(std::uint64_t bits, int bytes);

  std::vector<std::uint8_t>& out_;
};

}  // namespace gs::serial
