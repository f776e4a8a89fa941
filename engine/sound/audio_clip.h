// Audio clips: mono float samples at a sample rate. Clips are immutable once
// made and shared (the audio thread reads their samples while the game holds
// them), so every holder keeps a shared pointer.
//
// In scene data a clip is named "family/sound", the sound "sound" of the
// recipe file content/audio/sounds/family.json (see synth/sound_library.h);
// null means no clip.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/field_codec.h"

namespace gs {

class AudioClip {
 public:
  // Samples in [-1, 1]; sampleRate in Hz [Limit: 8000..192000].
  AudioClip(std::string name, int sampleRate, std::vector<float> samples);

  const std::string& name() const { return name_; }
  int frequency() const { return sampleRate_; }
  // Number of sample frames.
  int samples() const { return static_cast<int>(data_.size()); }
  // Length in seconds.
  float length() const { return length_; }
  const float* data() const { return data_.data(); }

 private:
  std::string name_;
  int sampleRate_;
  std::vector<float> data_;
  float length_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

template <>
struct FieldCodec<AudioClipPtr> {
  static std::string decode(const Json& j, AudioClipPtr& v, LoadContext& ctx);
  static Json encode(const AudioClipPtr& c) { return c ? Json(c->name()) : Json(); }
};

}  // namespace gs
