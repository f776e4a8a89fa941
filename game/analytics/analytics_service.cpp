// The local analytics service: a queue of lines, a writer thread, a bounded file.
#include "game/analytics/analytics_service.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/prefs.h"

namespace gs::analytics {

namespace fs = std::filesystem;

// Runs file work in order on one writer thread, fed by a queue. initialize() posts the task that
// opens the file and fills a StartTicket; customEvent() checks that ticket, builds the line on the
// caller's thread and posts an append, which trims the file once it passes the bound. The mutex
// guards the queue and its busy and stopping flags. start_ and path_ stay with the calling thread,
// while fileBytes_ and maxBytes_ change only inside tasks, so neither pair takes the lock.
bool enabledInSettings() { return PlayerPrefs::GetInt(kOffKey) != 1; }

void setEnabledInSettings(bool on) {
  PlayerPrefs::SetInt(kOffKey, on ? 0 : 1);
  PlayerPrefs::Save();
}

void StartTicket::finish(bool ok, std::string error) {
  ok_ = ok;
  error_ = std::move(error);
  // Stored last, with release order: a reader that sees done() true through its acquire load also
  // sees ok_ and error_ complete.
  done_.store(true, std::memory_order_release);
}

std::string timestampNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return text;
}

std::string eventLine(std::string_view time, std::string_view name, const Parameters& values) {
  nlohmann::ordered_json line;
  line["time"] = time;
  line["name"] = name;
  // Set before the loop so that an event without parameters still has "values": {} in its line.
  line["values"] = nlohmann::ordered_json::object();
  for (const auto& [key, value] : values)
    std::visit([&](const auto& v) { line["values"][key] = v; }, value);
  // Texts from the scene may carry anything; the writer escapes what JSON
  // cannot hold rather than stopping the game.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

Service& Service::get() {
  static Service service;
  return service;
}

Service::~Service() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // run() returns only once the queue is empty, so this join waits for events still queued. The
  // thread is not joinable if nothing was ever posted.
  if (thread_.joinable()) thread_.join();
}

void Service::post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    // The thread starts with the first task. It blocks on the mutex in run() until this block
    // releases it, so it finds the task already queued.
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    tasks_.push_back(std::move(task));
  }
  wake_.notify_all();
}

void Service::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
    if (tasks_.empty()) return;  // stopping, with nothing left to write
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    // Marks a task that has left the queue but is not finished; without it flush() could return
    // while the last line is still being written.
    busy_ = true;
    lock.unlock();
    task();
    lock.lock();
    busy_ = false;
    if (tasks_.empty()) idle_.notify_all();
  }
}

std::shared_ptr<const StartTicket> Service::initialize() {
  const std::string path = dataDir() + "/" + kFileName;
  // Shares a start that is pending or has succeeded for the same path. A failed start, or a
  // changed data folder, gets a new ticket and another try.
  if (start_ && path == path_ && !(start_->done() && !start_->succeeded())) return start_;
  path_ = path;
  start_ = std::make_shared<StartTicket>();
  post([this, ticket = start_, path] {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream file(path, std::ios::app | std::ios::binary);
    if (!file) {
      ticket->finish(false, "ANALYTICS: cannot write " + path + "; events are not kept this session");
      return;
    }
    file.close();
    // Lines from earlier sessions count towards the bound too.
    fileBytes_ = static_cast<std::size_t>(fs::file_size(path, ec));
    if (ec) fileBytes_ = 0;
    ticket->finish(true, "");
  });
  return start_;
}

bool Service::ready() const { return start_ && start_->done() && start_->succeeded(); }

bool Service::customEvent(std::string_view name, const Parameters& values) {
  if (!ready() || !enabledInSettings()) return false;
  // The task holds its own path and finished line, so the time is that of the event, not of the
  // write.
  post([this, path = path_, line = eventLine(timestampNow(), name, values)] { append(path, line); });
  return true;
}

void Service::append(const std::string& path, const std::string& line) {
  {
    std::ofstream file(path, std::ios::app | std::ios::binary);
    if (!file) return;  // the folder went away; the game plays on without its events
    file << line << '\n';
    if (!file) return;
  }
  fileBytes_ += line.size() + 1;
  if (fileBytes_ > maxBytes_) trimToBound(path);
}

void Service::trimToBound(const std::string& path) {
  std::vector<std::string> lines;
  {
    std::ifstream in(path, std::ios::binary);
    for (std::string l; std::getline(in, l);) lines.push_back(std::move(l));
  }
  // Keep the newest lines that fill three quarters of the bound, so the
  // file is not rewritten at every event once full.
  const std::size_t target = maxBytes_ / 4 * 3;
  std::size_t kept = 0, first = lines.size();
  while (first > 0 && kept + lines[first - 1].size() + 1 <= target) kept += lines[--first].size() + 1;
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc | std::ios::binary);
    for (std::size_t i = first; i < lines.size(); ++i) out << lines[i] << '\n';
    if (!out) return;
  }
  std::error_code ec;
  // The new file replaces the old one in a single step. If the rename fails, fileBytes_ stays over
  // the bound and the next append trims again.
  fs::rename(temp, path, ec);
  if (!ec) fileBytes_ = kept;
}

// Must not be called from a task: busy_ would stay true and the wait would never end.
void Service::flush() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return tasks_.empty() && !busy_; });
}

void Service::setMaxBytes(std::size_t bytes) {
  // Posted so that maxBytes_ changes on the writer thread, in order with the events around it. A
  // file already over the new bound is trimmed at the next append.
  post([this, bytes] { maxBytes_ = bytes < 1024 ? 1024 : bytes; });
}

std::string Service::filePath() const { return path_; }

void Service::reset() {
  flush();
  start_.reset();
  path_.clear();
}

}  // namespace gs::analytics
