// The game's clips by name: "family/sound" is the sound "sound" of the
// recipe file content/audio/sounds/family.json, synthesised the first time
// it is asked for and kept for the rest of the run. A recipe with several
// variants makes the clips "sound_1" .. "sound_n".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/sound/audio_clip.h"

namespace gs {

class SoundLibrary {
 public:
  // The clip, or null with the reason in `error` (a missing file, a bad
  // recipe, an unknown sound).
  static AudioClipPtr clip(std::string_view name, std::string* error = nullptr);
  // Every clip name the family's file makes, in file order; empty with the
  // reason in `error` when the file cannot be read.
  static std::vector<std::string> clipNames(std::string_view family, std::string* error = nullptr);
  // Forgets every clip (tools that edit recipes).
  static void clearCache();
};

}  // namespace gs
