// Where the game's files live: the read-only content folder and the
// player's data folder (saves, preferences, log), plus safe file writes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

// The content folder: $GS_CONTENT_DIR when set, else the one the build names.
const std::string& contentDir();
std::string contentPath(std::string_view relative);

// The data folder: set from the command line, else $XDG_DATA_HOME/graveshift,
// else ~/.local/share/graveshift. Created on first use.
const std::string& dataDir();
void setDataDir(std::string dir);
std::string defaultDataDir();
// The persistent data path the game appends "/GameData.dat" and the like to.
inline const std::string& persistentDataPath() { return dataDir(); }

// Takes the data folder `dir` for this run, before anything is read from or
// written to it: creates it, proves that a file can be written in it, takes
// its lock (the file "graveshift.lock", held until the process ends, so that
// a second copy of the game on the same folder cannot overwrite this one's
// saves) and removes the temporary files an interrupted write left. Returns
// "" or one line naming the folder and why the game cannot use it.
std::string claimDataDir(const std::string& dir);

bool fileExists(const std::string& path);
std::optional<std::string> readFile(const std::string& path);

// Replaces `path` with `bytes` so that a crash at any moment leaves either the
// old or the new content: write a temporary file beside it, flush it to disk,
// then rename it over the old one. With keepBackup, the previous file is kept
// as path + ".bak" first. Returns "" or what failed.
std::string writeFileAtomically(const std::string& path, std::string_view bytes, bool keepBackup = false);

// Moves an unreadable file aside (never deletes it) under a new name such as
// "GameData.dat.damaged-20261223-101500"; returns the new path, or "" on failure.
std::string moveAside(const std::string& path);

// Test seam: fails the n-th following step of writeFileAtomically (1 = the
// first), to prove that an interrupted write never loses the old file.
void failWriteStepForTesting(int step);

}  // namespace gs
