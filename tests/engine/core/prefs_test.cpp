// [Prefs][Paths] The preference store on disk, a damaged file, and writes
// that survive being interrupted at any step.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"

namespace gs::test {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty directory named after it. Names of parameterised tests contain a slash,
// as in "Name/0", so the directory can be nested and its parents have to be created too.
class Prefs : public ::testing::Test {
 protected:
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
    // This store lives in a block of its own, so the one opened after it can know the values only
    // from the file.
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
  // Writing another kind replaces the entry: the int 1 is gone and getInt falls back to 0.
  s.setFloat("gdpr", 2.5f);
  EXPECT_EQ(s.getInt("gdpr"), 0);
  EXPECT_FLOAT_EQ(s.getFloat("gdpr"), 2.5f);
}

// The files beside prefs.json whose names start with `prefix`, by content.
std::vector<std::string> keptAside(const std::string& dir, const std::string& prefix) {
  std::vector<std::string> out;
  // Matching from the start of the name keeps the two kinds apart: "prefs.json.damaged-" does not
  // match a file named "prefs.json.bak.damaged-...".
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(readFile(e.path().string()).value_or("?"));
  return out;
}

// One state of the two files on disk and what opening a store on them must give. The number of log
// lines has to equal the size of `logged`, so a case with an empty list also demands silence.
struct DamagedPrefs {
  const char* what;
  const char* file;    // prefs.json, or null for none
  const char* backup;  // prefs.json.bak, or null for none
  std::map<std::string, std::string> expected;  // key: value read as text ("int 2", "float 0.5", "text x")
  std::vector<std::string> logged;              // parts of the log lines, in order
  bool fileSetAside = false, backupSetAside = false;
};

// Prefs already derives from ::testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class DamagedPrefsFile : public Prefs, public ::testing::WithParamInterface<DamagedPrefs> {};

// Finds the kind of an entry by reading it with an unlikely default: a key holds one kind, so the
// wrong getter returns the default. Cases therefore cannot use the int -7 or the text "?". What is
// left is printed as a float, where 1 gives "float 1".
std::string valueText(const PreferenceStore& s, const std::string& key) {
  if (!s.hasKey(key)) return "missing";
  if (s.getInt(key, -7) != -7) return "int " + std::to_string(s.getInt(key));
  if (s.getString(key, "?") != "?") return "text " + s.getString(key);
  std::ostringstream f;
  f << "float " << s.getFloat(key);
  return f.str();
}

TEST_P(DamagedPrefsFile, ShouldLoseOnlyWhatIsDamagedAndSayWhat) {
  const DamagedPrefs& c = GetParam();
  // The temporary stream is closed at the end of the statement, so the content is on disk before
  // the store opens it.
  if (c.file) std::ofstream(path) << c.file;
  if (c.backup) std::ofstream(path + ".bak") << c.backup;
  std::vector<std::string> lines;
  // Loading happens in the constructor of the store, so the listener has to be in place before it
  // and is removed right after.
  int token = addLogListener([&](std::string_view l) { lines.emplace_back(l); });
  PreferenceStore s(path);
  removeLogListener(token);

  for (const auto& [key, value] : c.expected) EXPECT_EQ(valueText(s, key), value) << key;
  // Stops the test on a mismatch, because the loop below uses the same index for both lists.
  ASSERT_EQ(lines.size(), c.logged.size()) << ::testing::PrintToString(lines);
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_NE(lines[i].find(c.logged[i]), std::string::npos) << lines[i];
  EXPECT_EQ(keptAside(dir, "prefs.json.damaged-"),
            c.fileSetAside ? std::vector<std::string>{c.file} : std::vector<std::string>{})
      << "a damaged file is kept aside byte for byte, a good one stays";
  EXPECT_EQ(keptAside(dir, "prefs.json.bak.damaged-"),
            c.backupSetAside ? std::vector<std::string>{c.backup} : std::vector<std::string>{});
  // Holds when the main file was absent or set aside and the backup was good. Opening the store is
  // then enough to bring prefs.json back, without a flush.
  if ((!c.file || c.fileSetAside) && c.backup && !c.backupSetAside) {
    EXPECT_EQ(readFile(path).value_or("?"), c.backup) << "the backup is put back in place";
  }
  // The damaged file has been moved, not copied, and starting empty does not write a new one.
  if (c.fileSetAside && !c.backup) {
    EXPECT_FALSE(fs::exists(path));
  }
}

// One entry of each kind. An entry is an object whose single member names the kind and holds the
// value.
constexpr const char* kGood = R"({"door": {"int": 2}, "SfxV": {"float": 0.5}, "name": {"text": "Ash"}})";

// Damage is handled at two levels. Text that does not parse, or is not an object, costs the whole
// file: it is set aside and the backup is tried. A single bad entry, such as 5000000000 for an int
// or 1e39 for a float, costs only itself, and the file stays where it is. A whole number is
// accepted as a float, but 2.5 is not accepted as an int. In the cut-short case the text has 18
// characters, so the error is at column 19.
INSTANTIATE_TEST_SUITE_P(
    EachKindOfDamage, DamagedPrefsFile,
    ::testing::Values(
        DamagedPrefs{"a good file", kGood, nullptr, {{"door", "int 2"}, {"SfxV", "float 0.5"}, {"name", "text Ash"}}, {}},
        DamagedPrefs{"cut short, no backup", R"({"door": {"int": 2)", nullptr, {{"door", "missing"}},
                     {"prefs.json:1:19: syntax error", "Started with empty preferences"}, true},
        DamagedPrefs{"not an object, no backup", "[1, 2]", nullptr, {{"door", "missing"}},
                     {"it holds a list of 2, not an object of entries", "Started with empty preferences"}, true},
        DamagedPrefs{"an entry of the wrong shape", R"({"gdpr": 5, "door": {"int": 2}})", nullptr,
                     {{"gdpr", "missing"}, {"door", "int 2"}}, {"the entry \"gdpr\" is left out; it is 5"}},
        DamagedPrefs{"an int too large", R"({"big": {"int": 5000000000}, "door": {"int": 2}})", nullptr,
                     {{"big", "missing"}, {"door", "int 2"}}, {"the entry \"big\" is left out"}},
        DamagedPrefs{"a float too large", R"({"SfxV": {"float": 1e39}, "door": {"int": 2}})", nullptr,
                     {{"SfxV", "missing"}, {"door", "int 2"}}, {"the entry \"SfxV\" is left out"}},
        DamagedPrefs{"a float written as null (infinity, as older games wrote it)",
                     R"({"SfxV": {"float": null}, "door": {"int": 2}})", nullptr,
                     {{"SfxV", "missing"}, {"door", "int 2"}}, {"the entry \"SfxV\" is left out"}},
        DamagedPrefs{"a fraction as an int, a whole number as a float",
                     R"({"door": {"int": 2.5}, "SfxV": {"float": 1}})", nullptr,
                     {{"door", "missing"}, {"SfxV", "float 1"}}, {"the entry \"door\" is left out"}},
        DamagedPrefs{"cut short, good backup", R"({"door": )", kGood, {{"door", "int 2"}, {"name", "text Ash"}},
                     {"is damaged", "restored from their backup"}, true},
        DamagedPrefs{"missing, good backup (a write stopped between its steps)", nullptr, kGood,
                     {{"door", "int 2"}}, {"restored from their backup"}},
        DamagedPrefs{"both damaged", "{", "[", {{"door", "missing"}},
                     {"prefs.json is damaged", "prefs.json.bak is damaged", "Started with empty preferences"}, true,
                     true}));

TEST_F(Prefs, ShouldRefuseFloatsTheFileCannotHoldAndKeepEveryKeyThroughARestart) {
  {
    PreferenceStore s(path);
    s.setFloat("SfxV", 0.25f);
    s.setInt("door", 3);
    std::vector<std::string> lines;
    int token = addLogListener([&](std::string_view l) { lines.emplace_back(l); });
    // JSON has no infinity or NaN, and the library writes both as null, which loading leaves out
    // as shown above. Storing one would lose the key at the next start, so it is refused here with
    // one log line each.
    s.setFloat("SfxV", std::numeric_limits<float>::infinity());
    s.setFloat("MasterV", std::numeric_limits<float>::quiet_NaN());
    removeLogListener(token);
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(s.getFloat("SfxV"), 0.25f) << "the key keeps its value";
    EXPECT_FALSE(s.hasKey("MasterV"));
    ASSERT_TRUE(s.flush());
  }
  PreferenceStore s(path);
  EXPECT_FLOAT_EQ(s.getFloat("SfxV"), 0.25f);
  EXPECT_EQ(s.getInt("door"), 3);
}

TEST_F(Prefs, ShouldKeepThePreviousFileAsTheBackup) {
  PreferenceStore s(path);
  s.setInt("door", 1);
  ASSERT_TRUE(s.flush());
  s.setInt("door", 2);
  ASSERT_TRUE(s.flush());
  // The backup has the same format, so a store can be opened on it directly. It holds the state of
  // the flush before the last.
  EXPECT_EQ(PreferenceStore(path + ".bak").getInt("door"), 1);
  EXPECT_EQ(PreferenceStore(path).getInt("door"), 2);
}

TEST_F(Prefs, ShouldLeaveTheOldOrTheNewFileWhenAWriteIsInterrupted) {
  const std::string file = dir + "/data.bin";
  ASSERT_EQ(writeFileAtomically(file, "old", true), "");
  // Each of the five steps is made to fail in turn. Even after a failure at the last one the old
  // content must be readable and the temporary file gone, so every round starts from the same
  // state.
  for (int step = 1; step <= 5; ++step) {
    failWriteStepForTesting(step);
    std::string err = writeFileAtomically(file, "new", true);
    EXPECT_NE(err, "") << "step " << step << " failed, so the write reports failure";
    EXPECT_EQ(readFile(file).value_or("?"), "old") << "step " << step;
    EXPECT_FALSE(fs::exists(file + ".tmp")) << "step " << step;
  }
  // Step 0 makes no step fail, so this write goes through. The backup then holds "old", the
  // content that outlasted the five failed attempts.
  failWriteStepForTesting(0);
  ASSERT_EQ(writeFileAtomically(file, "new", true), "");
  EXPECT_EQ(readFile(file).value_or("?"), "new");
  EXPECT_EQ(readFile(file + ".bak").value_or("?"), "old");
}

}  // namespace
}  // namespace gs::test

namespace gs::test {
namespace {

// No Save() comes before the scene change, so the value can reach the disk only through
// loadSceneNow(). A separate store reads the file, as PlayerPrefs itself would answer from memory.
TEST(PlayerPrefsStore, ShouldBeWrittenWhenTheSceneChanges) {
  PlayerPrefs::reopen();
  World world{ProjectSettings::project()};
  PlayerPrefs::SetInt("door", 2);
  ASSERT_EQ(world.loadSceneNow("First"), "");
  PreferenceStore onDisk(dataDir() + "/prefs.json");
  EXPECT_EQ(onDisk.getInt("door"), 2);
  // This prefs.json lies directly in the data directory and not in one of the test's own, so the
  // key is cleared and the empty state saved for whatever runs next.
  PlayerPrefs::DeleteAll();
  PlayerPrefs::Save();
}

}  // namespace
}  // namespace gs::test
