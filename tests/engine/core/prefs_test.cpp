// [Prefs][Paths] The preference store on disk, a damaged file, and writes
// that survive being interrupted at any step.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"

namespace gs::test {
namespace {

namespace fs = std::filesystem;

class Prefs : public ::testing::Test {
 protected:
  // Each test works in a directory named after itself and emptied first, so files from an earlier
  // run or another test cannot affect the result.
  void SetUp() override {
    dir = dataDir() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = dir + "/prefs.json";
  }
  std::string dir, path;
};

TEST_F(Prefs, ShouldPersistEachKindAndReadMissingKeysAsZero) {
  {
    // This store lives only in the inner block. The one opened after it has to get its values from
    // the file, which shows that flush wrote them.
    PreferenceStore s(path);
    s.setInt("gdpr", 1);
    s.setFloat("SfxV", 0.25f);
    s.setString("name", "Ash");
    s.setInt("door", 3);
    s.deleteKey("door");
    ASSERT_TRUE(s.flush());
  }
  PreferenceStore s(path);
  EXPECT_EQ(s.getInt("gdpr"), 1);
  EXPECT_FLOAT_EQ(s.getFloat("SfxV"), 0.25f);
  EXPECT_EQ(s.getString("name"), "Ash");
  EXPECT_FALSE(s.hasKey("door"));
  EXPECT_EQ(s.getInt("missing"), 0);
  EXPECT_EQ(s.getString("missing"), "");
  EXPECT_EQ(s.getInt("SfxV"), 0) << "a key holds one kind; the other kinds read their default";
  // Setting a key with another kind replaces the old value, so the integer 1 is gone and getInt
  // falls back to 0.
  s.setFloat("gdpr", 2.5f);
  EXPECT_EQ(s.getInt("gdpr"), 0);
  EXPECT_FLOAT_EQ(s.getFloat("gdpr"), 2.5f);
}

TEST_F(Prefs, ShouldKeepADamagedFileAsideAndStartEmpty) {
  // The three cases are text cut off in the middle, valid JSON that is not an object, and an
  // object whose entry is a bare number instead of a kind with its value.
  for (const char* damaged : {"{\"gdpr\": {\"int\": 1", "[1, 2]", "{\"gdpr\": 5}"}) {
    { std::ofstream(path) << damaged; }
    PreferenceStore s(path);
    EXPECT_FALSE(s.hasKey("gdpr")) << damaged;
    EXPECT_FALSE(fs::exists(path)) << "the damaged file is moved, not left in place";
    int kept = 0;
    for (auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().find("prefs.json.damaged-") == 0) {
        std::ifstream in(e.path());
        std::string content((std::istreambuf_iterator<char>(in)), {});
        if (content == damaged) ++kept;
      }
    EXPECT_EQ(kept, 1) << "the damaged content is kept, byte for byte: " << damaged;
    // The directory is emptied so that the next round counts only its own kept file.
    for (auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
  }
}

TEST_F(Prefs, ShouldLeaveTheOldOrTheNewFileWhenAWriteIsInterrupted) {
  const std::string file = dir + "/data.bin";
  ASSERT_EQ(writeFileAtomically(file, "old", true), "");
  // The failure is set anew for each step. Whichever step fails, the old content must still be
  // readable and no temporary file may remain.
  for (int step = 1; step <= 5; ++step) {
    failWriteStepForTesting(step);
    std::string err = writeFileAtomically(file, "new", true);
    EXPECT_NE(err, "") << "step " << step << " failed, so the write reports failure";
    EXPECT_EQ(readFile(file).value_or("?"), "old") << "step " << step;
    EXPECT_FALSE(fs::exists(file + ".tmp")) << "step " << step;
  }
  // Zero turns the forced failure off, so this write goes through and the replaced content moves
  // to the .bak file.
  failWriteStepForTesting(0);
  ASSERT_EQ(writeFileAtomically(file, "new", true), "");
  EXPECT_EQ(readFile(file).value_or("?"), "new");
  EXPECT_EQ(readFile(file + ".bak").value_or("?"), "old");
}

}  // namespace
}  // namespace gs::test

namespace gs::test {
namespace {

TEST(PlayerPrefsStore, ShouldBeWrittenWhenTheSceneChanges) {
  PlayerPrefs::reopen();
  World world{ProjectSettings::project()};
  PlayerPrefs::SetInt("door", 2);
  ASSERT_EQ(world.loadSceneNow("First"), "");
  // A second store reads the file itself. Asking PlayerPrefs would only show the value it holds in
  // memory, and nothing here has called Save yet.
  PreferenceStore onDisk(dataDir() + "/prefs.json");
  EXPECT_EQ(onDisk.getInt("door"), 2);
  // The emptied store is saved as well, so that "door" does not stay on disk for other tests.
  PlayerPrefs::DeleteAll();
  PlayerPrefs::Save();
}

}  // namespace
}  // namespace gs::test
