// The mixer asset: group tree, exposed decibel parameters, loading and
// scene-data references (resolved through the current world's audio system).
#include "engine/sound/audio_mixer.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/sound/audio_system.h"

namespace gs {

// Turns a mixer file's JSON into a flat list of groups linked by parent pointers, and keeps each
// group's decibels and gain factor in step. fromJson runs readGroup, which appends a group before
// its children, so the list stays in tree order with the root in front. Later lookups scan that
// list by group name, path text or parameter name. The scene-data decoders at the end fetch a
// mixer through AudioSystem, return an empty text on success, and leave the target field unchanged
// when they return an error.
float linearToDecibels(float linear) {
  if (!(linear > 0.0f)) return kSilenceDecibels;
  float db = 20.0f * std::log10(linear);
  return db < kSilenceDecibels ? kSilenceDecibels : (db > kMaxDecibels ? kMaxDecibels : db);
}

float decibelsToLinear(float decibels) {
  // The negated test also sends NaN to silence, since every comparison with NaN is false.
  if (!(decibels > kSilenceDecibels)) return 0.0f;
  // Twenty decibels are a factor of ten: -20 dB gives 0.1, 0 dB gives 1, and the ceiling of 20 dB
  // gives 10.
  return std::pow(10.0f, std::min(decibels, kMaxDecibels) / 20.0f);
}

float AudioMixerGroup::gain() const {
  float g = 1.0f;
  // Factors multiply where decibels would add: a group at -20 dB under a parent at -20 dB gets 0.1
  // * 0.1 = 0.01, which is -40 dB. One ancestor at the floor contributes 0 and silences everything
  // below it.
  for (const AudioMixerGroup* p = this; p; p = p->parent_) g *= p->volumeGain_;
  return g;
}

// Writes both forms of the volume together, because gain() reads only the factor and getFloat only
// the decibels. Range checks are left to the callers.
void AudioMixer::setVolume(AudioMixerGroup& g, float decibels) {
  g.volumeDb_ = decibels;
  g.volumeGain_ = decibelsToLinear(decibels);
}

// Reads one group and then, recursively, its children; an empty result means success. After an
// error the groups appended so far stay in the list, which does no harm because fromJson then
// drops the whole mixer.
std::string AudioMixer::readGroup(const Json& j, const std::string& where, AudioMixerGroup* parent) {
  if (!j.is_object()) return where + ": expected a group {\"name\": ...}, got " + jsonKind(j);
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "name" && it.key() != "volume" && it.key() != "parameter" && it.key() != "children")
      return where + ": unknown key \"" + it.key() + "\" (a group has name, volume, parameter, children)";
  if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
    return where + ": a group needs a non-empty \"name\"";
  auto owned = std::make_unique<AudioMixerGroup>();
  AudioMixerGroup& g = *owned;
  g.name_ = j["name"].get<std::string>();
  g.path_ = parent ? parent->path_ + "/" + g.name_ : g.name_;
  // The group name is the default parameter name, replaced below when the file gives its own.
  g.parameter_ = g.name_;
  g.parent_ = parent;
  g.mixer_ = this;
  std::string here = where + " \"" + g.name_ + "\"";
  if (j.contains("volume")) {
    if (!j["volume"].is_number()) return here + ": volume: expected decibels, got " + jsonKind(j["volume"]);
    const float decibels = j["volume"].get<float>();
    // A volume outside the range fails the load, whereas setFloat clamps the same value at run
    // time.
    if (!(decibels >= kSilenceDecibels && decibels <= kMaxDecibels))
      return here + ": volume " + j["volume"].dump() + " dB is outside -80..20";
    setVolume(g, decibels);
  }
  if (j.contains("parameter")) {
    if (!j["parameter"].is_string() || j["parameter"].get<std::string>().empty())
      return here + ": parameter: expected a non-empty text";
    g.parameter_ = j["parameter"].get<std::string>();
  }
  // Appending before the children are read is what puts parents first. The reference g and the
  // children's parent pointers stay valid when the vector grows, since only the owning pointers
  // move and not the groups themselves.
  groups_.push_back(std::move(owned));
  if (j.contains("children")) {
    const Json& kids = j["children"];
    if (!kids.is_array()) return here + ": children: expected a list of groups, got " + jsonKind(kids);
    for (std::size_t i = 0; i < kids.size(); ++i)
      if (std::string err = readGroup(kids[i], here + " child " + std::to_string(i), &g); !err.empty())
        return err;
  }
  return "";
}

