// Record files: atomic replacement with a backup, and a read that falls back
// to the backup and never deletes what it cannot read.
#include "game/progress/record_file.h"

#include <filesystem>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/paths.h"

namespace gs {

namespace {

// Failures travel through the helpers here as text, where an empty string means success.
// readRecordFile passes the bytes from readRecordFileBytes through offer to the caller's acceptor,
// so a failed read and refused content both end up as one reason string. A refused file goes to
// setAside before the backup gets its turn, and the caller learns which of the two was accepted.
std::span<const std::uint8_t> asBytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// "" when `accept` took the file's bytes, else why they could not be used.
std::string offer(const RecordFileBytes& file, const RecordAcceptor& accept) {
  if (!file.error.empty()) return file.error;
  return accept(asBytes(file.bytes));
}

void setAside(const std::string& path, const std::string& label, const std::string& why) {
  std::string aside = moveAside(path);
  log("SAVE: " + label + " " + path + " cannot be read (" + why + "); " +
      (aside.empty() ? std::string("it could not be moved aside and stays where it is") : "kept it as " + aside));
}

}  // namespace

std::string backupPathOf(const std::string& path) { return path + ".bak"; }

RecordFileBytes readRecordFileBytes(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return {{}, "no such file"};
  if (!std::filesystem::is_regular_file(path, ec)) return {{}, "it is not a file"};
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  // On failure file_size returns the largest uintmax_t, so this check must come before the size
  // test, which would otherwise call the file too long.
  if (ec) return {{}, "it cannot be opened"};
  // Tested before the read so that a huge file is not loaded; exactly 1,048,576 bytes still
  // passes.
  if (size > kMaxRecordFileBytes)
    return {{}, "it is " + std::to_string(size) + " bytes long, too long for a record file"};
  std::optional<std::string> bytes = readFile(path);
  if (!bytes) return {{}, "it cannot be opened"};
  return {std::move(*bytes), {}};
}

bool writeRecordFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::string err = writeFileAtomically(path, text, true);
  if (err.empty()) return true;
  log("SAVE: " + path + " was not saved (" + err + "); the previous file is unchanged");
  return false;
}

RecordFileSource readRecordFile(const std::string& path, const RecordAcceptor& accept) {
  if (fileExists(path)) {
    std::string why = offer(readRecordFileBytes(path), accept);
    if (why.empty()) return RecordFileSource::File;
    setAside(path, "the file", why);
  }
  const std::string backup = backupPathOf(path);
  if (!fileExists(backup)) return RecordFileSource::None;
  const RecordFileBytes bytes = readRecordFileBytes(backup);
  std::string why = offer(bytes, accept);
  if (!why.empty()) {
    setAside(backup, "the backup", why);
    return RecordFileSource::None;
  }
  log("SAVE: restored " + path + " from its backup " + backup);
  // The last argument is false here, unlike in writeRecordFile: a damaged file that could not be
  // moved aside may still be at `path`, and it must not replace the good backup.
  if (std::string err = writeFileAtomically(path, bytes.bytes, false); !err.empty())
    log("SAVE: " + path + " could not be put back from its backup (" + err + ")");
  // Holds even when the write above failed, because `accept` has already taken the backup's bytes.
  return RecordFileSource::Backup;
}

}  // namespace gs
