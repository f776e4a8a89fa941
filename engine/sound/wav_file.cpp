// 16-bit PCM WAV writer.
#include "engine/sound/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/paths.h"

namespace gs {

namespace {
// Builds the whole WAV image in memory, a 44-byte header and then the samples, and passes it to
// writeFileAtomically, whose result writeWav returns. put writes the lowest byte first whatever
// the host's byte order, as RIFF expects.
void put(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
}  // namespace

std::string writeWav(const std::string& path, const std::vector<float>& samples, int channels, int sampleRate) {
  if (channels < 1 || sampleRate <= 0) return "a WAV file needs at least one channel and a sample rate";
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36.
  put(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  put(out, 16, 4);
  put(out, 1, 2);  // PCM
  put(out, static_cast<std::uint32_t>(channels), 2);
  put(out, static_cast<std::uint32_t>(sampleRate), 4);
  put(out, static_cast<std::uint32_t>(sampleRate * channels * 2), 4);
  put(out, static_cast<std::uint32_t>(channels * 2), 2);
  put(out, 16, 2);
  out += "data";
  put(out, dataBytes, 4);
  for (float s : samples) {
    // NaN and infinities become silence, and clamping keeps the scaled value within 16 bits: -1
    // gives -32767.
    float c = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    put(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(std::lround(c * 32767.0f))), 2);
  }
  return writeFileAtomically(path, out);
}

}  // namespace gs
