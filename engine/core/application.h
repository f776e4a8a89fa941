// The application around the frame loop: how it was started, and requests
// from the game to the platform (quit).
#pragma once

#include <string>

namespace gs {

namespace Application {
// True when running without a window and sound device (tests, servers, bots).
bool headless();
void setHeadless(bool headless);
// The game asks to end the run after the current frame.
void quit();
// The same, for a run that cannot go on: the process ends with `status`
// (not 0), which a later plain quit() does not undo.
void quitWithStatus(int status);
bool quitRequested();
// 0 unless quitWithStatus() asked for another.
int exitStatus();
void clearQuitRequest();
}  // namespace Application

// Paces the frame loop and talks to the window, if any.
class Platform {
 public:
  virtual ~Platform() = default;
  // Handles pending window and device events; false once the player closed
  // the window.
  virtual bool pumpEvents() = 0;
  // Real seconds the next frame covers (waits as needed to pace the loop).
  virtual float nextFrameSeconds() = 0;
  // Shows the frame just drawn.
  virtual void present() {}
  // Writes the last drawn frame as a PNG; returns "" or why it failed.
  virtual std::string screenshot(const std::string& path);
};

// No window: every frame is exactly 1/60 s long and nothing waits.
class HeadlessPlatform final : public Platform {
 public:
  bool pumpEvents() override { return true; }
  float nextFrameSeconds() override { return 1.0f / 60.0f; }
};

}  // namespace gs
