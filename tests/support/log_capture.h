// Collects the log lines written while it lives, so a test can check what
// the game told the player or the developer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace gs::test {

class LogCapture {
 public:
  LogCapture() : token_(addLogListener([this](std::string_view line) { lines_.emplace_back(line); })) {}
  ~LogCapture() { removeLogListener(token_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  // Whether any line contains `part`.
  bool contains(std::string_view part) const {
    for (const std::string& line : lines_)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  // How many lines contain `part`.
  int count(std::string_view part) const {
    int n = 0;
    for (const std::string& line : lines_) n += line.find(part) != std::string::npos;
    return n;
  }
  // Whether any line is exactly `line`.
  bool hasLine(std::string_view line) const {
    for (const std::string& l : lines_)
      if (l == line) return true;
    return false;
  }
  void clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
  int token_;
};

}  // namespace gs::test
