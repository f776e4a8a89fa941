// Sliders: a value between minValue and maxValue (whole numbers when set),
// dragged along the bar. Every change raises onValueChanged with the new
// value; scene calls without a fixed argument receive the value:
//   {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0.5,
//    "wholeNumbers": false, "direction": 0, "fillRect": "bar.fill", "handleRect": "bar.knob",
//    "onValueChanged": [{"target": "settings", "op": "OnMusicSliderValueChange"}]}
// direction: 0 left to right, 1 right to left, 2 bottom to top, 3 top to bottom.
// The fill rectangle's anchors follow the value; the handle sits at its end.
#pragma once

#include "engine/core/event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace gs {

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider final : public Selectable {
  GS_COMPONENT(Slider, Selectable)

 public:
  static void describe(Describe<Slider>& d);

  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Event<float> onValueChanged;

  float value() const { return value_; }
  // Clamps (and rounds for whole numbers); raises onValueChanged when the
  // stored value changes.
  void setValue(float v);
  void setValueWithoutNotify(float v);
  float normalizedValue() const;
  void setNormalizedValue(float t);
  // Range changes clamp the value again (and notify when it moved).
  void setMinValue(float v);
  void setMaxValue(float v);

  void onCreated() override;
  void onPointerDown(const PointerEventData& e) override;
  void onDrag(const PointerEventData& e) override;
  bool wantsDrag() const override { return true; }

 private:
  float clampValue(float v) const;
  void setFromPointer(Vec2 screenPoint);
  void updateVisuals();
  // Scene data writes it raw; onCreated clamps it once the range is known.
  float value_ = 0;
};

}  // namespace gs
