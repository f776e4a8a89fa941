// AudioCollection: a reusable sound asset, numbered banks of interchangeable
// clips plus the track, volume, spatial blend and priority to play them
// with. Asking a bank for a clip draws a random one, so repeated sounds vary.
//
// Collections live in content/audio/collections/<name>.json:
//   {"_audioGroup": "Zombies", "_volume": 0.9, "_spatialBlend": 1,
//    "_priority": 128,
//    "_audioClipBanks": [{"Clips": ["zombie/groan_1", "zombie/groan_2"]}, ...]}
// and scene data (or an animation controller) names one by that name:
// "_footsteps": "player_footsteps". Loaded once per run and shared.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/sound/audio_clip.h"

namespace gs {

class ClipBank {
 public:
  std::vector<AudioClipPtr> Clips;
};

class AudioCollection {
 public:
  // content/audio/collections/<name>.json, or null with the reason in `error`.
  static std::shared_ptr<AudioCollection> load(std::string_view name, std::string* error = nullptr);
  static std::shared_ptr<AudioCollection> fromJson(std::string name, const Json& json, std::string* error);

  std::string name;  // the asset's name, for messages

  // Defaults before the asset's values.
  std::string _audioGroup;
  float _volume = 1.0f;
  float _spatialBlend = 1.0f;
  int _priority = 128;
  std::vector<ClipBank> _audioClipBanks;

  const std::string& audioGroup() const { return _audioGroup; }
  float volume() const { return _volume; }
  float spatialBlend() const { return _spatialBlend; }
  int priority() const { return _priority; }
  int bankCount() const { return static_cast<int>(_audioClipBanks.size()); }

  // A uniformly random clip of bank i, drawn anew on each call; null when
  // there are no banks, i is not a bank, or the bank is empty.
  AudioClipPtr Item(int i) const;
  AudioClipPtr operator[](int i) const { return Item(i); }
  // A random clip of bank 0, or null.
  AudioClipPtr audioClip() const { return Item(0); }
};

using AudioCollectionPtr = std::shared_ptr<AudioCollection>;

template <>
struct FieldCodec<AudioCollectionPtr> {
  static std::string decode(const Json& j, AudioCollectionPtr& v, LoadContext& ctx);
  static Json encode(const AudioCollectionPtr& c) { return c ? Json(c->name) : Json(); }
};

}  // namespace gs
