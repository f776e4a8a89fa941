// Application flags.
#include "engine/core/application.h"

namespace gs {

namespace {
// Holds two process-wide flags, both false at start; a quit request stays set until
// clearQuitRequest runs. The base screenshot just returns a failure text.
bool g_headless = false;
bool g_quit = false;
}  // namespace

namespace Application {
bool headless() { return g_headless; }
void setHeadless(bool headless) { g_headless = headless; }
void quit() { g_quit = true; }
bool quitRequested() { return g_quit; }
void clearQuitRequest() { g_quit = false; }
}  // namespace Application

std::string Platform::screenshot(const std::string&) { return "screenshots need a window (not with --headless)"; }

}  // namespace gs
