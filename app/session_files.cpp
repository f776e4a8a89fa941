// A recording's copy of the data folder.
#include "app/session_files.h"

#include "game/analytics/analytics_service.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace gs {

// Decides which files of a data folder belong to a session, copies them into a recording and puts
// them back for a replay. dataFolderFiles() leaves out bookkeeping files and the caller's `skip`
// names. For a replay, replayFolderProblem() comes first, while the folder is still untouched, and
// putDataFolderFiles() writes afterwards.
bool isDataFolderBookkeeping(const std::string& name) {
  // The play statistics are stamped with the wall clock: a replay writes the
  // same events at other times.
  return name == "graveshift.lock" || name == analytics::kFileName ||
         (name.size() > 4 && name.compare(name.size() - 4, 4, ".log") == 0);
}

std::vector<RecordedFile> dataFolderFiles(const std::string& dir, const std::vector<std::string>& skip) {
  std::vector<RecordedFile> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file(ec) || isDataFolderBookkeeping(name)) continue;
    // Names are compared without their folder, so `skip` must hold bare file names; an empty one
    // matches nothing.
    if (std::find(skip.begin(), skip.end(), name) != skip.end()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files.push_back({name, std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())});
  }
  // A directory is listed in no fixed order; sorting gives equal folders equal lists.
  std::sort(files.begin(), files.end(), [](const RecordedFile& a, const RecordedFile& b) { return a.name < b.name; });
  return files;
}

std::string replayFolderProblem(const std::string& dir) {
  std::error_code ec;
  // A folder that does not exist yet is fine, since putDataFolderFiles() creates it.
  if (!std::filesystem::exists(dir, ec)) return "";
  if (!std::filesystem::is_directory(dir, ec)) return dir + " is not a folder";
  if (!std::filesystem::is_empty(dir, ec))
    return "a replay plays in a data folder of its own, and " + dir +
           " holds files already (a player's saves are never played over): give an empty or new folder with "
           "--data-dir";
  return ec ? dir + " cannot be read: " + ec.message() : "";
}

std::string putDataFolderFiles(const std::string& dir, const std::vector<RecordedFile>& files) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (const RecordedFile& f : files) {
    // Binary mode keeps the bytes exactly as recorded, with no line-end conversion.
    std::ofstream out(dir + "/" + f.name, std::ios::binary | std::ios::trunc);
    out.write(f.bytes.data(), static_cast<std::streamsize>(f.bytes.size()));
    // Stops at the first failure; files written before it stay in the folder.
    if (!out) return "cannot write " + dir + "/" + f.name;
  }
  return "";
}

}  // namespace gs
