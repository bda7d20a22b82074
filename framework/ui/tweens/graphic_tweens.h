#pragma once
// Tweens of how an object looks: a graphic's alpha or colour, a canvas group's opacity.

#include "framework/ui/tweens/property_tweener.h"
#include "runtime/core/registry.h"

namespace rt {
class Graphic;
}

namespace xq {

class TweenAlpha;
class TweenCanvasGroupAlpha;
class TweenColor;
using TweenAlphaBase = PropertyTweener<TweenAlpha, float>;
using TweenCanvasGroupAlphaBase = PropertyTweener<TweenCanvasGroupAlpha, float>;
using TweenColorBase = PropertyTweener<TweenColor, rt::Color>;

// The alpha of the graphic on its object (the other channels stay). With AutoDisableByAlpha
// the graphic is disabled while the alpha is 0 or less.
class TweenAlpha : public TweenAlphaBase {
  RT_COMPONENT(TweenAlpha, TweenAlphaBase)

 public:
  bool AutoDisableByAlpha = false;

  float value() const override;
  void set_value(float v) override;
  void Fields(rt::FieldVisitor& f) override;
};

class TweenCanvasGroupAlpha : public TweenCanvasGroupAlphaBase {
  RT_COMPONENT(TweenCanvasGroupAlpha, TweenCanvasGroupAlphaBase)

 public:
  float value() const override;
  void set_value(float v) override;
};

// The colour of the graphic on its object, else of the first graphic below it.
class TweenColor : public TweenColorBase {
  RT_COMPONENT(TweenColor, TweenColorBase)

 public:
  rt::Color value() const override;
  void set_value(rt::Color c) override;

 private:
  rt::Graphic* Target() const;
};

}  // namespace xq
