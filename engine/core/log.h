// Log lines: plain text, no levels, to standard error and to the log file in
// the data folder. Subsystems prefix their own lines ("AUDIO: ...") where the
// game's texts do not fix the wording.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace gs {

void log(std::string_view line);

// Concatenates its arguments with operator<< into one line.
template <class... Args>
void logs(const Args&... args) {
  std::ostringstream out;
  (out << ... << args);
  log(out.str());
}

// Where lines go besides standard error. Tests and tools can listen in.
// A log file already at `path` (the session before) is first renamed to
// previousLogPath(path), replacing the one before it.
void setLogFile(const std::string& path);
// "graveshift.log" -> "graveshift.previous.log".
std::string previousLogPath(const std::string& path);
void setLogToStderr(bool enabled);
int addLogListener(std::function<void(std::string_view)> listener);
void removeLogListener(int token);

}  // namespace gs
