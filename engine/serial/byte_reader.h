// Bounded little-endian reads over a byte span. Every read checks what is
// left first and reports false instead of reading past the end, so a
// truncated save file can never be over-read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace gs::serial {

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t offset() const { return offset_; }
  std::size_t remaining() const { return bytes_.size() - offset_; }
  bool atEnd() const { return offset_ == bytes_.size(); }

  bool u8(std::uint8_t& value);
  bool i32(std::int32_t& value);
  bool i64(std::int64_t& value);
  bool f32(float& value);
  // The next `count` bytes, viewed in place.
  bool bytes(std::size_t count, std::string_view& view);

 private:
  bool littleEndian(int count, std::uint64_t& bits);

  std::span<const std::uint8_t> bytes_;
  std::size_t offset_ = 0;
};

}  // namespace gs::serial
