#pragma once
// A scrollbar: a handle that slides along its parent (the sliding area). `size` is the
// handle's share of the area (the visible share of a scroll view's content) and `value` its
// place, 0 at the start of the direction and 1 at its end; with numberOfSteps above 1 the
// value snaps to that many evenly spaced places. Dragging the handle (or anywhere on the bar)
// moves it while the bar can be used. Every change of the value runs onValueChanged.

#include "runtime/ui/slide_control.h"

namespace rt {

class Scrollbar : public SlideControl {
  RT_COMPONENT(Scrollbar, SlideControl)

 public:
  float size() const { return size_; }
  void set_size(float s);
  int numberOfSteps() const { return numberOfSteps_; }
  void set_numberOfSteps(int steps);

  void Fields(FieldVisitor& f) override;

 private:
  float Constrain(float v) const override;
  void UpdateVisuals() override;
  void FollowPointer(Vec2 screenPoint) override;

  float size_ = 0.2f;
  int numberOfSteps_ = 0;
};

// The value snapped to one of `steps` evenly spaced places between 0 and 1 (steps > 1).
float SnapToSteps(float value, int steps);

}  // namespace rt
