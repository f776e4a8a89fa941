// SharedFloat assets: loading, the shared copies, scene-data references.
#include "game/player/shared_float.h"

#include <map>

#include "engine/core/json_file.h"
#include "engine/core/paths.h"
#include "engine/core/scene_loader.h"

namespace gs {

namespace {

// Live copies by name: shared while referenced, read anew afterwards.
std::map<std::string, std::weak_ptr<SharedFloat>, std::less<>>& liveAssets() {
  // Weak pointers keep the map from holding an asset alive; an expired entry stays until the next
  // successful load of that name replaces it. std::less<> lets find() take a string_view without
  // building a string.
  static std::map<std::string, std::weak_ptr<SharedFloat>, std::less<>> assets;
  return assets;
}

}  // namespace

// Builds a separate copy and does not register it, so each number written in place gets its own;
// sharing comes only from load().
std::shared_ptr<SharedFloat> SharedFloat::fromJson(std::string name, const Json& json, std::string* error) {
  auto fail = [&](const std::string& what) -> std::shared_ptr<SharedFloat> {
    if (error) *error = what;
    return nullptr;
  };
  std::string where = name.empty() ? "a shared number" : "shared number \"" + name + "\"";
  if (!json.is_object()) return fail(where + ": expected {\"_value\": number}, got " + jsonKind(json));
  // Unknown keys are refused, so a misspelt one is reported instead of being silently ignored.
  for (auto& [key, value] : json.items())
    if (key != "_value" && key != "comment") return fail(where + ": \"" + key + "\" is not a key of a shared number");
  // The contains() test must come first: [] on a const object requires the key to exist.
  if (!json.contains("_value") || !fitsNumber<float>(json["_value"]))
    return fail(where + ": \"_value\" must be a number");
  auto asset = std::make_shared<SharedFloat>();
  asset->name = std::move(name);
  asset->_value = json["_value"].get<float>();
  asset->_runtimeValue = asset->_value;
  return asset;
}

std::shared_ptr<SharedFloat> SharedFloat::load(std::string_view name, std::string* error) {
  auto fail = [&](const std::string& what) -> std::shared_ptr<SharedFloat> {
    if (error) *error = what;
    return nullptr;
  };
  auto& live = liveAssets();
  // A live copy is returned without reading the file, so it carries the run-time value play has
  // left in it.
  if (auto it = live.find(name); it != live.end())
    if (auto existing = it->second.lock()) return existing;
  if (!isPlainName(name)) return fail("\"" + std::string(name) + "\" is not a valid shared number name");
  std::string path = contentPath("player/" + std::string(name) + ".json");
  auto text = readFile(path);
  if (!text) return fail("there is no shared number \"" + std::string(name) + "\" (" + path + ")");
  Json json;
  if (std::string err = parseJson(*text, path, json); !err.empty()) return fail(err);
  auto asset = fromJson(std::string(name), json, error);
  // Only a successful load is registered. The caller must keep the returned pointer, since the map
  // does not own the asset.
  if (asset) live[std::string(name)] = asset;
  return asset;
}

std::string FieldCodec<SharedFloatPtr>::decode(const Json& j, SharedFloatPtr& v, LoadContext&) {
  if (j.is_null()) {
    v.reset();
    return "";
  }
  std::string error;
  SharedFloatPtr asset = j.is_string() ? SharedFloat::load(j.get<std::string>(), &error)
                                       : SharedFloat::fromJson("", j, &error);
  // v is assigned only after success, so a failed decode leaves the previous reference in place.
  if (!asset) return error;
  v = std::move(asset);
  return "";
}

Json FieldCodec<SharedFloatPtr>::encode(const SharedFloatPtr& s) {
  if (!s) return Json();
  if (!s->name.empty()) return s->name;
  // Writes the stored value, not the run-time one: an in-place 100 that play has drained to 40 is
  // still written as 100.
  return Json{{"_value", s->_value}};
}

}  // namespace gs
