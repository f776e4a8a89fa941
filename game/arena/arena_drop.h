// ArenaDrop: something the horde left on the ground (an ammunition box). It
// waits `lifetime` seconds of game time to be taken, blinks for the last
// `blinkSeconds` of them so a player sees it is about to go, then goes.
// Taken earlier, it goes with its object. Without this, a long fight left a
// box behind every few kills that nobody fetched, and the Arena filled up.
//
// Added by ArenaHorde to each drop; not placed in scene data.
//
// Depends on: core, render (the renderers it blinks).
#pragma once

#include "engine/core/description.h"

namespace gs {

class ArenaDrop final : public Component {
  GS_COMPONENT(ArenaDrop, Component)

 public:
  static void describe(Describe<ArenaDrop>& d);
  static constexpr float kBlinksPerSecond = 4.0f;  // shown and hidden this often while it blinks

  float lifetime = 60.0f;     // seconds of game time it waits to be taken [> 0]
  float blinkSeconds = 5.0f;  // last seconds of that it blinks [0..lifetime]

  // Seconds of game time left before it goes.
  float secondsLeft() const;
  bool blinking() const { return secondsLeft() <= blinkSeconds; }

  void onStart() override;
  void frameUpdate() override;

 private:
  void show(bool shown);
  double droppedAt_ = 0;
  bool shown_ = true;
};

}  // namespace gs
