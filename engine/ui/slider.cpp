// Sliders: value, range, dragging and the fill and handle that show it.
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/core/scene_object.h"

namespace gs {

// Keeps a number within a range and shows it by moving the anchors of a fill and a handle. A press
// or drag becomes a 0 to 1 share in setFromPointer, then passes through setNormalizedValue to
// setValue, which clamps, stores, redraws and raises the event, in that order. Creation and
// setValueWithoutNotify store and redraw without the event.
GS_REGISTER_COMPONENT(Slider)

void Slider::describe(Describe<Slider>& d) {
  d.field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("value", &Slider::value_)
      .field("direction", &Slider::direction)
      .field("fillRect", &Slider::fillRect)
      .field("handleRect", &Slider::handleRect)
      .field("onValueChanged", &Slider::onValueChanged)
      .op("SetValue", &Slider::setValue);
}

float Slider::clampValue(float v) const {
  // NaN would pass through the clamp and never equal the stored value, so setValue would notify
  // every time.
  if (!std::isfinite(v)) v = minValue;
  // Sorted bounds allow a reversed range: with minValue 10 and maxValue 0, a value of 4 stays, and
  // normalizedValue gives -6 / -10 = 0.6.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::onCreated() {
  Selectable::onCreated();
  value_ = clampValue(value_);
  updateVisuals();
}

void Slider::setValueWithoutNotify(float v) {
  value_ = clampValue(v);
  updateVisuals();
}

void Slider::setValue(float v) {
  float next = clampValue(v);
  if (next == value_) return;
  value_ = next;
  updateVisuals();
  onValueChanged.invoke(value_);
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  return clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * clamp01(t)); }

void Slider::setMinValue(float v) {
  minValue = v;
  setValue(value_);
  // setValue returns early if the value still fits, but its share has changed: 5 is 0.5 of 0..10
  // and about 0.17 of 4..10.
  updateVisuals();
}

void Slider::setMaxValue(float v) {
  maxValue = v;
  setValue(value_);
  updateVisuals();
}

void Slider::updateVisuals() {
  float t = normalizedValue();
  bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  if (RectTransform* fill = fillRect.get()) {
    if (horizontal) {
      fill->anchorMin = {reversed ? 1 - t : 0, 0};
      fill->anchorMax = {reversed ? 1 : t, 1};
    } else {
      fill->anchorMin = {0, reversed ? 1 - t : 0};
      fill->anchorMax = {1, reversed ? 1 : t};
    }
  }
  if (RectTransform* handle = handleRect.get()) {
    // The handle marks the fill's moving end: reversed at t = 0.25, the fill spans 0.75 to 1 and
    // the handle sits at 0.75.
    float at = reversed ? 1 - t : t;
    handle->anchorMin = horizontal ? Vec2{at, 0} : Vec2{0, at};
    handle->anchorMax = horizontal ? Vec2{at, 1} : Vec2{1, at};
  }
}

void Slider::setFromPointer(Vec2 p) {
  RectTransform* rt = gameObject().getComponent<RectTransform>();
  if (!rt) return;
  Vec2 n = rt->normalisedPoint(p);
  float t = 0;
  switch (direction) {
    case SliderDirection::LeftToRight: t = n.x; break;
    case SliderDirection::RightToLeft: t = 1 - n.x; break;
    case SliderDirection::BottomToTop: t = n.y; break;
    case SliderDirection::TopToBottom: t = 1 - n.y; break;
  }
  // Dragging past either end gives a share outside 0..1, which is clamped here.
  setNormalizedValue(t);
}

void Slider::onPointerDown(const PointerEventData& e) {
  Selectable::onPointerDown(e);
  if (interactable()) setFromPointer(e.position);
}

void Slider::onDrag(const PointerEventData& e) {
  if (interactable()) setFromPointer(e.position);
}

}  // namespace gs
