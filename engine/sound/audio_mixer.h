// The audio mixer asset: a tree of named groups, each with a volume in
// decibels exposed as a parameter (named like the group unless the mixer
// file says otherwise). Sound players route into a group; a group's gain is
// its own volume times every parent's.
//
// Mixers live in content/audio/mixers/<name>.json:
//   {"groups": {"name": "Master", "volume": 0,
//               "children": [{"name": "Music", "volume": -4}, ...]}}
// A volume is in dB [Limit: -80..20]; -80 dB is silence. Each world loads a
// mixer once (AudioSystem::mixer), so parameter changes last for the run.
//
// Scene data names a mixer as "GameMixer" and a group as "GameMixer/Music".
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/field_codec.h"

namespace gs {

class AudioMixer;

// Decibel floor and ceiling of mixer parameters; the floor is silence.
inline constexpr float kSilenceDecibels = -80.0f;
inline constexpr float kMaxDecibels = 20.0f;

// 0..1 slider value to decibels: 0 (or less) is silence, never -inf or NaN.
float linearToDecibels(float linear);
// Decibels to a gain factor; at or below the floor the gain is exactly 0.
float decibelsToLinear(float decibels);

class AudioMixerGroup {
 public:
  const std::string& name() const { return name_; }
  // Names from the root down, joined by '/': "Master/Scene/Player".
  const std::string& path() const { return path_; }
  const std::string& parameterName() const { return parameter_; }
  AudioMixerGroup* parent() const { return parent_; }
  AudioMixer& audioMixer() const { return *mixer_; }
  float volumeDecibels() const { return volumeDb_; }
  // Gain of this group and all its parents, as a factor.
  float gain() const;

 private:
  friend class AudioMixer;
  std::string name_;
  std::string path_;
  std::string parameter_;
  AudioMixerGroup* parent_ = nullptr;
  AudioMixer* mixer_ = nullptr;
  float volumeDb_ = 0.0f;
  float volumeGain_ = 1.0f;  // volumeDb_ as a factor, kept with it: every voice asks every frame
};

using AudioMixerGroupPtr = std::shared_ptr<AudioMixerGroup>;

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
 public:
  // Builds a mixer from its file's JSON; null with the reason in `error`.
  static std::shared_ptr<AudioMixer> fromJson(std::string name, const Json& json, std::string* error);

  const std::string& name() const { return name_; }
  AudioMixerGroupPtr root();
  // Groups whose path contains `pattern`, in tree order; "" finds all.
  std::vector<AudioMixerGroupPtr> findMatchingGroups(std::string_view pattern);
  // The group with exactly this name (the first in tree order), or null.
  AudioMixerGroupPtr group(std::string_view name);

  // Exposed parameters, in decibels. setFloat clamps to [-80, 20] (so -inf
  // from 20 * log10(0) is silence) and refuses NaN; both return false for
  // an unknown parameter.
  bool setFloat(std::string_view parameter, float decibels);
  bool getFloat(std::string_view parameter, float& decibels) const;
  std::vector<std::string> parameterNames() const;

 private:
  std::string readGroup(const Json& j, const std::string& where, AudioMixerGroup* parent);
  static void setVolume(AudioMixerGroup& g, float decibels);
  AudioMixerGroup* findParameter(std::string_view parameter) const;
  AudioMixerGroupPtr share(AudioMixerGroup* g);

  std::string name_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;  // tree order, root first
};

using AudioMixerPtr = std::shared_ptr<AudioMixer>;

template <>
struct FieldCodec<AudioMixerPtr> {
  static std::string decode(const Json& j, AudioMixerPtr& v, LoadContext& ctx);
  static Json encode(const AudioMixerPtr& m) { return m ? Json(m->name()) : Json(); }
};

template <>
struct FieldCodec<AudioMixerGroupPtr> {
  static std::string decode(const Json& j, AudioMixerGroupPtr& v, LoadContext& ctx);
  static Json encode(const AudioMixerGroupPtr& g) {
    return g ? Json(g->audioMixer().name() + "/" + g->name()) : Json();
  }
};

}  // namespace gs
