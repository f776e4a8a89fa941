// Audio clips and their scene-data references (resolved by the sound library).
#include "engine/sound/audio_clip.h"

#include "engine/sound/synth/sound_library.h"

namespace gs {

// Builds clips and resolves their scene-data names through SoundLibrary. A rate of zero or less
// becomes 48000, so the length division has a valid divisor; length_ must stay declared after
// data_ and sampleRate_, which it reads.
AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate > 0 ? sampleRate : 48000),
      data_(std::move(samples)),
      length_(static_cast<float>(static_cast<double>(data_.size()) / sampleRate_)) {}

std::string FieldCodec<AudioClipPtr>::decode(const Json& j, AudioClipPtr& v, LoadContext&) {
  if (j.is_null()) {
    v.reset();
    return "";
  }
  if (!j.is_string()) return "expected a sound name \"family/sound\", got " + jsonKind(j);
  std::string error;
  AudioClipPtr clip = SoundLibrary::clip(j.get<std::string>(), &error);
  // On failure v keeps its previous clip; an empty return means success.
  if (!clip) return error;
  v = std::move(clip);
  return "";
}

}  // namespace gs
