// Quality levels: the table, the current level and its changes.
#include "engine/render/quality_settings.h"

#include "engine/core/field_codec.h"
#include "engine/core/json_file.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"

namespace gs {

namespace {

// Holds one process-wide table of quality levels, an index into it and a revision counter. The
// first call that reaches state() tries the content file through load(), and an error it returns
// is logged and leaves the built-in table in place. Single steps go through setQualityLevel(),
// while load() hands a checked table to setLevels(). These two setters keep the index inside a
// table that is not empty and bump the revision, so a reader can compare numbers to notice a
// change.
std::vector<QualityLevel> defaultLevels() {
  return {
      {"Fastest", 0.5f, 0.25f, 1, false, false},
      {"Fast", 0.65f, 0.4f, 2, false, false},
      {"Simple", 0.8f, 0.6f, 4, false, true},
      {"Good", 1.0f, 0.8f, 6, true, true},
      {"Beautiful", 1.0f, 1.0f, 8, true, true},
      {"Fantastic", 1.0f, 1.0f, 8, true, true},
  };
}

struct State {
  std::vector<QualityLevel> levels = defaultLevels();
  int current = 3;
  unsigned revision = 1;
  bool loaded = false;
};

State& state() {
  static State s;
  if (!s.loaded) {
    // Set before load(), which comes back into state() through setLevels(); if it were set
    // afterwards, that inner call would start loading again without end.
    s.loaded = true;
    std::string path = contentPath("settings/quality.json");
    if (fileExists(path)) {
      std::string err = QualitySettings::load(path);
      if (!err.empty()) log("RENDER: " + err + "; using the built-in quality levels");
    }
  }
  return s;
}

}  // namespace

namespace QualitySettings {

const std::vector<QualityLevel>& levels() { return state().levels; }
int levelCount() { return static_cast<int>(state().levels.size()); }
std::vector<std::string> names() {
  std::vector<std::string> out;
  for (const auto& l : state().levels) out.push_back(l.name);
  return out;
}
int getQualityLevel() { return state().current; }
// The reference points into the table, so setLevels() or load() invalidates it.
const QualityLevel& current() { return state().levels[state().current]; }

void setQualityLevel(int level, bool) {
  State& s = state();
  int clamped = std::max(0, std::min(level, static_cast<int>(s.levels.size()) - 1));
  // A request that lands on the level in use leaves the revision alone: with six levels, 5 + 1
  // clamps back to 5 and nothing is rebuilt.
  if (clamped == s.current) return;
  s.current = clamped;
  ++s.revision;
}
void increaseLevel(bool expensive) { setQualityLevel(getQualityLevel() + 1, expensive); }
void decreaseLevel(bool expensive) { setQualityLevel(getQualityLevel() - 1, expensive); }
unsigned revision() { return state().revision; }

void setLevels(std::vector<QualityLevel> levels, int current) {
  State& s = state();
  if (levels.empty()) levels = defaultLevels();
  s.levels = std::move(levels);
  s.current = std::max(0, std::min(current, static_cast<int>(s.levels.size()) - 1));
  ++s.revision;
}

std::string load(const std::string& path) {
  Json j;
  std::string err = readJsonFile(path, j);
  if (!err.empty()) return err;
  if (!j.is_object() || !j.contains("levels") || !j["levels"].is_array() || j["levels"].empty())
    return path + ": expected {\"levels\": [...], \"default\": n}";
  // Levels gather in a local list, so a bad entry returns its message while the table in use stays
  // untouched.
  std::vector<QualityLevel> levels;
  for (std::size_t i = 0; i < j["levels"].size(); ++i) {
    const Json& e = j["levels"][i];
    std::string where = path + ": level " + std::to_string(i) + ": ";
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) return where + "needs a \"name\"";
    QualityLevel l;
    l.name = e["name"].get<std::string>();
    try {
      l.resolutionScale = e.value("resolutionScale", 1.0f);
      l.particleBudget = e.value("particleBudget", 1.0f);
      l.pixelLights = e.value("pixelLights", 8);
      l.shadows = e.value("shadows", true);
      l.perPixelFog = e.value("perPixelFog", true);
    } catch (const std::exception&) {
      return where + "a value has the wrong kind";
    }
    if (l.resolutionScale < 0.25f || l.resolutionScale > 1.0f) return where + "\"resolutionScale\" must be within 0.25..1";
    if (l.particleBudget < 0 || l.particleBudget > 1) return where + "\"particleBudget\" must be within 0..1";
    if (l.pixelLights < 0 || l.pixelLights > 8) return where + "\"pixelLights\" must be within 0..8";
    levels.push_back(l);
  }
  // Without a default the last level is chosen, so four levels give 3. The size has to be read
  // before the move below takes the list.
  int def = j.value("default", static_cast<int>(levels.size()) - 1);
  setLevels(std::move(levels), def);
  return "";
}

}  // namespace QualitySettings
}  // namespace gs
