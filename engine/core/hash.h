// The one string hash of the game (animation parameter and state names,
// quick lookups): 32-bit FNV-1a, stable across runs and machines.
#pragma once

#include <cstdint>
#include <string_view>

namespace gs {

constexpr int stringToHash(std::string_view text) {
  std::uint32_t h = 2166136261u;
  for (char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

}  // namespace gs
