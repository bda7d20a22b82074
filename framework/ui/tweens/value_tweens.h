#pragma once
// Tweens of shown values: a slider's value, a number in a text, a sound's volume.

#include "framework/ui/tweens/property_tweener.h"
#include "runtime/core/registry.h"

namespace xq {

class TweenSlider;
class TweenText;
class TweenVolume;
using TweenSliderBase = PropertyTweener<TweenSlider, float>;
using TweenTextBase = PropertyTweener<TweenText, float>;
using TweenVolumeBase = PropertyTweener<TweenVolume, float>;

// The slider on its object. A value past 1 (with NeedCarry: from 1 on) keeps only its
// fractional part, so a bar filling past full starts again from empty.
class TweenSlider : public TweenSliderBase {
  RT_COMPONENT(TweenSlider, TweenSliderBase)

 public:
  bool NeedCarry = false;

  float value() const override;
  void set_value(float v) override;
  void Fields(rt::FieldVisitor& f) override;

 protected:
  void OnUpdate(float factor, bool isFinished) override;
};

// The number in the text on its object, rounded to `digits` decimals (trailing zeros left
// out).
class TweenText : public TweenTextBase {
  RT_COMPONENT(TweenText, TweenTextBase)

 public:
  int digits = 0;

  float value() const override;
  void set_value(float v) override;
  void Fields(rt::FieldVisitor& f) override;
};

// The volume of the audio source on its object, which is enabled only while above 0.01.
class TweenVolume : public TweenVolumeBase {
  RT_COMPONENT(TweenVolume, TweenVolumeBase)

 public:
  float value() const override;
  void set_value(float v) override;
};

// `v` rounded to `digits` decimals, as text without trailing zeros ("3.5", "12", "-0.25").
std::string RoundedText(double v, int digits);

}  // namespace xq
