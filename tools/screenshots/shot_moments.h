// When a screenshot is taken: at a frame, at the first muzzle flash from a
// frame on (the weapon's flash light lit and its flash particles alive, on
// the weapon camera's layer), or a number of frames after the first kill.
// Depends on engine/core (World), engine/render (lights, particles) and
// game/ai (zombie health).
#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/object.h"

namespace gs {

class World;

struct ShotMoment {
  enum class Kind { Frame, Flash, Kill } kind = Kind::Frame;
  long frames = 0;   // Frame: that frame; Flash: not before it; Kill: frames after the first kill
  std::string file;  // the PNG written
};

// Reads "frame:N:FILE", "flash:N:FILE" or "kill:N:FILE"; "" or what is wrong.
std::string parseShotMoment(const std::string& text, ShotMoment& out);

// Watches the world frame by frame and says when each moment has come.
class MomentWatch {
 public:
  // Call once after every frame, with the frame's number (from 1).
  void afterFrame(World& world, long frame);
  bool due(const ShotMoment& moment, long frame) const;

  bool flashLit() const { return flashLit_; }
  long firstKillFrame() const { return firstKill_; }

 private:
  bool flashLit_ = false;
  long firstKill_ = -1;
  // Each zombie's health at the last frame, by object identity: a kill is a
  // zombie seen alive that is no longer (one placed dead does not count).
  std::unordered_map<ObjectId, int> lastHealth_;
};

}  // namespace gs
