// Record files: atomic replacement with an atomically written backup, and a
// read that falls back to the backup and never deletes or overwrites what it
// cannot read.
#include "game/progress/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"

namespace gs {

namespace {

using State = RecordFileBytes::State;

// The span borrows the string's storage, so the string must outlive it and stay unchanged while
// the span is in use.
std::span<const std::uint8_t> asBytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The outcome of the move only changes the log line; nothing is returned, so the caller goes on to
// the backup or to None either way.
void setAside(const std::string& path, const std::string& label, const std::string& why) {
  std::string aside = moveAside(path);
  log("SAVE: " + label + " " + path + " cannot be read (" + why + "); " +
      (aside.empty() ? std::string("it could not be moved aside and stays where it is") : "kept it as " + aside));
}

// Handing back OutOfReach lets readRecordFile end with a single return, before the file in
// question is offered, moved or written.
RecordFileSource outOfReach(const std::string& path, const std::string& label, const std::string& why) {
  log("SAVE: " + label + " " + path + " " + why + "; it is not damaged and is left as it is. The game stops: " +
      "let it read and write the file (or move the file away), then start it again");
  Application::quitWithStatus(1);
  return RecordFileSource::OutOfReach;
}

// "" when `accept` took the file's bytes, else why they could not be used.
std::string offer(const RecordFileBytes& file, const RecordAcceptor& accept) {
  // A file marked Damaged by its size has no bytes to offer, so its own error serves as the reason
  // and `accept` is not called.
  if (file.state != State::Read) return file.error;
  return accept(asBytes(file.bytes));
}

}  // namespace

std::string backupPathOf(const std::string& path) { return path + ".bak"; }

// ENOENT alone counts as Missing, from stat or from open. The difference matters to both callers:
// Missing lets a write go ahead and a read try the backup, while OutOfReach stops either.
RecordFileBytes readRecordFileBytes(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return {State::Missing, {}, "no such file"};
    return {State::OutOfReach, {}, std::string("cannot be opened (") + std::strerror(errno) + ")"};
  }
  // Tested before open, because opening a FIFO for reading would block until something writes to
  // it. stat follows symbolic links, so a link to a regular file passes.
  if (!S_ISREG(info.st_mode)) return {State::OutOfReach, {}, "is not a file"};
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // The file can vanish between stat and open, which is still Missing.
    if (errno == ENOENT) return {State::Missing, {}, "no such file"};
    return {State::OutOfReach, {}, std::string("cannot be opened (") + std::strerror(errno) + ")"};
  }
  RecordFileBytes file{State::Read, {}, {}};
  // The limit is 1 << 20, or 1048576 bytes: a file of exactly that size is read, one byte more
  // makes it Damaged.
  if (static_cast<std::uintmax_t>(info.st_size) > kMaxRecordFileBytes) {
    file = {State::Damaged, {}, "it is " + std::to_string(info.st_size) + " bytes long, too long for a record file"};
  } else {
    char buffer[4096];
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      // A signal that interrupts the read is not a failure of the file, so the read is tried
      // again.
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        // Assigning the whole struct also drops the bytes gathered so far, so a partial file is
        // not passed on.
        file = {State::OutOfReach, {}, std::string("cannot be read (") + std::strerror(errno) + ")"};
        break;
      }
      // Zero is the end of the file. An empty file therefore ends as Read with no bytes, and
      // `accept` decides about it.
      if (got == 0) break;
      file.bytes.append(buffer, static_cast<std::size_t>(got));
      // The size from stat may be out of date by now. Checking after each append keeps the string
      // within one buffer, 4096 bytes, of the limit.
      if (file.bytes.size() > kMaxRecordFileBytes) {
        file = {State::Damaged, {}, "it grew past " + std::to_string(kMaxRecordFileBytes) + " bytes while read"};
        break;
      }
    }
  }
  ::close(fd);
  return file;
}

bool writeRecordFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  // The file in place becomes the backup, put there the way the file itself
  // is: a crash at any moment leaves a whole backup, old or new. A file that
  // cannot be opened is not replaced at all.
  const RecordFileBytes previous = readRecordFileBytes(path);
  if (previous.state == State::OutOfReach) {
    log("SAVE: " + path + " was not saved: the file there " + previous.error + " and is left as it is");
    return false;
  }
  // A missing file has nothing to keep, so an older backup stays as it is.
  if (previous.state == State::Read) {
    if (std::string err = writeFileAtomically(backupPathOf(path), previous.bytes); !err.empty()) {
      log("SAVE: " + path + " was not saved (" + err + "); the previous file is unchanged");
      return false;
    }
  }
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // The backup already equals the file in place here, so a failure costs the older backup but not
  // the current progress.
  if (std::string err = writeFileAtomically(path, text); !err.empty()) {
    log("SAVE: " + path + " was not saved (" + err + "); the previous file is unchanged");
    return false;
  }
  return true;
}

// `accept` can run twice in one call, first on the file and then on the backup, so an acceptor
// that refuses the first bytes must still be able to take the second.
RecordFileSource readRecordFile(const std::string& path, const RecordAcceptor& accept) {
  const RecordFileBytes file = readRecordFileBytes(path);
  // Falling back to the backup here would play on from older progress while the newer file still
  // exists.
  if (file.state == State::OutOfReach) return outOfReach(path, "the file", file.error);
  if (file.state != State::Missing) {
    std::string why = offer(file, accept);
    if (why.empty()) return RecordFileSource::File;
    // Has to come before the restore below, which writes to this same path.
    setAside(path, "the file", why);
  }
  const std::string backup = backupPathOf(path);
  const RecordFileBytes saved = readRecordFileBytes(backup);
  if (saved.state == State::OutOfReach) return outOfReach(backup, "the backup", saved.error);
  if (saved.state == State::Missing) return RecordFileSource::None;
  if (std::string why = offer(saved, accept); !why.empty()) {
    setAside(backup, "the backup", why);
    return RecordFileSource::None;
  }
  log("SAVE: restored " + path + " from its backup " + backup);
  // `accept` has already taken these bytes, so a failed restore is only logged and the result is
  // still Backup.
  if (std::string err = writeFileAtomically(path, saved.bytes); !err.empty())
    log("SAVE: " + path + " could not be put back from its backup (" + err + ")");
  return RecordFileSource::Backup;
}

}  // namespace gs
