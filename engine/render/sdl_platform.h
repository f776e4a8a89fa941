// The game's window: SDL2 with an OpenGL 3.3 core context (or OpenGL ES 3
// when GS_GL=es3), vsync, resizing, fullscreen, high-density displays. It
// paces the frame loop, hands window events to whoever listens (the input
// module, the interface) and writes screenshots.
//
// Alt+Enter and F11 toggle fullscreen. When the window is minimised the
// minimised listener hears it (the audio pauses), and frames keep running.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"

namespace gs {

class GlDevice;

struct WindowOptions {
  std::string title = "Grave Shift";
  int width = 1280;   // window points
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool resizable = true;
  bool highDpi = true;
  bool openGlEs = false;  // also chosen by the environment variable GS_GL=es3
};

class SdlPlatform final : public Platform {
 public:
  // Opens the window and the drawing device; null with the reason when
  // there is no display or no suitable OpenGL.
  static std::unique_ptr<SdlPlatform> create(const WindowOptions& options, std::string* error);
  ~SdlPlatform() override;

  bool pumpEvents() override;
  float nextFrameSeconds() override;
  void present() override;
  std::string screenshot(const std::string& path) override;

  // Every window event (keys, mouse, touch, gamepad, window) goes to the
  // sinks in the order they were added. setEventSink replaces the first one
  // (the input module's).
  void setEventSink(std::function<void(const SDL_Event&)> sink);
  int addEventSink(std::function<void(const SDL_Event&)> sink);
  void removeEventSink(int token);
  void setMinimisedListener(std::function<void(bool minimised)> listener);

  void setFullscreen(bool fullscreen);
  bool fullscreen() const { return fullscreen_; }
  void setVsync(bool vsync);
  bool minimised() const { return minimised_; }
  SDL_Window* window() const { return window_; }
  // "OpenGL 3.3 (core) llvmpipe ..." for logs and tests.
  const std::string& rendererDescription() const { return description_; }

 private:
  SdlPlatform() = default;
  void updateScreenSize();
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::unique_ptr<GlDevice> device_;
  std::vector<std::pair<int, std::function<void(const SDL_Event&)>>> sinks_;
  int nextSink_ = 1;
  std::function<void(bool)> minimisedListener_;
  bool fullscreen_ = false;
  bool minimised_ = false;
  std::uint64_t lastCounter_ = 0;
  std::string description_;
};

// Writes RGBA8 rows (top row first) as a PNG; returns "" or why it failed.
std::string writePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height);

}  // namespace gs
