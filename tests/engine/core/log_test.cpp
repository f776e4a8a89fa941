// [Log] The log file of each session, and the one before it kept beside it.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/paths.h"

namespace gs::test {
namespace {

// Files left by an earlier run are removed first, since they would be taken for a previous
// session.
TEST(LogFile, ShouldKeepThePreviousSessionsLogBesideTheNewOne) {
  const std::string dir = dataDir() + "/LogFile";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/graveshift.log";
  const std::string previous = dir + "/graveshift.previous.log";
  EXPECT_EQ(previousLogPath(path), previous);
  EXPECT_EQ(previousLogPath(dir + "/session"), dir + "/session.previous");

  setLogToStderr(false);
  for (const char* session : {"first session", "second session", "third session"}) {
    // Opening the log moves an existing file aside: the second round keeps "first session", and
    // the third replaces that with "second session".
    setLogFile(path);
    log(session);
  }
  setLogFile("");
  // The setting outlives this test, so it is switched back on.
  setLogToStderr(true);
  EXPECT_EQ(readFile(path).value_or("?"), "third session\n");
  EXPECT_EQ(readFile(previous).value_or("?"), "second session\n") << "one session back, no more";
}

}  // namespace
}  // namespace gs::test
