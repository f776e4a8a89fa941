// The game's own analytics service. It stays on the machine: every event
// becomes one line of "analytics.jsonl" in the data folder,
//   {"time": "2027-01-03T20:15:04.250Z", "name": "SceneOpened", "values": {"sceneName": "MainMenu"}}
// written by a thread of its own, so the frame loop never waits on the disk.
// The file is kept under maxBytes: when a write takes it over, the oldest
// lines go. Nothing is ever sent anywhere.
//
// The service starts asynchronously (initialize), as a networked one would:
// the start opens the file off the frame loop and may fail (a data folder
// it cannot write in). Until it has started, and while the player has
// switched analytics off in the settings (the preference "analyticsOff" =
// 1), events are dropped.
//
//   auto start = analytics::Service::get().initialize();
//   ... each frame: if (start->done()) { start->succeeded() ... }
//   analytics::Service::get().customEvent("LevelName", {{"LevelIndex", 3}});
//
// Depends on engine/core (paths, prefs, log) and nlohmann-json.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <variant>

namespace gs::analytics {

using Value = std::variant<int, std::string>;
using Parameters = std::map<std::string, Value, std::less<>>;

// The preference that switches analytics off (1) or on (absent or 0).
inline constexpr std::string_view kOffKey = "analyticsOff";
inline constexpr const char* kFileName = "analytics.jsonl";
inline constexpr std::size_t kDefaultMaxBytes = 256 * 1024;

bool enabledInSettings();
void setEnabledInSettings(bool on);

// The outcome of one start, filled by the service's thread and read on the
// main loop.
class StartTicket {
 public:
  bool done() const { return done_.load(std::memory_order_acquire); }
  // Valid once done().
  bool succeeded() const { return ok_; }
  const std::string& error() const { return error_; }

 private:
  friend class Service;
  void finish(bool ok, std::string error);
  std::atomic<bool> done_{false};
  bool ok_ = false;
  std::string error_;
};

class Service {
 public:
  static Service& get();
  ~Service();

  // Starts the service on its thread for the current data folder; a start
  // already under way or done for that folder is shared.
  std::shared_ptr<const StartTicket> initialize();
  bool ready() const;
  // Queues one event; dropped (false) before the start succeeded or while
  // switched off in the settings.
  bool customEvent(std::string_view name, const Parameters& values);
  // Waits until every queued event is in the file.
  void flush();
  // The size the file is kept under [Limit: >= 1024 bytes].
  void setMaxBytes(std::size_t bytes);
  std::string filePath() const;
  // Waits for the queue, then forgets the start, so the next initialize
  // opens the file of the data folder then current (tests, a new folder).
  void reset();

 private:
  Service() = default;
  void post(std::function<void()> task);
  void run();
  void append(const std::string& path, const std::string& line);
  void trimToBound(const std::string& path);

  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::function<void()>> tasks_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;
  // Main-thread state (tasks take copies).
  std::shared_ptr<StartTicket> start_;
  std::string path_;
  // The thread's state.
  std::size_t maxBytes_ = kDefaultMaxBytes;
  std::size_t fileBytes_ = 0;
};

// One event as its line of the file, without the line break.
std::string eventLine(std::string_view time, std::string_view name, const Parameters& values);
// Now, in UTC, as "2027-01-03T20:15:04.250Z".
std::string timestampNow();

}  // namespace gs::analytics
