// The SDL2 window with its OpenGL context, the frame clock and the event
// pump.
#include "engine/render/sdl_platform.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"
#include "engine/render/gl_device.h"
#include "engine/render/screen.h"

namespace gs {

namespace {
// Opens an SDL window with an OpenGL context, then supplies a frame loop with events, elapsed time
// and a buffer swap. create() builds the parts in order of dependence (subsystems, window,
// context, device), and the destructor takes them down in reverse. pumpEvents() acts on resizing,
// minimising and the fullscreen keys itself, then passes the same event to the sinks. Size changes
// reach Screen through updateScreenSize().
constexpr float kLongestFrame = 0.25f;  // seconds; a stall (a drag of the window) counts as this much
}

std::unique_ptr<SdlPlatform> SdlPlatform::create(const WindowOptions& options, std::string* error) {
  // Returning here also destroys a half-built platform, whose destructor frees just the parts that
  // exist. The SDL error text is copied into the message before that cleanup runs.
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return std::unique_ptr<SdlPlatform>();
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
    return fail(std::string("cannot open a window: ") + SDL_GetError());
  // Touches come through as touches; the interface and input tell them apart.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

  // The variable can turn OpenGL ES on but not off: options.openGlEs wins whatever it holds.
  const char* env = std::getenv("GS_GL");
  bool es = options.openGlEs || (env && std::strcmp(env, "es3") == 0);
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

  Uint32 flags = SDL_WINDOW_OPENGL;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  std::unique_ptr<SdlPlatform> p(new SdlPlatform());
  p->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                options.width, options.height, flags);
  if (!p->window_) return fail(std::string("cannot open a window: ") + SDL_GetError());
  p->context_ = SDL_GL_CreateContext(p->window_);
  if (!p->context_)
    return fail(std::string("no OpenGL ") + (es ? "ES 3.0" : "3.3 core") + " context: " + SDL_GetError());
  // glGetString, the swap interval and the device all need a current context, so this comes before
  // them.
  SDL_GL_MakeCurrent(p->window_, p->context_);
  p->fullscreen_ = options.fullscreen;
  p->setVsync(options.vsync);

  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  std::string v = version ? version : "?";
  // ES drivers report "OpenGL ES 3.0 ..." while desktop ones start at the number, so "3.3.0"
  // becomes "OpenGL 3.3.0" and the ES text keeps its single prefix.
  p->description_ = (v.rfind("OpenGL", 0) == 0 ? v : "OpenGL " + v) + " on " + (renderer ? renderer : "?");
  std::string err;
  p->device_ = GlDevice::create(es ? gl::Dialect::Es30 : gl::Dialect::Core33, &err);
  if (!p->device_) return fail("RENDER: " + err);
  RenderDevice::setCurrent(p->device_.get());
  p->updateScreenSize();
  // Starts the clock after the slow setup, so the first frame does not count it.
  p->lastCounter_ = SDL_GetPerformanceCounter();
  log("RENDER: " + p->description_);
  return p;
}

SdlPlatform::~SdlPlatform() {
  // The device's OpenGL objects can be released only while their context is current and alive.
  // After a failed create() the device may be null, and so may the context and window.
  if (device_) {
    SDL_GL_MakeCurrent(window_, context_);
    device_.reset();
  }
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

void SdlPlatform::updateScreenSize() {
  int pw = 0, ph = 0, ww = 0, wh = 0;
  SDL_GL_GetDrawableSize(window_, &pw, &ph);
  SDL_GetWindowSize(window_, &ww, &wh);
  // Pixels per window point: 2560 pixels across a 1280-point window give 2.0. A zero width falls
  // back to 1 to avoid the division.
  Screen::setSize(pw, ph, ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f);
}

bool SdlPlatform::pumpEvents() {
  bool open = true;
  SDL_Event e;
  // Drains the whole queue. A quit request changes the result but does not end the loop, so later
  // events still reach the sinks.
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) updateScreenSize();
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_RESTORED) {
          bool now = e.window.event == SDL_WINDOWEVENT_MINIMIZED;
          // Reports changes only: a window also sends RESTORED when it leaves the maximised state,
          // and then the listener is not called.
          if (now != minimised_) {
            minimised_ = now;
            if (minimisedListener_) minimisedListener_(now);
          }
        }
        break;
      case SDL_KEYDOWN:
        // Key repeats are skipped, or holding F11 would flip the mode over and over.
        if (!e.key.repeat && (e.key.keysym.sym == SDLK_F11 ||
                              (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))))
          setFullscreen(!fullscreen_);
        break;
      default:
        break;
    }
    // Iterates over a copy, so a sink may add or remove sinks while it runs. Such a change takes
    // effect from the next event.
    auto sinks = sinks_;
    for (auto& [token, sink] : sinks) sink(e);
  }
  return open;
}

float SdlPlatform::nextFrameSeconds() {
  std::uint64_t now = SDL_GetPerformanceCounter();
  double seconds = static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
  lastCounter_ = now;
  // Gives callers a step above zero even when two readings of the counter are equal.
  if (seconds <= 0) seconds = 1.0 / 60.0;
  return static_cast<float>(std::min(seconds, static_cast<double>(kLongestFrame)));
}

void SdlPlatform::present() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  device_->presentToWindow(w, h);
  SDL_GL_SwapWindow(window_);
}

std::string SdlPlatform::screenshot(const std::string& path) {
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  if (!device_->readFrame(rgba, w, h)) return "no frame has been drawn yet";
  return writePng(path, rgba, w, h);
}

void SdlPlatform::setEventSink(std::function<void(const SDL_Event&)> sink) {
  // Token 0 is reserved for this sink, since addEventSink() counts from 1. It goes to the front
  // even when other sinks were added earlier.
  if (!sinks_.empty() && sinks_.front().first == 0) sinks_.front().second = std::move(sink);
  else sinks_.insert(sinks_.begin(), {0, std::move(sink)});
}

int SdlPlatform::addEventSink(std::function<void(const SDL_Event&)> sink) {
  int token = nextSink_++;
  sinks_.emplace_back(token, std::move(sink));
  return token;
}

void SdlPlatform::removeEventSink(int token) {
  std::erase_if(sinks_, [token](const auto& s) { return s.first == token; });
}

void SdlPlatform::setMinimisedListener(std::function<void(bool)> listener) { minimisedListener_ = std::move(listener); }

void SdlPlatform::setFullscreen(bool on) {
  // The flag follows only a successful switch, so the next toggle starts from the real state.
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
  updateScreenSize();
}

void SdlPlatform::setVsync(bool on) {
  // Adaptive sync first; plain sync when the driver lacks it.
  if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
  SDL_GL_SetSwapInterval(on ? 1 : 0);
}

}  // namespace gs
