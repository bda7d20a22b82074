#pragma once
// A sprite drawn in its rect: whole (simple), nine-sliced by the sprite's border, or filled to
// a fraction (a bar or a clock hand's sweep). With preserveAspect a simple or filled image is
// drawn at the sprite's proportions, centred in the rect.

#include <memory>
#include <string>

#include "runtime/core/registry.h"
#include "runtime/ui/graphic.h"

namespace rt {

class Sprite;

class Image : public Graphic {
  RT_COMPONENT(Image, Graphic)

 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;  // which edge or corner the fill starts from, by method
  bool fillClockwise = true;
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  void set_fillAmount(float amount);  // clamped to 0..1

  // Sizes the rect to the sprite's pixel size.
  void SetNativeSize();

  bool Draws() const override;
  void Fill(DrawCommand& command) const override;
  void Fields(FieldVisitor& f) override;
  std::string Describe() const override;

 private:
  float fillAmount_ = 1;
};

}  // namespace rt
