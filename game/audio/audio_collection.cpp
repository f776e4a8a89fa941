// AudioCollection: random draws, loading and checking, scene-data references.
#include "game/audio/audio_collection.h"

#include <map>

#include "engine/core/json_file.h"
#include "engine/core/paths.h"
#include "engine/core/random.h"
#include "engine/core/scene_loader.h"
#include "engine/sound/synth/sound_library.h"

namespace gs {

// Turns a JSON file into a checked AudioCollection and draws clips from its banks. A scene field's
// decode() calls load(), which checks the name, looks in a cache, then reads and parses the file
// and passes it to fromJson(). The first problem ends the load and comes back as text, with the
// collection and file named on the way up. Item() picks a random clip from the bank at the given
// index and returns null when the index is out of range or the bank is empty, so callers must
// allow for null.
AudioClipPtr AudioCollection::Item(int i) const {
  if (i < 0 || i >= bankCount()) return nullptr;
  const auto& clips = _audioClipBanks[static_cast<std::size_t>(i)].Clips;
  if (clips.empty()) return nullptr;
  return clips[static_cast<std::size_t>(Random::range(0, static_cast<int>(clips.size())))];
}

// All or nothing: a collection is returned only when every key passes. Keys left out keep the
// defaults of a new AudioCollection, and error may be null.
std::shared_ptr<AudioCollection> AudioCollection::fromJson(std::string name, const Json& j, std::string* error) {
  auto fail = [&](std::string why) -> std::shared_ptr<AudioCollection> {
    if (error) *error = "audio collection \"" + name + "\": " + why;
    return nullptr;
  };
  if (!j.is_object()) return fail("expected an object, got " + jsonKind(j));
  auto c = std::make_shared<AudioCollection>();
  c->name = name;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = it.value();
    if (key == "comment") continue;
    if (key == "_audioGroup") {
      if (!v.is_string()) return fail("_audioGroup: expected a track name, got " + jsonKind(v));
      c->_audioGroup = v.get<std::string>();
    } else if (key == "_volume" || key == "_spatialBlend") {
      // The type is tested first because get<float>() throws on a text. Both ends are allowed: 0
      // and 1 pass, 1.5 fails.
      if (!v.is_number() || !(v.get<float>() >= 0.0f && v.get<float>() <= 1.0f))
        return fail(key + ": expected a number in 0..1, got " + jsonKind(v));
      (key == "_volume" ? c->_volume : c->_spatialBlend) = v.get<float>();
    } else if (key == "_priority") {
      // Compared as long long before it is narrowed to int, so 5000000000 is refused rather than
      // cut down to some other number. 5.0 fails as well, being stored as a float.
      if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 100000)
        return fail("_priority: expected a whole number 0..100000 (larger = more important), got " + jsonKind(v));
      c->_priority = v.get<int>();
    } else if (key == "_audioClipBanks") {
      if (!v.is_array()) return fail("_audioClipBanks: expected a list of banks, got " + jsonKind(v));
      for (std::size_t b = 0; b < v.size(); ++b) {
        std::string where = "_audioClipBanks[" + std::to_string(b) + "]";
        const Json& bank = v[b];
        // The order matters: contains() must have found "Clips" before the const [] reads it. The
        // size test refuses any further key in the bank.
        if (!bank.is_object() || !bank.contains("Clips") || !bank["Clips"].is_array() || bank.size() != 1)
          return fail(where + ": expected {\"Clips\": [\"family/sound\", ...]}");
        ClipBank out;
        for (std::size_t k = 0; k < bank["Clips"].size(); ++k) {
          const Json& clipName = bank["Clips"][k];
          if (!clipName.is_string()) return fail(where + ".Clips[" + std::to_string(k) + "]: expected a sound name");
          std::string why;
          // Clips are resolved while loading, so a misspelt sound name fails here with its
          // position, not when it is first played.
          AudioClipPtr clip = SoundLibrary::clip(clipName.get<std::string>(), &why);
          if (!clip) return fail(where + ".Clips[" + std::to_string(k) + "]: " + why);
          out.Clips.push_back(std::move(clip));
        }
        // Banks keep the order of the file, since Item() finds them by index. An empty Clips list
        // is accepted and still takes up its index.
        c->_audioClipBanks.push_back(std::move(out));
      }
    } else {
      // Refused rather than skipped, so a mistyped key cannot quietly leave a default in force.
      return fail("unknown key \"" + key +
                  "\" (a collection has _audioGroup, _volume, _spatialBlend, _priority, _audioClipBanks)");
    }
  }
  return c;
}

std::shared_ptr<AudioCollection> AudioCollection::load(std::string_view name, std::string* error) {
  // Lives as long as the program and hands every caller the same object, so a change made through
  // one reference shows in all. A file edited after its first successful load is not read again.
  static std::map<std::string, std::shared_ptr<AudioCollection>, std::less<>> cache;
  auto fail = [&](std::string why) -> std::shared_ptr<AudioCollection> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  // Checked before the path is built, because the name becomes part of it.
  if (!isPlainName(name)) return fail("the audio collection name \"" + std::string(name) + "\" must be a plain name");
  std::string path = contentPath("audio/collections/" + std::string(name) + ".json");
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  auto text = readFile(path);
  if (!text) return fail("there is no audio collection file " + path);
  Json json;
  if (std::string err = parseJson(*text, path, json); !err.empty()) return fail(err);
  std::string why;
  auto c = fromJson(std::string(name), json, &why);
  if (!c) return fail(path + ": " + why);
  // Only successes are stored; after a failure the next call reads the file again.
  cache.emplace(path, c);
  return c;
}

// An empty return means success. Null clears the field, and on an error v keeps its former value.
std::string FieldCodec<AudioCollectionPtr>::decode(const Json& j, AudioCollectionPtr& v, LoadContext&) {
  if (j.is_null()) {
    v.reset();
    return "";
  }
  if (!j.is_string()) return "expected the name of an audio collection, got " + jsonKind(j);
  std::string error;
  AudioCollectionPtr c = AudioCollection::load(j.get<std::string>(), &error);
  if (!c) return error;
  v = std::move(c);
  return "";
}

}  // namespace gs
