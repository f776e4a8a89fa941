// Content and data folders, atomic writes.
#include "engine/core/paths.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace gs {

namespace fs = std::filesystem;

namespace {
std::string& dataDirStore() {
  static std::string dir;
  return dir;
}
int g_failStep = 0;
// The open lock file of the claimed data folder; -1 until one is claimed.
int g_dataDirLock = -1;

// Counts down the test seam; true when this step must fail.
bool stepFails() {
  if (g_failStep <= 0) return false;
  return --g_failStep == 0;
}
}  // namespace

const std::string& contentDir() {
  // The lambda runs once, on the first call, so changing the environment variable afterwards has
  // no effect. An empty variable counts as unset.
  static const std::string dir = [] {
    if (const char* env = std::getenv("GS_CONTENT_DIR"); env && *env) return std::string(env);
#ifdef GS_CONTENT_DIR
    return std::string(GS_CONTENT_DIR);
#else
    return std::string("content");
#endif
  }();
  return dir;
}

std::string contentPath(std::string_view relative) { return contentDir() + "/" + std::string(relative); }

std::string defaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/graveshift";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/graveshift";
  // With neither variable set, the folder is relative to the working directory.
  return "graveshift-data";
}

// An empty stored string means no folder has been chosen yet. The reference is to the one shared
// string, so a later setDataDir shows through references handed out earlier.
const std::string& dataDir() {
  std::string& dir = dataDirStore();
  if (dir.empty()) setDataDir(defaultDataDir());
  return dir;
}

// Trailing slashes go because callers append "/name": "/data//" becomes "/data", while a lone "/"
// stays.
void setDataDir(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  std::error_code ec;
  fs::create_directories(dir, ec);
  dataDirStore() = std::move(dir);
}

namespace {

std::string errnoText(int error) { return std::strerror(error); }

// Why `dir` cannot be made: the nearest part of the path that is there but
// is not a folder, or the system's reason.
std::string whyNoFolder(const fs::path& dir, const std::error_code& ec) {
  std::error_code probe;
  for (fs::path at = dir; !at.empty() && at != at.root_path(); at = at.parent_path()) {
    if (fs::exists(fs::symlink_status(at, probe))) {
      if (!fs::is_directory(at, probe)) return at.string() + " is a file, not a folder";
      break;
    }
  }
  return ec.message();
}

// A file made, written and removed again: what every save will need.
std::string probeWrite(const std::string& dir) {
  const std::string probe = dir + "/graveshift.probe.tmp";
  int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return errnoText(errno);
  const bool written = ::write(fd, "0", 1) == 1;
  const int error = errno;
  ::close(fd);
  ::unlink(probe.c_str());
  return written ? "" : errnoText(error ? error : EIO);
}

// Writes never leave the only copy of anything in a temporary file (the
// rename comes last), so those left over by an interrupted write are
// rubbish. Only the folder's owner removes them.
void removeTemporaries(const std::string& dir) {
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (it->path().extension() == ".tmp" && it->is_regular_file(typeError)) fs::remove(it->path(), typeError);
  }
}

}  // namespace

std::string claimDataDir(const std::string& dir) {
  const std::string folder = "the data folder " + dir;
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir, ec)) return folder + " cannot be made: " + whyNoFolder(dir, ec);

  if (g_dataDirLock >= 0) {
    ::close(g_dataDirLock);
    g_dataDirLock = -1;
  }
  const std::string lock = dir + "/graveshift.lock";
  // A lock needs no write access to its file; the probe below tests writing.
  const int fd = ::open(lock.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return folder + " cannot be written: " + errnoText(errno);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return folder + " is in use by another copy of the game; close that one first";
    return folder + " cannot be locked: " + errnoText(error);
  }
  g_dataDirLock = fd;

  if (std::string why = probeWrite(dir); !why.empty()) return folder + " cannot be written: " + why;
  removeTemporaries(dir);
  return "";
}

bool fileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// An empty file gives an empty string; nullopt is kept for a file that cannot be opened or read.
std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return s.str();
}

void failWriteStepForTesting(int step) { g_failStep = step; }

std::string writeFileAtomically(const std::string& path, std::string_view bytes, bool keepBackup) {
  const std::string tmp = path + ".tmp";
  // Step 1: create the temporary file.
  int fd = stepFails() ? -1 : ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return "cannot create " + tmp + ": " + std::strerror(errno ? errno : EIO);
  // Step 2: write all of it.
  std::size_t done = 0;
  bool ok = !stepFails();
  // write may take only part of the bytes, so each pass resumes at `done`. An interrupted call is
  // retried, and a return of 0 counts as failure, so the loop cannot spin without progress.
  while (ok && done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += static_cast<std::size_t>(n);
  }
  // Step 3: flush it to the disk.
  if (ok && (stepFails() || ::fsync(fd) != 0)) ok = false;
  ::close(fd);
  if (!ok) {
    ::unlink(tmp.c_str());
    return "cannot write " + tmp;
  }
  // Step 4: keep the previous good file.
  if (keepBackup && fileExists(path)) {
    // This step counts for the test seam only when a backup is made: the rename below is then the
    // fifth step, otherwise the fourth.
    std::error_code ec;
    if (stepFails()) ec = std::make_error_code(std::errc::io_error);
    else fs::copy_file(path, path + ".bak", fs::copy_options::overwrite_existing, ec);
    if (ec) {
      ::unlink(tmp.c_str());
      return "cannot keep a backup of " + path + ": " + ec.message();
    }
  }
  // Step 5: put the new file in place in one move.
  if (stepFails() || ::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return "cannot replace " + path;
  }
  // Make the rename itself durable.
  std::string dir = fs::path(path).parent_path().string();
  // The new file is already in place here, so a failure to open or sync the directory is not
  // reported. A bare file name has an empty parent, hence ".".
  int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return "";
}

std::string moveAside(const std::string& path) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::string target = path + ".damaged-" + stamp;
  // rename would silently replace an existing target, so a second file moved within the same
  // second gets "-1", the next "-2".
  for (int i = 1; fileExists(target); ++i) target = path + ".damaged-" + stamp + "-" + std::to_string(i);
  std::error_code ec;
  fs::rename(path, target, ec);
  return ec ? "" : target;
}

}  // namespace gs
