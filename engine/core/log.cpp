// Log sinks: standard error, a file, and listeners.
#include "engine/core/log.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace gs {

namespace {
// Writes each line to standard error, then the log file, then the listeners, skipping sinks that
// are off. One shared LogState, built on first use, holds the settings and closes the file when
// destroyed.
struct LogState {
  std::FILE* file = nullptr;
  bool toStderr = true;
  std::vector<std::pair<int, std::function<void(std::string_view)>>> listeners;
  int nextToken = 1;
  ~LogState() {
    if (file) std::fclose(file);
  }
};
LogState& state() {
  static LogState s;
  return s;
}
}  // namespace

void log(std::string_view line) {
  LogState& s = state();
  if (s.toStderr) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (s.file) {
    std::fwrite(line.data(), 1, line.size(), s.file);
    std::fputc('\n', s.file);
    // Flushing per line keeps earlier lines on disk if the process dies.
    std::fflush(s.file);
  }
  for (auto& [token, fn] : s.listeners) fn(line);
}

void setLogFile(const std::string& path) {
  LogState& s = state();
  if (s.file) std::fclose(s.file);
  // Opening truncates an existing file. An empty path or failed open leaves null, which turns file
  // output off.
  s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "w");
}

void setLogToStderr(bool enabled) { state().toStderr = enabled; }

int addLogListener(std::function<void(std::string_view)> listener) {
  LogState& s = state();
  int token = s.nextToken++;
  s.listeners.emplace_back(token, std::move(listener));
  return token;
}

void removeLogListener(int token) {
  auto& l = state().listeners;
  std::erase_if(l, [token](const auto& p) { return p.first == token; });
}

}  // namespace gs
