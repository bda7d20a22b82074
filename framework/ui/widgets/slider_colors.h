#pragma once
// Tints an image by the slider on its object, from when it starts and on every change: colour
// floor((count - 1) * value) of its list, value being the slider's place between its ends.
// Without a list it uses red, yellow, green.

#include <vector>

#include "runtime/core/color.h"
#include "runtime/core/fields.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"

namespace rt {
class Image;
class Slider;
}  // namespace rt

namespace xq {

class SliderColors : public rt::Script {
  RT_COMPONENT(SliderColors, rt::Script)

 public:
  rt::Ref<rt::Image> target;
  std::vector<rt::Color> colors;

  // Tints the target for the slider's present value.
  void Apply();
  void Fields(rt::FieldVisitor& f) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  rt::Ref<rt::Slider> slider_;
  uint64_t listener_ = 0;
};

}  // namespace xq
