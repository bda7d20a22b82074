/*
 * Animates the value of a scrollbar or slider through one shared template, which needs only
 * `value()` and `set_value()` from the control.
 */
#include "runtime/ui/control_tweens.h"

#include "runtime/anim/tweens.h"
#include "runtime/ui/scrollbar.h"
#include "runtime/ui/slider.h"

namespace rt::tw {
namespace {

template <class Control>
Handle ValueOf(Control* control, float end, float duration) {
  // Both lambdas hold the bare pointer, so the control must be alive whenever they run.
  Handle h = To([control] { return control->value(); },
                [control](float v) { control->set_value(v); }, end, duration);
  h->SetTarget(control);
  return h;
}

}  // namespace

Handle Value(Scrollbar* bar, float end, float duration) {
  return ValueOf(bar, end, duration);
}
Handle Value(Slider* slider, float end, float duration) {
  return ValueOf(slider, end, duration);
}

}  // namespace rt::tw
