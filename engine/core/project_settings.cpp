// Reading the project settings file.
#include "engine/core/project_settings.h"

#include <charconv>

#include "engine/core/json_file.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"

namespace gs {

using Json = nlohmann::json;

// Turns a settings JSON file into one ProjectSettings value and answers lookups on it by name or
// number. load fills a local value section by section and hands it over only when every check has
// passed; layers are read before the collision pairs, which refer to them by name. project() runs
// load once and keeps the result for later callers. A lookup that finds nothing answers -1, false
// or an empty text, so callers test the result.
int ProjectSettings::layerNamed(std::string_view name) const {
  // Unnamed slots are skipped, so an empty name finds no layer. If two slots share a name, the
  // lower number wins.
  for (int i = 0; i < 32; ++i)
    if (!layers[static_cast<std::size_t>(i)].empty() && layers[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

const std::string& ProjectSettings::layerName(int layer) const {
  // Gives out-of-range numbers something that outlives the call, since a reference is returned.
  static const std::string none;
  return layer >= 0 && layer < 32 ? layers[static_cast<std::size_t>(layer)] : none;
}

bool ProjectSettings::hasTag(std::string_view tag) const {
  for (const auto& t : tags)
    if (t == tag) return true;
  return false;
}

std::uint32_t ProjectSettings::maskOf(std::initializer_list<std::string_view> names) const {
  std::uint32_t m = 0;
  // Names on layers 0 and 3 give 1 | 8 = 9.
  for (auto n : names)
    if (int l = layerNamed(n); l >= 0) m |= 1u << l;
  return m;
}

bool ProjectSettings::layersCollide(int a, int b) const {
  // Checked before the shift below, because shifting a 32-bit value by a negative count or by 32
  // or more is undefined.
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (collides[static_cast<std::size_t>(a)] >> b) & 1u;
}

int ProjectSettings::buildIndexOf(std::string_view scene) const {
  for (std::size_t i = 0; i < buildList.size(); ++i)
    if (buildList[i] == scene) return static_cast<int>(i);
  return -1;
}

std::string ProjectSettings::load(const std::string& path, ProjectSettings& out) {
  Json j;
  if (std::string err = readJsonFile(path, j); !err.empty()) return "project settings " + err;
  auto fail = [&](const std::string& what) { return "project settings " + path + ": " + what; };
  if (!j.is_object()) return fail("not a JSON object");
  ProjectSettings s;
  if (j.contains("tags")) {
    if (!j["tags"].is_array()) return fail("\"tags\" must be a list of texts");
    for (const auto& t : j["tags"]) {
      if (!t.is_string()) return fail("\"tags\" must be a list of texts");
      // The list already holds "Untagged", so naming it again, or repeating another tag, adds no
      // second entry.
      if (!s.hasTag(t.get<std::string>())) s.tags.push_back(t.get<std::string>());
    }
  }
  if (j.contains("layers")) {
    if (!j["layers"].is_object()) return fail("\"layers\" must map layer numbers to names");
    for (auto& [k, v] : j["layers"].items()) {
      // The whole key is the number: "3x" or "99999999999" is no layer.
      int n = -1;
      auto [end, ec] = std::from_chars(k.data(), k.data() + k.size(), n);
      if (ec != std::errc() || end != k.data() + k.size()) n = -1;
      if (n < 0 || n > 31 || !v.is_string()) return fail("layer \"" + k + "\" must be a number 0..31 with a name");
      s.layers[static_cast<std::size_t>(n)] = v.get<std::string>();
    }
  }
  if (j.contains("ignoreCollisions")) {
    // Pairs of layers that never touch: [["Player", "AI Body Part"], ...]
    for (const auto& pair : j["ignoreCollisions"]) {
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
        return fail("\"ignoreCollisions\" must be a list of [layer, layer] pairs");
      int a = s.layerNamed(pair[0].get<std::string>()), b = s.layerNamed(pair[1].get<std::string>());
      if (a < 0 || b < 0) return fail("\"ignoreCollisions\" names an unknown layer in " + pair.dump());
      // Both rows are cleared to keep the matrix symmetric: for layers 2 and 5, row 2 loses bit 5
      // and row 5 loses bit 2.
      s.collides[static_cast<std::size_t>(a)] &= ~(1u << b);
      s.collides[static_cast<std::size_t>(b)] &= ~(1u << a);
    }
  }
  if (j.contains("buildList")) {
    if (!j["buildList"].is_array()) return fail("\"buildList\" must be a list of scene names");
    for (const auto& n : j["buildList"]) {
      if (!n.is_string()) return fail("\"buildList\" must be a list of scene names");
      s.buildList.push_back(n.get<std::string>());
    }
  }
  if (j.contains("fixedStep")) {
    // The type test comes first because get<float> throws on a text.
    if (!j["fixedStep"].is_number() || j["fixedStep"].get<float>() < 0.001f || j["fixedStep"].get<float>() > 0.1f)
      return fail("\"fixedStep\" must be a number of seconds in [0.001, 0.1]");
    s.fixedStep = j["fixedStep"].get<float>();
  }
  // Each error returns before this point, so a failed load leaves the caller's value as it was.
  out = std::move(s);
  return "";
}

const ProjectSettings& ProjectSettings::project() {
  static const ProjectSettings settings = [] {
    ProjectSettings s;
    std::string err = load(contentPath("settings/project.json"), s);
    // After a failure s still holds the defaults, and the game carries on with those.
    if (!err.empty()) log(err);
    return s;
  }();
  return settings;
}

}  // namespace gs
