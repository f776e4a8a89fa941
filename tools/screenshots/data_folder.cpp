// The screenshot tool's data folder, made and checked without following
// links another user planted.
#include "tools/screenshots/data_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace gs {

namespace {

std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

// Each step of the way: a missing one is made private to the user; a link
// counts only when the user (or the system) owns it, since whoever owns a
// link chooses where it leads.
std::string walkTo(const std::string& path) {
  std::size_t from = path.front() == '/' ? 1 : 0;
  while (from <= path.size()) {
    std::size_t end = path.find('/', from);
    if (end == std::string::npos) end = path.size();
    std::string sofar = path.substr(0, end);
    from = end + 1;
    if (sofar.empty() || sofar.back() == '/') continue;
    struct stat st {};
    if (lstat(sofar.c_str(), &st) != 0) {
      if (errno != ENOENT) return systemError(sofar);
      // Someone may make it first: whatever is there then is looked at too.
      if (mkdir(sofar.c_str(), 0700) != 0 && errno != EEXIST) return systemError("cannot make " + sofar);
      if (lstat(sofar.c_str(), &st) != 0) return systemError(sofar);
    }
    if (S_ISLNK(st.st_mode) && st.st_uid != geteuid() && st.st_uid != 0)
      return sofar + " is a symbolic link of another user's";
  }
  return "";
}

}  // namespace

std::string prepareDataFolder(const std::string& path) {
  if (path.empty()) return "no data folder named";
  if (std::string err = walkTo(path); !err.empty()) return err;
  // The folder itself is opened without following a link, and checked on
  // what was opened, so it cannot be swapped between the look and the use.
  int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ELOOP || errno == ENOTDIR)
      return path + " is not a folder but a symbolic link or a file; name the folder itself";
    return systemError(path);
  }
  struct stat st {};
  int statError = fstat(fd, &st) != 0 ? errno : 0;
  close(fd);
  if (statError != 0) {
    errno = statError;
    return systemError(path);
  }
  if (st.st_uid != geteuid()) return path + " belongs to another user";
  if (st.st_mode & (S_IWGRP | S_IWOTH)) return path + " can be written by other users";
  return "";
}

}  // namespace gs
