// Parsing and usage of the command line.
#include "app/command_line.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "game/missions/mission_table.h"

namespace gs {

// Turns argv into a CommandLine, or into one line saying why it cannot. parseCommandLine() walks
// the arguments from left to right and stops at the first error; whole numbers pass through
// parseLong() and parseU64(), which refuse a text with anything left over after the number. Once
// the loop and the save command's shape are in order, conflicts() looks at the options together.
// Callers read the error before the options, because a failed parse can leave them half filled.
// usage() is a fixed text, to be edited by hand when an option, a range or an exit status changes.
std::string usage() {
  return
      "Usage: graveshift [OPTIONS]\n"
      "       graveshift save show FILE\n"
      "\n"
      "Grave Shift, a first-person zombie shooter.\n"
      "\n"
      "Options:\n"
      "  --help             show this text and exit\n"
      "  --version          show the version and exit\n"
      "  --headless         no window and no sound device (same game code)\n"
      "  --frames N         run N frames, then exit\n"
      "  --scene NAME       start in the scene NAME instead of the first one\n"
      "  --mission N        play mission N (0 to 13) as level selection would, in the\n"
      "                     mission scene (Environment), or in the scene given by --scene\n"
      "  --data-dir DIR     where saves and preferences live\n"
      "                     (default $XDG_DATA_HOME/graveshift, else ~/.local/share/graveshift)\n"
      "  --seed N           seed of the game's random numbers\n"
      "  --screenshot FILE  write a PNG of the last frame (with --frames)\n"
      "  --autoplay         a bot plays, through the same touch controls as a player\n"
      "  --time-scale X     run game time X times faster (0.1 to 100; headless soak runs)\n"
      "  --check-finite     after every frame, check that every object's position and\n"
      "                     every rigid body's pose and velocity are finite numbers;\n"
      "                     the first that is not ends the run with exit status 3\n"
      "  --campaign         the whole game from the main menu to the last mission, played\n"
      "                     by the bot through the screens; prints its summary at the end\n"
      "  --summary FILE     with --campaign: write the summary as JSON to FILE\n"
      "  --record FILE      write the session's input (every frame's controls, the seed,\n"
      "                     the build and the data folder it started from) to FILE\n"
      "  --replay FILE      play a recorded session back, into an empty data folder\n"
      "                     (--data-dir); it takes its options from the recording\n"
      "\n"
      "Commands:\n"
      "  save show FILE     print a save or reward-timer file as JSON\n"
      "\n"
      "Exit status: 0 on success, 1 when the game cannot start or a file is damaged,\n"
      "2 on a wrong command line, 3 when --check-finite found a value that is not a\n"
      "finite number, 4 when a campaign ended before its last mission was won.\n";
}

namespace {
// Both limits are allowed values. On failure `out` is left as it was, so the caller's starting
// value stays.
bool parseLong(std::string_view s, long min, long max, long& out) {
  if (s.empty()) return false;
  // strtol reads up to a terminating zero, which a string_view does not promise, hence the copy.
  std::string text(s);
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(text.c_str(), &end, 10);
  // strtol clamps a number too large for a long and reports it through errno alone. `*end` catches
  // leftovers: "12x" stops at the x, and "abc", where no digit is read, stops at its a.
  if (errno || !end || *end || v < min || v > max) return false;
  out = v;
  return true;
}
bool parseU64(std::string_view s, std::uint64_t& out) {
  // strtoull takes a minus sign and wraps the value round: "-1" would become 18446744073709551615
  // instead of an error.
  if (s.empty() || s[0] == '-') return false;
  std::string text(s);
  char* end = nullptr;
  errno = 0;
  unsigned long long v = std::strtoull(text.c_str(), &end, 10);
  if (errno || !end || *end) return false;
  out = v;
  return true;
}
// Options that cannot go together, or one that needs another.
std::string conflicts(const CommandLine& o) {
  if (o.campaign && o.autoplay) return "--campaign brings its own bot; leave out --autoplay";
  if (o.campaign && (o.mission || !o.scene.empty()))
    return "--campaign starts from the main menu; leave out --mission and --scene";
  if (!o.summaryFile.empty() && !o.campaign) return "--summary goes with --campaign";
  if (!o.replayFile.empty()) {
    if (!o.recordFile.empty()) return "--replay plays a recording; it cannot make one as well";
    if (o.campaign || o.autoplay) return "--replay plays the recorded input; leave out --campaign and --autoplay";
    // The optionals are tested for presence, so --seed 0 counts as given. The time scale is a
    // plain number compared with its default, so --time-scale 1 passes.
    if (o.seed || o.mission || !o.scene.empty() || o.timeScale != 1.0f)
      return "--replay takes the seed, scene, mission and time scale from the recording; leave them out";
  }
  return "";
}

}  // namespace

ParseResult parseCommandLine(int argc, const char* const* argv) {
  ParseResult r;
  CommandLine& o = r.options;
  // Takes the next argument as the flag's value, whatever it looks like, and moves the loop's `i`
  // onto it so that it is not read again as an option. When there is none it sets the error and
  // returns false.
  auto value = [&](int& i, std::string_view flag, std::string& out) {
    if (i + 1 >= argc) {
      r.error = std::string(flag) + " needs a value";
      return false;
    }
    out = argv[++i];
    return true;
  };
  for (int i = 1; i < argc && r.error.empty(); ++i) {
    std::string_view a = argv[i];
    std::string v;
    // Once "save" has been seen, the rest of the line belongs to the command, even words that
    // begin with "--". Options therefore go before it.
    if (!o.command.empty()) {
      o.command.emplace_back(a);
    } else if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a wrong argument later in the line still makes the whole
      // line an error.
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--check-finite") {
      o.checkFinite = true;
    } else if (a == "--frames") {
      long n = 0;
      // The else branch also runs when the value is missing, storing 0; by then value() has set
      // the error, which ends the loop.
      if (value(i, a, v) && !parseLong(v, 0, 1L << 40, n)) r.error = "--frames needs a whole number >= 0, not '" + v + "'";
      else o.frames = n;
    } else if (a == "--scene") {
      if (value(i, a, v)) {
        if (v.empty()) r.error = "--scene needs a scene name";
        o.scene = v;
      }
    } else if (a == "--mission") {
      long n = 0;
      if (value(i, a, v) && !parseLong(v, 0, kMissionCount - 1, n))
        r.error = "--mission needs a mission number from 0 to " + std::to_string(kMissionCount - 1) + ", not '" + v + "'";
      else o.mission = static_cast<int>(n);
    } else if (a == "--data-dir") {
      if (value(i, a, v)) {
        if (v.empty()) r.error = "--data-dir needs a folder";
        o.dataDir = v;
      }
    } else if (a == "--seed") {
      std::uint64_t s = 0;
      if (value(i, a, v) && !parseU64(v, s)) r.error = "--seed needs a whole number >= 0, not '" + v + "'";
      else o.seed = s;
    } else if (a == "--screenshot") {
      if (value(i, a, v)) {
        if (v.empty()) r.error = "--screenshot needs a file name";
        o.screenshot = v;
      }
    } else if (a == "--time-scale") {
      if (value(i, a, v)) {
        char* end = nullptr;
        float x = std::strtof(v.c_str(), &end);
        // The range test is written as a negated "inside", so that "nan", which fails every
        // comparison, is refused too. An empty value reads as 0 and falls below 0.1.
        if (!end || *end || !(x >= 0.1f && x <= 100.0f)) r.error = "--time-scale needs a number from 0.1 to 100, not '" + v + "'";
        else o.timeScale = x;
      }
    } else if (a == "--campaign") {
      o.campaign = true;
    } else if (a == "--summary" || a == "--record" || a == "--replay") {
      std::string& file = a == "--summary" ? o.summaryFile : a == "--record" ? o.recordFile : o.replayFile;
      if (value(i, a, v)) {
        // An empty name has to be an error: conflicts() takes an empty file field to mean that the
        // option was not given.
        if (v.empty()) r.error = std::string(a) + " needs a file name";
        file = v;
      }
    } else if (a == "save" && o.command.empty()) {
      o.command.emplace_back(a);
    } else {
      r.error = "unknown argument '" + std::string(a) + "'";
    }
  }
  // The word "save" is itself the first element, so "save show FILE" makes exactly three, and the
  // file is command[2].
  if (r.error.empty() && !o.command.empty()) {
    if (o.command.size() != 3 || o.command[1] != "show") r.error = "the save command is: save show FILE";
  }
  // Runs last, since the order of the options does not matter: --summary may come before the
  // --campaign it needs.
  if (r.error.empty()) r.error = conflicts(o);
  return r;
}

}  // namespace gs
