// Little-endian encoding for the save-record writer.
#include "engine/serial/byte_writer.h"

#include <bit>

namespace gs::serial {

// Signed and floating values are first turned into unsigned bit patterns, which then go out low
// byte first by shifting, so the result does not depend on the machine's own byte order.
void ByteWriter::littleEndian(std::uint64_t bits, int bytes) {
  for (int i = 0; i < bytes; ++i) out_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void ByteWriter::i32(std::int32_t value) { littleEndian(static_cast<std::uint32_t>(value), 4); }

void ByteWriter::i64(std::int64_t value) { littleEndian(static_cast<std::uint64_t>(value), 8); }

void ByteWriter::f32(float value) { littleEndian(std::bit_cast<std::uint32_t>(value), 4); }

void ByteWriter::lengthPrefixed(std::string_view text) {
  auto length = static_cast<std::uint32_t>(text.size());
  // 300 gives the bytes AC 02: 300 | 0x80 cut to one byte, then 300 >> 7.
  while (length >= 0x80) {
    out_.push_back(static_cast<std::uint8_t>(length | 0x80));
    length >>= 7;
  }
  out_.push_back(static_cast<std::uint8_t>(length));
  out_.insert(out_.end(), text.begin(), text.end());
}

}  // namespace gs::serial
