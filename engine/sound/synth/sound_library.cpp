// The clip cache and recipe files.
#include "engine/sound/synth/sound_library.h"

#include <map>
#include <memory>

#include "engine/core/json_file.h"
#include "engine/core/paths.h"
#include "engine/core/scene_loader.h"
#include "engine/sound/synth/recipe.h"
#include "engine/sound/synth/synthesizer.h"

namespace gs {

namespace {

// Turns "family/sound" names into clips through a two-level cache. The first request for a family
// reads and checks its whole recipe file and lists the clip names it makes; samples are rendered
// only when a clip is first asked for. Both public lookups go through the same loader, so listing
// names also fills the family cache but renders nothing.
struct Family {
  std::vector<synth::Recipe> recipes;
  // Clip name -> (recipe index, variant), in file order.
  std::vector<std::pair<std::string, std::pair<std::size_t, int>>> clips;
  // Keyed by clip name without the family; the transparent comparator lets a string_view search it
  // directly.
  std::map<std::string, AudioClipPtr, std::less<>> made;
};

std::map<std::string, std::unique_ptr<Family>, std::less<>>& families() {
  static std::map<std::string, std::unique_ptr<Family>, std::less<>> f;
  return f;
}

// The pointer stays valid as other families load, because the map owns each one through a
// unique_ptr, but not past clearCache(). Failures are not cached, so the next call reads the file
// again.
Family* family(std::string_view name, std::string* error) {
  std::string path = contentPath("audio/sounds/" + std::string(name) + ".json");
  auto& all = families();
  if (auto it = all.find(path); it != all.end()) return it->second.get();
  auto fail = [&](std::string why) -> Family* {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (!isPlainName(name)) return fail("the sound family \"" + std::string(name) + "\" must be a plain name");
  auto text = readFile(path);
  if (!text) return fail("there is no sound file " + path);
  Json json;
  if (std::string err = parseJson(*text, path, json); !err.empty()) return fail(err);
  if (!json.is_object() || !json.contains("sounds") || !json["sounds"].is_object())
    return fail(path + ": expected {\"sounds\": {\"name\": recipe, ...}}");
  for (auto it = json.begin(); it != json.end(); ++it)
    if (it.key() != "sounds" && it.key() != "comment") return fail(path + ": unknown key \"" + it.key() + "\"");
  // Built aside and stored only once every recipe has parsed: one bad recipe fails the whole
  // family.
  auto fam = std::make_unique<Family>();
  for (auto it = json["sounds"].begin(); it != json["sounds"].end(); ++it) {
    synth::Recipe r;
    if (std::string err = synth::parseRecipe(it.key(), it.value(), r); !err.empty()) return fail(path + ": " + err);
    // Taken before the push_back below, so it is the position this recipe will get.
    std::size_t index = fam->recipes.size();
    if (r.variants == 1) {
      fam->clips.push_back({r.name, {index, 0}});
    } else {
      // Names count from 1, variants from 0: "shot" with 3 variants gives shot_1 to shot_3 for
      // variants 0 to 2.
      for (int v = 0; v < r.variants; ++v) fam->clips.push_back({r.name + "_" + std::to_string(v + 1), {index, v}});
    }
    fam->recipes.push_back(std::move(r));
  }
  Family* out = fam.get();
  all.emplace(path, std::move(fam));
  return out;
}

}  // namespace

AudioClipPtr SoundLibrary::clip(std::string_view name, std::string* error) {
  // Splits at the first slash, so "a/b/c" asks family "a" for sound "b/c".
  std::size_t slash = name.find('/');
  if (slash == std::string_view::npos || slash == 0 || slash + 1 == name.size()) {
    if (error) *error = "expected a sound name \"family/sound\", got \"" + std::string(name) + "\"";
    return nullptr;
  }
  Family* fam = family(name.substr(0, slash), error);
  if (!fam) return nullptr;
  std::string_view sound = name.substr(slash + 1);
  if (auto it = fam->made.find(sound); it != fam->made.end()) return it->second;
  // If two entries share a name, the first one listed wins.
  for (const auto& [clipName, where] : fam->clips) {
    if (clipName != sound) continue;
    const synth::Recipe& r = fam->recipes[where.first];
    auto clip = std::make_shared<const AudioClip>(std::string(name), r.sampleRate, synth::render(r, where.second));
    fam->made.emplace(clipName, clip);
    return clip;
  }
  if (error) *error = "the sound file of \"" + std::string(name.substr(0, slash)) + "\" has no sound \"" +
                      std::string(sound) + "\"";
  return nullptr;
}

std::vector<std::string> SoundLibrary::clipNames(std::string_view familyName, std::string* error) {
  std::vector<std::string> out;
  if (Family* fam = family(familyName, error))
    for (const auto& c : fam->clips) out.push_back(std::string(familyName) + "/" + c.first);
  return out;
}

// Drops the parsed recipes too, so the next request reads the file again. Clips already handed out
// live on through their shared pointers.
void SoundLibrary::clearCache() { families().clear(); }

}  // namespace gs
