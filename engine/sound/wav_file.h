// Writing samples as a 16-bit PCM WAV file, for listening checks of the
// synthesised sounds and of what the null device mixed.
#pragma once

#include <string>
#include <vector>

namespace gs {

// Interleaved samples in [-1, 1]; returns "" or what failed.
std::string writeWav(const std::string& path, const std::vector<float>& samples, int channels, int sampleRate);

}  // namespace gs
