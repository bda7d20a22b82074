/*
 * Picks a colour from a list by a slider's normalized value and puts it on an image. Awake finds
 * the slider and subscribes to it, Start applies the first tint, and later changes go through the
 * same Apply.
 */
#include "framework/ui/widgets/slider_colors.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/gameobject.h"
#include "runtime/ui/image.h"
#include "runtime/ui/slider.h"

namespace xq {

void SliderColors::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("target", target, rt::Optional);
  f("colors", colors);
}

void SliderColors::Awake() {
  if (colors.empty()) colors = {{1, 0, 0, 1}, {1, 1, 0, 1}, {0, 1, 0, 1}};
  slider_ = gameObject()->GetComponent<rt::Slider>();
  if (rt::Slider* s = slider_.get()) {
    listener_ = s->onValueChanged.AddListener([this](float) { Apply(); });
  }
}

void SliderColors::Start() {
  Apply();
}

void SliderColors::OnDestroy() {
  if (rt::Slider* s = slider_.get()) s->onValueChanged.RemoveListener(listener_);
}

void SliderColors::Apply() {
  rt::Image* image = target.get();
  const rt::Slider* s = slider_.get();
  if (!image || !s || colors.empty()) return;
  const int count = static_cast<int>(colors.size());
  // With three colours, 0.49 gives floor(0.98) = 0, 0.5 gives 1, and the last colour appears only
  // at 1.0. The clamp keeps the index inside the list.
  const int index = std::clamp(
      static_cast<int>(std::floor(float(count - 1) * s->normalizedValue())), 0, count - 1);
  image->set_color(colors[static_cast<std::size_t>(index)]);
}

}  // namespace xq
