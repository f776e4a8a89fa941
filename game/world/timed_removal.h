// Objects that take themselves out of the scene after a while:
//   TimedDestruct  any object, _time seconds of game time after it appears
//                  (a scheduled call of DestroyNow, so a paused game keeps it);
//   BushTimeLife   a spent shell casing, after timeLife seconds of frames.
// A casing counts the frames' own time, so it lies as long at 30 frames a
// second as at 60: about 8.3 s by default, what 500 frames at 60 frames a
// second gave when each frame counted as one physics step.
//
// Scene data: {"type": "TimedDestruct", "_time": 10}, {"type": "BushTimeLife", "timeLife": 8.33}
//
// Depends on: core.
#pragma once

#include "engine/core/description.h"

namespace gs {

class TimedDestruct : public Component {
  GS_COMPONENT(TimedDestruct, Component)

 public:
  static void describe(Describe<TimedDestruct>& d);

  float _time = 10.0f;  // seconds before the object goes [>= 0]

  void DestroyNow();
  void onCreated() override;
};

class BushTimeLife : public Component {
  GS_COMPONENT(BushTimeLife, Component)

 public:
  static void describe(Describe<BushTimeLife>& d);

  float timer = 0.0f;                    // seconds lain so far
  float timeLife = 500.0f / 60.0f;       // seconds before the casing goes [>= 0]

  void frameUpdate() override;
};

}  // namespace gs