std::shared_ptr<AudioMixer> AudioMixer::fromJson(std::string name, const Json& json, std::string* error) {
  auto mixer = std::make_shared<AudioMixer>();
  mixer->name_ = std::move(name);
  auto fail = [&](std::string why) -> std::shared_ptr<AudioMixer> {
    if (error) *error = "mixer \"" + mixer->name_ + "\": " + why;
    return nullptr;
  };
  if (!json.is_object() || !json.contains("groups")) return fail("expected {\"groups\": {root group}}");
  for (auto it = json.begin(); it != json.end(); ++it)
    if (it.key() != "groups" && it.key() != "comment") return fail("unknown key \"" + it.key() + "\"");
  if (std::string err = mixer->readGroup(json["groups"], "group", nullptr); !err.empty())
    return fail(err);
  // Compares each group with those before it. findParameter returns the first match, so a second
  // group with the same parameter could never be reached. Two groups both named "Music" fail here
  // unless one sets its own parameter.
  for (std::size_t i = 0; i < mixer->groups_.size(); ++i)
    for (std::size_t k = 0; k < i; ++k)
      if (mixer->groups_[i]->parameter_ == mixer->groups_[k]->parameter_)
        return fail("two groups expose the parameter \"" + mixer->groups_[i]->parameter_ +
                    "\"; give one of them its own \"parameter\" name");
  return mixer;
}

// The returned pointer refers to the group but counts as an owner of the mixer, so holding any
// group keeps the whole tree and its parent pointers alive. shared_from_this requires the mixer
// itself to be held by a shared_ptr, as fromJson arranges.
AudioMixerGroupPtr AudioMixer::share(AudioMixerGroup* g) {
  if (!g) return nullptr;
  // The group lives as long as its mixer: share the mixer's ownership.
  return AudioMixerGroupPtr(shared_from_this(), g);
}

AudioMixerGroupPtr AudioMixer::root() { return groups_.empty() ? nullptr : share(groups_.front().get()); }

std::vector<AudioMixerGroupPtr> AudioMixer::findMatchingGroups(std::string_view pattern) {
  std::vector<AudioMixerGroupPtr> out;
  // The match is a case-sensitive piece of the full path, so the name of a parent also finds all
  // its descendants: "Music" matches both "Master/Music" and "Master/Music/Battle".
  for (auto& g : groups_)
    if (pattern.empty() || g->path_.find(pattern) != std::string::npos) out.push_back(share(g.get()));
  return out;
}

AudioMixerGroupPtr AudioMixer::group(std::string_view name) {
  for (auto& g : groups_)
    if (g->name_ == name) return share(g.get());
  return nullptr;
}

AudioMixerGroup* AudioMixer::findParameter(std::string_view parameter) const {
  for (const auto& g : groups_)
    if (g->parameter_ == parameter) return g.get();
  return nullptr;
}

bool AudioMixer::setFloat(std::string_view parameter, float decibels) {
  AudioMixerGroup* g = findParameter(parameter);
  if (!g) return false;
  // NaN has to be caught before the clamp: both of its comparisons would be false and NaN would be
  // stored as the volume.
  if (std::isnan(decibels)) {
    logs("AUDIO: mixer \"", name_, "\" parameter \"", parameter, "\" was given NaN dB; it stays at ",
         g->volumeDb_, " dB");
    return false;
  }
  setVolume(*g, decibels < kSilenceDecibels ? kSilenceDecibels : (decibels > kMaxDecibels ? kMaxDecibels : decibels));
  return true;
}

bool AudioMixer::getFloat(std::string_view parameter, float& decibels) const {
  const AudioMixerGroup* g = findParameter(parameter);
  if (!g) return false;
  decibels = g->volumeDb_;
  return true;
}

std::vector<std::string> AudioMixer::parameterNames() const {
  std::vector<std::string> out;
  for (const auto& g : groups_) out.push_back(g->parameter_);
  return out;
}

std::string FieldCodec<AudioMixerPtr>::decode(const Json& j, AudioMixerPtr& v, LoadContext&) {
  if (j.is_null()) {
    v.reset();
    return "";
  }
  if (!j.is_string()) return "expected a mixer name, got " + jsonKind(j);
  World* world = World::currentOrNull();
  if (!world) return "a mixer can only be loaded into a running world";
  std::string error;
  AudioMixerPtr mixer = world->system<AudioSystem>().mixer(j.get<std::string>(), &error);
  if (!mixer) return error;
  v = std::move(mixer);
  return "";
}

std::string FieldCodec<AudioMixerGroupPtr>::decode(const Json& j, AudioMixerGroupPtr& v, LoadContext&) {
  if (j.is_null()) {
    v.reset();
    return "";
  }
  if (!j.is_string()) return "expected a mixer group \"Mixer/Group\", got " + jsonKind(j);
  std::string text = j.get<std::string>();
  std::size_t slash = text.find('/');
  // Both sides of the slash must be non-empty, so "Music", "/Music" and "GameMixer/" are all
  // refused.
  if (slash == std::string::npos || slash == 0 || slash + 1 == text.size())
    return "expected a mixer group \"Mixer/Group\", got " + j.dump();
  World* world = World::currentOrNull();
  if (!world) return "a mixer can only be loaded into a running world";
  std::string error;
  AudioMixerPtr mixer = world->system<AudioSystem>().mixer(text.substr(0, slash), &error);
  if (!mixer) return error;
  // Everything after the first slash is looked up as a single group name, not as a path through
  // the tree.
  AudioMixerGroupPtr g = mixer->group(text.substr(slash + 1));
  if (!g) return "mixer \"" + mixer->name() + "\" has no group \"" + text.substr(slash + 1) + "\"";
  v = std::move(g);
  return "";
}

}  // namespace gs
