#pragma once
// A slider: a value between minValue and maxValue (whole numbers only, when asked), shown by a
// fill rect that grows from the start of the direction and a handle at the value's place,
// both inside their parents. Pressing or dragging on it moves the value to the pointer while
// it can be used (a press on the handle keeps its grip). Every change runs onValueChanged.

#include "runtime/ui/slide_control.h"

namespace rt {

class Slider : public SlideControl {
  RT_COMPONENT(Slider, SlideControl)

 public:
  // The value's place between the ends, 0..1.
  float normalizedValue() const;
  void set_normalizedValue(float n);

  float minValue() const { return minValue_; }
  void set_minValue(float v);
  float maxValue() const { return maxValue_; }
  void set_maxValue(float v);
  bool wholeNumbers() const { return wholeNumbers_; }
  void set_wholeNumbers(bool on);
  RectTransform* fillRect() const { return fillRect_.get(); }
  void set_fillRect(RectTransform* fill);

  void Fields(FieldVisitor& f) override;

 private:
  float Constrain(float v) const override;
  void UpdateVisuals() override;
  void FollowPointer(Vec2 screenPoint) override;

  float minValue_ = 0, maxValue_ = 1;
  bool wholeNumbers_ = false;
  Ref<RectTransform> fillRect_;
};

}  // namespace rt
