// The folder gs_screenshots keeps the game's data in (preferences, saves)
// while it plays. By default it lies in the build folder, beside the tool;
// the user may name another. A folder in a shared place such as /tmp could
// have been made, or linked elsewhere, by another user, who would then
// decide where the game writes: a folder is taken only when it is a real
// directory owned by the user that nobody else can write into, reached
// through no symbolic link that another user owns.
//
// Depends on POSIX (lstat, mkdir, open with O_NOFOLLOW).
#pragma once

#include <string>

namespace gs {

// Makes the folder (and any missing parents, each private to the user)
// unless it is there; returns "" when it is safe to write into, else what
// is wrong with it.
std::string prepareDataFolder(const std::string& path);

}  // namespace gs
