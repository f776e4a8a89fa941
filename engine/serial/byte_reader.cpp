// Little-endian decoding for the save-record reader.
#include "engine/serial/byte_reader.h"

#include <bit>

namespace gs::serial {

// Decodes fixed-size values from a byte sequence, moving one shared offset forward. Each read
// checks the remaining length first, so a failed read returns false with the offset and the output
// unchanged. Bytes are combined by shifting, so the host's byte order does not matter: 01 02 00 00
// gives 513.
bool ByteReader::littleEndian(int count, std::uint64_t& bits) {
  if (remaining() < static_cast<std::size_t>(count)) return false;
  bits = 0;
  for (int i = 0; i < count; ++i) bits |= std::uint64_t{bytes_[offset_ + i]} << (8 * i);
  offset_ += count;
  return true;
}

bool ByteReader::u8(std::uint8_t& value) {
  if (atEnd()) return false;
  value = bytes_[offset_++];
  return true;
}

bool ByteReader::i32(std::int32_t& value) {
  std::uint64_t bits = 0;
  if (!littleEndian(4, bits)) return false;
  value = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
  return true;
}

bool ByteReader::i64(std::int64_t& value) {
  std::uint64_t bits = 0;
  if (!littleEndian(8, bits)) return false;
  value = static_cast<std::int64_t>(bits);
  return true;
}

bool ByteReader::f32(float& value) {
  std::uint64_t bits = 0;
  if (!littleEndian(4, bits)) return false;
  // Reinterprets the 32 bits as a float; a plain cast would convert the number instead.
  value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
  return true;
}

bool ByteReader::bytes(std::size_t count, std::string_view& view) {
  if (remaining() < count) return false;
  // The view points into the reader's bytes without copying, so it must not outlive them.
  view = std::string_view(reinterpret_cast<const char*>(bytes_.data() + offset_), count);
  offset_ += count;
  return true;
}

}  // namespace gs::serial
