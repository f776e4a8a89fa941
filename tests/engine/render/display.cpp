// Starting a private Xvfb server for window tests when there is no display.
#include "display.h"

#include <SDL.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace gs::test {

namespace {

bool canOpenVideo() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

bool exists(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0;
}

// Stops the server when the test program ends.
struct Server {
  pid_t pid = 0;
  ~Server() {
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
  }
};
Server g_server;

}  // namespace

std::string ensureDisplay() {
  // Draw with Mesa's software rasteriser unless told otherwise.
  ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  ::setenv("SDL_VIDEODRIVER", "x11", 0);
  if (g_server.pid > 0 || (std::getenv("DISPLAY") && canOpenVideo())) return "";
  const char* xvfb = exists("/usr/bin/Xvfb") ? "/usr/bin/Xvfb" : nullptr;
  if (!xvfb) return "no display: $DISPLAY is not usable and Xvfb is not installed (apt-get install xvfb)";
  for (int n = 90 + static_cast<int>(::getpid() % 50); n < 200; ++n) {
    std::string name = ":" + std::to_string(n);
    if (exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
    pid_t pid = ::fork();
    if (pid == 0) {
      ::execl(xvfb, "Xvfb", name.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    if (pid < 0) return "cannot start Xvfb";
    std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
    for (int i = 0; i < 100 && !exists(socket); ++i) {
      if (::waitpid(pid, nullptr, WNOHANG) == pid) {
        pid = 0;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (pid == 0) continue;  // that display number was taken; try the next
    g_server.pid = pid;
    ::setenv("DISPLAY", name.c_str(), 1);
    if (canOpenVideo()) return "";
    return "Xvfb started on " + name + " but SDL cannot open a window there: " + SDL_GetError();
  }
  return "no free display number for Xvfb";
}

}  // namespace gs::test

// Leaks inside the system's windowing and OpenGL libraries (not ours) must
// not fail the sanitizer run.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:libX11.so\nleak:libxcb.so\nleak:libGLX_mesa.so\nleak:swrast_dri.so\n"
         "leak:libLLVM\nleak:libSDL2\nleak:libEGL_mesa.so\nleak:libgallium\n";
}
