// The data folder as a recording keeps it: the files a session starts from
// (saves, preferences, reward timers; not its logs or lock), and putting
// them into a folder of their own for the replay, never over a player's.
#pragma once

#include <string>
#include <vector>

#include "engine/input/input_recording.h"

namespace gs {

// Whether a file of the data folder is the session's bookkeeping (the logs,
// the lock, the play statistics) rather than its state.
bool isDataFolderBookkeeping(const std::string& name);
// The files directly in `dir`, by name, apart from bookkeeping and `skip`.
std::vector<RecordedFile> dataFolderFiles(const std::string& dir, const std::vector<std::string>& skip);
// "" when `dir` is missing or empty, else why a replay may not use it.
std::string replayFolderProblem(const std::string& dir);
// Writes the files into `dir` (made when missing); "" or what failed.
std::string putDataFolderFiles(const std::string& dir, const std::vector<RecordedFile>& files);

}  // namespace gs
