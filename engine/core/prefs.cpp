// The preference store and its JSON file.
#include "engine/core/prefs.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/json_file.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"

namespace gs {

using Json = nlohmann::json;

PreferenceStore::PreferenceStore(std::string path) : path_(std::move(path)) {
  if (!fileExists(path_)) return;
  Json j;
  bool ok = false;
  if (readJsonFile(path_, j).empty()) {
    if (j.is_object()) {
      ok = true;
      for (auto& [key, v] : j.items()) {
        // Each entry is {"int": n}, {"float": x} or {"text": "..."}.
        if (v.is_object() && v.size() == 1 && v.contains("int") && v["int"].is_number_integer())
          values_[key] = v["int"].get<int>();
        else if (v.is_object() && v.size() == 1 && v.contains("float") && v["float"].is_number())
          values_[key] = v["float"].get<float>();
        else if (v.is_object() && v.size() == 1 && v.contains("text") && v["text"].is_string())
          values_[key] = v["text"].get<std::string>();
        else
          ok = false;
      }
    }
  }
  if (!ok) {
    values_.clear();
    std::string aside = moveAside(path_);
    log("Preferences file " + path_ + " is damaged; kept it as " +
        (aside.empty() ? std::string("(could not move it)") : aside) + " and started with empty preferences.");
  }
}

int PreferenceStore::getInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end() || !std::holds_alternative<int>(it->second)) return fallback;
  return std::get<int>(it->second);
}

float PreferenceStore::getFloat(std::string_view key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end() || !std::holds_alternative<float>(it->second)) return fallback;
  return std::get<float>(it->second);
}

std::string PreferenceStore::getString(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) return std::string(fallback);
  return std::get<std::string>(it->second);
}

void PreferenceStore::setInt(std::string_view key, int value) {
  values_[std::string(key)] = value;
  dirty_ = true;
}

void PreferenceStore::setFloat(std::string_view key, float value) {
  values_[std::string(key)] = value;
  dirty_ = true;
}

void PreferenceStore::setString(std::string_view key, std::string_view value) {
  values_[std::string(key)] = std::string(value);
  dirty_ = true;
}

bool PreferenceStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferenceStore::deleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void PreferenceStore::deleteAll() {
  values_.clear();
  dirty_ = true;
}

bool PreferenceStore::flush() {
  if (!dirty_) return true;
  Json j = Json::object();
  for (const auto& [key, v] : values_) {
    if (std::holds_alternative<int>(v)) j[key] = {{"int", std::get<int>(v)}};
    else if (std::holds_alternative<float>(v)) j[key] = {{"float", std::get<float>(v)}};
    else j[key] = {{"text", std::get<std::string>(v)}};
  }
  std::string err = writeFileAtomically(path_, j.dump(1, ' ', false, Json::error_handler_t::replace));
  if (!err.empty()) {
    log("Preferences could not be saved: " + err);
    return false;
  }
  dirty_ = false;
  return true;
}

namespace PlayerPrefs {
namespace {
std::unique_ptr<PreferenceStore>& slot() {
  static std::unique_ptr<PreferenceStore> s;
  return s;
}
}  // namespace
PreferenceStore& store() {
  auto& s = slot();
  if (!s) s = std::make_unique<PreferenceStore>(dataDir() + "/prefs.json");
  return *s;
}
void reopen() { slot().reset(); }
void flushIfOpen() {
  if (auto& s = slot()) s->flush();
}
}  // namespace PlayerPrefs

}  // namespace gs
