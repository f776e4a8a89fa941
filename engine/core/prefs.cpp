// The preference store and its JSON file.
#include "engine/core/prefs.h"

#include <cmath>
#include <memory>

#include "engine/core/field_codec.h"
#include "engine/core/json_file.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"

namespace gs {

namespace {

std::string backupOf(const std::string& path) { return path + ".bak"; }

void setAside(const std::string& path, const std::string& why) {
  std::string aside = moveAside(path);
  log("Preferences file " + path + " is damaged (" + why + "); " +
      (aside.empty() ? std::string("it could not be moved aside") : "kept it as " + aside) + ".");
}

// An entry as the file has it, cut short when long.
std::string shortDump(const Json& v) {
  std::string text = printable(v.dump(-1, ' ', false, Json::error_handler_t::replace));
  return text.size() > 80 ? text.substr(0, 77) + "..." : text;
}

}  // namespace

// The file, else its backup, which is then put back in place so that the
// next write keeps it as the backup in turn. A damaged file is moved aside,
// never deleted; when neither can be read the store starts empty.
PreferenceStore::PreferenceStore(std::string path) : path_(std::move(path)) {
  const bool hadFile = fileExists(path_);
  if (hadFile) {
    std::string why = readEntries(path_);
    if (why.empty()) return;
    setAside(path_, why);
  }
  const std::string backup = backupOf(path_);
  if (!fileExists(backup)) {
    if (hadFile) log("Started with empty preferences.");
    return;
  }
  if (std::string why = readEntries(backup); !why.empty()) {
    setAside(backup, why);
    log("Started with empty preferences.");
    return;
  }
  log("Preferences restored from their backup " + backup + ".");
  if (std::string err = writeFileAtomically(path_, readFile(backup).value_or(""), false); !err.empty())
    log("Preferences could not be put back from their backup: " + err);
}

// Each entry is {"int": n}, {"float": x} or {"text": "..."}, n within an
// int and x within a float. An entry that is none of these is left out
// alone, with a log line; a file that is not a JSON object is damaged.
std::string PreferenceStore::readEntries(const std::string& file) {
  values_.clear();
  Json j;
  if (std::string err = readJsonFile(file, j); !err.empty()) return err;
  if (!j.is_object()) return "it holds " + jsonKind(j) + ", not an object of entries";
  for (auto& [key, v] : j.items()) {
    const bool single = v.is_object() && v.size() == 1;
    int i = 0;
    float f = 0;
    if (single && v.contains("int") && v["int"].is_number_integer() && numberAs(v["int"], i).empty())
      values_[key] = i;
    else if (single && v.contains("float") && numberAs(v["float"], f).empty())
      values_[key] = f;
    else if (single && v.contains("text") && v["text"].is_string())
      values_[key] = v["text"].get<std::string>();
    else
      log("Preferences file " + file + ": the entry \"" + printable(key) + "\" is left out; it is " + shortDump(v) +
          ", not {\"int\": n}, {\"float\": x} or {\"text\": \"...\"} with n an int and x a float.");
  }
  return "";
}

// Kinds are not converted: a key holding the float 2.0 gives `fallback` here, just as a missing
// key does.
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

// Assigning replaces the old value whatever its kind, and marks the store dirty even when the
// value is the same.
void PreferenceStore::setInt(std::string_view key, int value) {
  values_[std::string(key)] = value;
  dirty_ = true;
}

void PreferenceStore::setFloat(std::string_view key, float value) {
  // The file holds numbers only; infinity or NaN would come back as nothing.
  if (!std::isfinite(value)) {
    log("Preferences: \"" + printable(key) + "\" keeps its value; " + std::to_string(value) +
        " is not a number the preferences can hold.");
    return;
  }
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
  // Deleting an absent key changes nothing, so it does not cause a write.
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
  std::string err = writeFileAtomically(path_, j.dump(1, ' ', false, Json::error_handler_t::replace), true);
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
// The path is fixed when the store opens; a later change of data folder takes effect only after
// reopen().
PreferenceStore& store() {
  auto& s = slot();
  if (!s) s = std::make_unique<PreferenceStore>(dataDir() + "/prefs.json");
  return *s;
}
// Destroys the store without flushing: unsaved changes are lost, and references obtained from
// store() become invalid.
void reopen() { slot().reset(); }
void flushIfOpen() {
  // Looks at the slot directly, because store() would open the file just to find nothing to save.
  if (auto& s = slot()) s->flush();
}
}  // namespace PlayerPrefs

}  // namespace gs
