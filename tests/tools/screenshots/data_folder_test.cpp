// [Tools][Screenshots] The screenshot tool's data folder: made private when
// missing, taken when it is the user's own, refused when another user could
// have planted it or steer where it leads (a link, a folder of theirs, one
// others can write into), making nothing beyond a refused link.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/test_files.h"
#include "tools/screenshots/data_folder.h"

namespace gs::test {
namespace {

namespace fs = std::filesystem;

// Another user's id, for the cases only root can set up.
constexpr uid_t kOtherUser = 4321;

TEST(ScreenshotDataFolder, AMissingFolderIsMadePrivateWithItsParents) {
  std::string base = freshTestDataDir();
  std::string folder = base + "/shots/run one/data";
  EXPECT_EQ(prepareDataFolder(folder), "");
  struct stat st {};
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(stat((base + "/shots").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u) << "parents it makes are private too";
  EXPECT_EQ(prepareDataFolder(folder + "/"), "") << "taken again, as it is";
}

TEST(ScreenshotDataFolder, OnlyTheUsersOwnRealFolderIsTaken) {
  struct Case {
    const char* what;
    std::function<std::string(const std::string& base)> plant;  // returns the path to ask for
    const char* refusal;  // part of the message; "" when taken
    bool needsRoot;
  };
  const std::vector<Case> cases = {
      {"the user's own folder",
       [](const std::string& b) {
         fs::create_directory(b + "/own");
         chmod((b + "/own").c_str(), 0755);
         return b + "/own";
       },
       "", false},
      {"a folder reached through the user's own link",
       [](const std::string& b) {
         fs::create_directory(b + "/real");
         fs::create_directory_symlink(b + "/real", b + "/mine");
         return b + "/mine/data";
       },
       "", false},
      {"a link in the folder's place",
       [](const std::string& b) {
         fs::create_directory(b + "/target");
         fs::create_directory_symlink(b + "/target", b + "/planted");
         return b + "/planted";
       },
       "symbolic link", false},
      {"a file in the folder's place",
       [](const std::string& b) {
         writeFileText(b + "/file", "x");
         return b + "/file";
       },
       "not a folder", false},
      {"a folder anyone can write into",
       [](const std::string& b) {
         fs::create_directory(b + "/open");
         chmod((b + "/open").c_str(), 0777);
         return b + "/open";
       },
       "written by other users", false},
      {"another user's folder",
       [](const std::string& b) {
         fs::create_directory(b + "/theirs");
         EXPECT_EQ(chown((b + "/theirs").c_str(), kOtherUser, kOtherUser), 0);
         return b + "/theirs";
       },
       "belongs to another user", true},
      {"a link of another user's on the way",
       [](const std::string& b) {
         fs::create_directory(b + "/elsewhere");
         fs::create_directory_symlink(b + "/elsewhere", b + "/shared");
         EXPECT_EQ(lchown((b + "/shared").c_str(), kOtherUser, kOtherUser), 0);
         return b + "/shared/data";
       },
       "another user's", true},
  };
  for (const Case& c : cases) {
    if (c.needsRoot && geteuid() != 0) continue;  // only root can hand a file to another user
    std::string base = freshTestDataDir();
    std::string path = c.plant(base);
    std::string err = prepareDataFolder(path);
    if (std::string(c.refusal).empty()) {
      EXPECT_EQ(err, "") << c.what;
    } else {
      EXPECT_NE(err.find(c.refusal), std::string::npos) << c.what << ": " << err;
      EXPECT_FALSE(fs::exists(base + "/elsewhere/data")) << c.what << ": nothing is made where a refused link leads";
    }
  }
}

}  // namespace
}  // namespace gs::test
