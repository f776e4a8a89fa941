// Log sinks: standard error, a file, and listeners.
#include "engine/core/log.h"

#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

namespace gs {

namespace {
// Owns the open file and closes it when the program ends normally.
struct LogState {
  std::FILE* file = nullptr;
  bool toStderr = true;
  std::vector<std::pair<int, std::function<void(std::string_view)>>> listeners;
  int nextToken = 1;
  ~LogState() {
    if (file) std::fclose(file);
  }
};
// Built on first use, so code that logs during static initialisation finds it ready.
LogState& state() {
  static LogState s;
  return s;
}
}  // namespace

// The line comes without its newline. It need not end in a null, hence the writes by length.
void log(std::string_view line) {
  LogState& s = state();
  if (s.toStderr) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (s.file) {
    std::fwrite(line.data(), 1, line.size(), s.file);
    std::fputc('\n', s.file);
    // Flushed after each line, so that a crash does not lose the last ones.
    std::fflush(s.file);
  }
  for (auto& [token, fn] : s.listeners) fn(line);
}

// "logs/game.log" gives "logs/game.previous.log".
std::string previousLogPath(const std::string& path) {
  const std::filesystem::path p(path);
  const std::string extension = p.extension().string();
  std::filesystem::path previous = p;
  previous.replace_extension();
  return previous.string() + ".previous" + extension;
}

// The old file is closed before the rename, since `path` may name that same file. An empty path
// just ends file logging.
void setLogFile(const std::string& path) {
  LogState& s = state();
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  if (path.empty()) return;
  // The last session's log tells how it ended (a crash, perhaps): it stays
  // beside the new one until the next start.
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) std::filesystem::rename(path, previousLogPath(path), ec);
  // If this fails, `file` is null and log() skips it.
  s.file = std::fopen(path.c_str(), "w");
}

void setLogToStderr(bool enabled) { state().toStderr = enabled; }

int addLogListener(std::function<void(std::string_view)> listener) {
  LogState& s = state();
  int token = s.nextToken++;
  s.listeners.emplace_back(token, std::move(listener));
  return token;
}

// Tokens are not reused, so removing one twice does nothing.
void removeLogListener(int token) {
  auto& l = state().listeners;
  std::erase_if(l, [token](const auto& p) { return p.first == token; });
}

}  // namespace gs
