// The game's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gs {

struct CommandLine {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::optional<long> frames;       // run this many frames, then exit
  std::string scene;                // start here instead of the first scene
  std::optional<int> mission;       // start this mission, as level selection would
  std::string dataDir;              // saves and preferences
  std::optional<std::uint64_t> seed;
  std::string screenshot;           // PNG of the last frame
  bool autoplay = false;
  bool checkFinite = false;         // stop at the first position that is not a number
  float timeScale = 1.0f;           // game speed for soak runs
  bool campaign = false;            // the whole game, played through its screens
  std::string summaryFile;          // the campaign's summary as JSON
  std::string recordFile;           // the session's input, written as it is played
  std::string replayFile;           // a recorded session, played back
  std::vector<std::string> command; // a tool command such as "save show FILE"
};

// Parses argv; returns the options, or the reason they are wrong.
struct ParseResult {
  CommandLine options;
  std::string error;
};
ParseResult parseCommandLine(int argc, const char* const* argv);
std::string usage();

}  // namespace gs
