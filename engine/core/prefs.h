// The preference store: integers, floats and texts by key, in the data
// folder as prefs.json. A missing key reads 0, 0.0 or ""; a key holds one
// kind at a time (setting a float on an integer key makes it a float key).
// Floats are finite: infinity or NaN is refused, and the key keeps its value.
// Writes are atomic and keep the previous file as prefs.json.bak. On reading,
// an entry that does not fit its kind is left out alone (with a log line); a
// damaged file is moved aside and its backup read instead, else the game
// starts with an empty store.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace gs {

class PreferenceStore {
 public:
  // Reads the store from `path`; a missing file is an empty store.
  explicit PreferenceStore(std::string path);

  int getInt(std::string_view key, int fallback = 0) const;
  float getFloat(std::string_view key, float fallback = 0.0f) const;
  std::string getString(std::string_view key, std::string_view fallback = "") const;
  void setInt(std::string_view key, int value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);
  bool hasKey(std::string_view key) const;
  void deleteKey(std::string_view key);
  void deleteAll();
  // Writes the store when it changed; returns false (with a log line) on failure.
  bool flush();
  const std::string& path() const { return path_; }

 private:
  using Value = std::variant<int, float, std::string>;
  // Reads the entries of `file` into the store: "" or why the file is damaged.
  std::string readEntries(const std::string& file);
  std::string path_;
  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;
};

// The game's store in the current data folder, opened on first use; flushed
// on scene change and at exit.
namespace PlayerPrefs {
PreferenceStore& store();
// Forgets the open store (after the data folder changes, and in tests).
void reopen();
// Writes the store if it has been opened and changed (scene changes, exit).
void flushIfOpen();
inline int GetInt(std::string_view k, int d = 0) { return store().getInt(k, d); }
inline float GetFloat(std::string_view k, float d = 0.0f) { return store().getFloat(k, d); }
inline std::string GetString(std::string_view k, std::string_view d = "") { return store().getString(k, d); }
inline void SetInt(std::string_view k, int v) { store().setInt(k, v); }
inline void SetFloat(std::string_view k, float v) { store().setFloat(k, v); }
inline void SetString(std::string_view k, std::string_view v) { store().setString(k, v); }
inline bool HasKey(std::string_view k) { return store().hasKey(k); }
inline void DeleteKey(std::string_view k) { store().deleteKey(k); }
inline void DeleteAll() { store().deleteAll(); }
inline void Save() { store().flush(); }
}  // namespace PlayerPrefs

}  // namespace gs
