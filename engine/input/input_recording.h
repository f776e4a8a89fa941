// Recording a session's input and playing it back. A recording holds what
// the session started from (the build that made it, the seed, the game's
// own settings of the session, the data folder's files) and then, frame by
// frame, everything the input layer was fed (keys, mouse, touches, gamepads,
// the bot's fingers), the window events the interface was handed straight
// from the window, the frame's real length, the screen's size, the window's
// focus and whether touch play was pinned. Played back into the same build
// from the same start, a session ends in the same state.
//
// The file: "GSINPUT" and a format version, the header with its checksum,
// one record per frame, and a closing record with the number of frames and
// a checksum of them all. Reading checks everything before anything plays:
// a foreign, damaged, cut-short or other build's file is refused with a
// line that says which.
//
// Depends on input.h, input_state.h (the raw input it stores), engine/render's
// Screen and SDL2's event types.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

union SDL_Event;

namespace gs {

class Input;

// A file of the data folder as the session found it.
struct RecordedFile {
  std::string name;  // relative to the data folder, no folders
  std::string bytes;
};

struct RecordingHeader {
  std::string build;                  // the game's version
  std::optional<std::uint64_t> seed;  // the seed given, if any
  // The session's options and clock, as the game names them.
  std::vector<std::pair<std::string, std::string>> settings;
  std::vector<RecordedFile> files;

  // The value of a setting, or "" when it has none.
  std::string setting(std::string_view key) const;
};

inline constexpr std::uint32_t kRecordingFormatVersion = 1;

class InputRecorder {
 public:
  InputRecorder();
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // Creates `path`, writes the header and watches what `input` is fed from
  // now on; "" or why the file cannot be written.
  std::string start(const std::string& path, const RecordingHeader& header, Input& input);
  bool recording() const;
  // A window event the interface was handed (mouse and touch events).
  void noteWindowEvent(const SDL_Event& event);
  // Around each world step: what was fed since the last frame goes into the
  // frame about to run, `seconds` long; its end writes it, with whether
  // touch play was pinned as the frame began.
  void beginFrame(float seconds);
  void endFrame();
  // Writes the closing record and closes the file; "" or why it failed.
  std::string finish();
  std::uint64_t frames() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class InputReplay {
 public:
  InputReplay();
  ~InputReplay();
  InputReplay(InputReplay&&) noexcept;
  InputReplay& operator=(InputReplay&&) noexcept;

  // Reads and checks a whole recording made by `build`; "" or why it cannot
  // be played (the replay is then empty).
  std::string load(const std::string& path, std::string_view build);
  // The same from bytes already read; `name` is what messages call them.
  std::string parse(std::string_view bytes, std::string_view name, std::string_view build);

  const RecordingHeader& header() const;
  std::uint64_t frames() const;
  float frameSeconds(std::uint64_t frame) const;
  // Feeds frame `frame`'s input as it was fed when recorded: the screen's
  // size, focus and touch-play pin (as that frame began) first, then the
  // input, and the window events go to `toInterface`. Call it just before
  // stepping that frame.
  void feed(std::uint64_t frame, Input& input, const std::function<void(const SDL_Event&)>& toInterface) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace gs
