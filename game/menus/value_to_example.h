// ValueToExample: a press-to-count demonstration. A press counts `bonus`
// onto `score` over a second, with its counting sound while the number
// runs; letting go flashes the object yellow and widens it, easing back.
//
// Scene data (on an interface object with an Image):
//   {"type": "ValueToExample", "score": 0, "bonus": 15, "ads": "<SoundPlayer>"}
//
// Depends on engine/core (tweens), engine/ui (graphic, pointer), engine/sound.
#pragma once

#include "engine/core/description.h"
#include "engine/core/math.h"
#include "engine/ui/pointer_events.h"

namespace gs {

class SoundPlayer;

class ValueToExample : public Component, public PointerHandler {
  GS_COMPONENT(ValueToExample, Component)

 public:
  static void describe(Describe<ValueToExample>& d);

  int score = 0;
  int bonus = 15;
  Color initialColor{1, 1, 1, 1};
  Vec3 initialScale{1, 1, 1};
  Ref<SoundPlayer> ads;

  // The running count, as the tween reaches it.
  void UpdateScoreDisplay(float value);
  void stop_audio();
  float shownScore() const { return shown_; }

  void onCreated() override;
  void onPointerDown(const PointerEventData& e) override;
  void onPointerUp(const PointerEventData& e) override;

 private:
  void setColor(Color c);
  float shown_ = 0;
};

}  // namespace gs
