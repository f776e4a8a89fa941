// [Render][App] The game itself writes a screenshot: `graveshift --scene
// NightYard --frames N --screenshot FILE` under the test display.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>

#include "display.h"

namespace gs::test {
namespace {

TEST(AppScreenshot, ShouldWriteThePngOfTheLastFrame) {
#ifndef GS_GAME_EXECUTABLE
  GTEST_SKIP() << "the game executable is not part of this build";
#else
  std::string why = ensureDisplay();
  if (!why.empty()) GTEST_SKIP() << "App screenshot test skipped: " << why;
  auto dir = std::filesystem::temp_directory_path() / ("gs-app-shot-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string png = (dir / "yard.png").string();
  std::string command = std::string("GS_CONTENT_DIR='") + GS_RENDER_TEST_CONTENT + "' ASAN_OPTIONS=detect_leaks=0 '" +
                        GS_GAME_EXECUTABLE + "' --scene NightYard --frames 4 --screenshot '" + png +
                        "' --data-dir '" + (dir / "data").string() + "' > '" + (dir / "out.txt").string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << "see " << (dir / "out.txt");
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(png.c_str(), &w, &h, &n, 3);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  // A night scene, not a black or flat frame: dark overall, with bright HUD
  // text and lamp light somewhere.
  double sum = 0;
  int bright = 0;
  for (int i = 0; i < w * h; ++i) {
    int y = (data[i * 3] * 54 + data[i * 3 + 1] * 183 + data[i * 3 + 2] * 19) >> 8;
    sum += y;
    bright += y > 200;
  }
  stbi_image_free(data);
  double mean = sum / (w * h);
  EXPECT_GT(mean, 8);
  EXPECT_LT(mean, 110);
  EXPECT_GT(bright, 200);
  std::filesystem::remove_all(dir);
#endif
}

}  // namespace
}  // namespace gs::test
