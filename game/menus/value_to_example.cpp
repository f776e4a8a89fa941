// The press-to-count demonstration.
#include "game/menus/value_to_example.h"

#include "engine/core/tween.h"
#include "engine/sound/sound_player.h"
#include "engine/ui/graphic.h"

namespace gs {

// Counts a score up by its bonus on each press, with sound while it runs, and plays a colour and
// scale effect on release. The tween reaches UpdateScoreDisplay and stop_audio by their registered
// names, so a rename must change both places.
GS_REGISTER_COMPONENT(ValueToExample)

void ValueToExample::describe(Describe<ValueToExample>& d) {
  using V = ValueToExample;
  d.field("score", &V::score)
      .field("bonus", &V::bonus)
      .field("initialColor", &V::initialColor)
      .field("initialScale", &V::initialScale)
      .field("ads", &V::ads)
      .op("UpdateScoreDisplay", &V::UpdateScoreDisplay)
      .op("stop_audio", &V::stop_audio);
}

void ValueToExample::onCreated() {
  if (Graphic* g = gameObject().getComponent<Graphic>()) initialColor = g->color;
  initialScale = gameObject().transform().localScale();
  shown_ = static_cast<float>(score);
}

void ValueToExample::setColor(Color c) {
  if (Graphic* g = gameObject().getComponent<Graphic>()) g->color = c;
}

void ValueToExample::UpdateScoreDisplay(float value) {
  shown_ = value;
  // Runs on every tween update, so the check keeps the sound from restarting each time.
  if (SoundPlayer* s = ads.get(); s && !s->isPlaying()) s->play();
}

void ValueToExample::stop_audio() {
  if (SoundPlayer* s = ads.get()) s->stop();
}

void ValueToExample::onPointerDown(const PointerEventData&) {
  Tweens::stop(gameObject());
  Tweens::value(gameObject(), static_cast<float>(score), static_cast<float>(score + bonus), 1.0f,
                {.onUpdate = "UpdateScoreDisplay", .onComplete = "stop_audio"});
  // The score takes its final value at once while the display catches up: 100 with bonus 50 is 150
  // immediately, and another press counts from 150.
  score += bonus;
}

void ValueToExample::onPointerUp(const PointerEventData&) {
  setColor(initialColor);
  gameObject().transform().setLocalScale(initialScale);
  const Color from{1, 1, 0.1f, 1}, to = initialColor;
  Tweens::colorTo(gameObject(), from, to, 0.3f, [this](Color c) { setColor(c); });
  const Vec3 wide{1.5f, initialScale.y, 1.5f}, rest = initialScale;
  Tweens::value(gameObject(), 0.0f, 1.0f, 0.5f, {.update = [this, wide, rest](float t) {
                  // At t 0 this is the wide scale, at 1 the resting one; a resting x of 1 passes
                  // 1.25 halfway.
                  gameObject().transform().setLocalScale(wide + (rest - wide) * t);
                }});
}

}  // namespace gs
