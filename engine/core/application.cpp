// Application flags.
#include "engine/core/application.h"

namespace gs {

namespace {
// Process-wide flags record headless mode and a quit request with its exit status; setting them
// stops nothing by itself, as other code has to poll them.
bool g_headless = false;
bool g_quit = false;
int g_exitStatus = 0;
}  // namespace

namespace Application {
bool headless() { return g_headless; }
void setHeadless(bool headless) { g_headless = headless; }
// Leaves the status alone, so a 3 set earlier by quitWithStatus(3) survives.
void quit() { g_quit = true; }
void quitWithStatus(int status) {
  g_quit = true;
  g_exitStatus = status;
}
bool quitRequested() { return g_quit; }
int exitStatus() { return g_exitStatus; }
void clearQuitRequest() {
  g_quit = false;
  g_exitStatus = 0;
}
}  // namespace Application

std::string Platform::screenshot(const std::string&) { return "screenshots need a window (not with --headless)"; }

}  // namespace gs
