// Safe storage of one record file (the progress file, the reward timers).
//
// A write never truncates a file in place: the new bytes go to a file
// beside it, are flushed to disk and renamed over the old one, and the
// previous file is kept as path + ".bak", written the same way first. A read
// that finds the file damaged moves it aside (never deletes it, with a log
// line), then tries the backup; a good backup is put back in place at once so
// that the next write keeps it as the backup in turn. Only when neither can
// be read does the caller start afresh.
//
// A file that is there but cannot be opened (no permission, not a file) is
// not damaged, only out of reach: it is left exactly as it is, never written
// over, and the game stops with status 1 saying so, rather than play on
// without the player's progress.
// Depends on engine/core (paths, log, application).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace gs {

std::string backupPathOf(const std::string& path);

// A record file longer than this is not read at all (ours are about a kilobyte).
inline constexpr std::uintmax_t kMaxRecordFileBytes = 1 << 20;  // [Limit: bytes]

// The bytes of a record file, or why there are none.
struct RecordFileBytes {
  enum class State {
    Read,        // `bytes` holds the file
    Missing,     // there is no file
    OutOfReach,  // it is there but cannot be opened or read
    Damaged,     // too large to be one of ours
  };
  State state = State::Missing;
  std::string bytes;
  std::string error;  // why, unless Read
};
RecordFileBytes readRecordFileBytes(const std::string& path);

// Puts `bytes` in place of the file at `path`, keeping the file that was
// there as its backup. False (with a log line naming the file and the cause)
// when the old file had to stay as it was.
bool writeRecordFile(const std::string& path, std::span<const std::uint8_t> bytes);

enum class RecordFileSource {
  None,        // neither the file nor its backup could be read (or neither exists)
  File,        // the file itself was read
  Backup,      // the file was missing or damaged; its backup was read and restored
  OutOfReach,  // the file or its backup cannot be opened: left alone, and the game stops
};

// Offers the bytes of the file, then of its backup, to `accept`, which takes
// them and returns "" or says why it cannot.
using RecordAcceptor = std::function<std::string(std::span<const std::uint8_t> bytes)>;
RecordFileSource readRecordFile(const std::string& path, const RecordAcceptor& accept);

}  // namespace gs
