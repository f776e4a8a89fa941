// Files for tests: a fresh data folder of the running test inside the run's
// own folder (which the shared main removes at the end), and whole-file reads
// and writes for planting and inspecting saves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gs::test {

// Makes an empty folder named after the running test (unique per call),
// makes it the game's data folder and returns its path.
std::string freshTestDataDir();

// Names (not paths) of the files in `dir` whose names start with `prefix`, sorted.
std::vector<std::string> fileNamesStartingWith(const std::string& dir, const std::string& prefix);

std::vector<std::uint8_t> readFileBytes(const std::string& path);
void writeFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
void writeFileText(const std::string& path, const std::string& text);

}  // namespace gs::test
