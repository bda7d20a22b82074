/*
 * Reads and writes a slider's value, a text's number or a sound's volume for the inherited tween
 * step. The component is looked up at each read and write; without it a read gives 0 and a write
 * does nothing.
 */
#include "framework/ui/tweens/value_tweens.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "runtime/audio/audio_source.h"
#include "runtime/core/gameobject.h"
#include "runtime/ui/slider.h"
#include "runtime/ui/text.h"

namespace xq {

std::string RoundedText(double v, int digits) {
  digits = std::clamp(digits, 0, 9);
  const double scale = std::pow(10.0, digits);
  const double rounded = std::round(v * scale) / scale;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", digits, rounded);
  std::string text(buffer);
  // Zeros are cut only behind a decimal point: 3.50 becomes 3.5 and 2.00 becomes 2, but 100 stays
  // 100.
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  // -0.2 at 0 digits prints as -0.
  if (text == "-0") text = "0";
  return text;
}

float TweenSlider::value() const {
  const auto* s = gameObject()->GetComponent<rt::Slider>();
  return s ? s->value() : 0;
}

void TweenSlider::set_value(float v) {
  if (auto* s = gameObject()->GetComponent<rt::Slider>()) s->set_value(v);
}

void TweenSlider::Fields(rt::FieldVisitor& f) {
  PropertyTweener::Fields(f);
  f("NeedCarry", NeedCarry);
}

void TweenSlider::OnUpdate(float factor, bool) {
  float v = from + (to - from) * factor;
  // An exact 1 stays a full bar without NeedCarry and becomes 0 with it; 2.3 becomes 0.3 either
  // way.
  if (NeedCarry ? v >= 1 : v > 1) v -= std::floor(v);
  set_value(v);
}

float TweenText::value() const {
  const auto* t = gameObject()->GetComponent<rt::Text>();
  if (!t) return 0;
  const std::string& s = t->text();
  float v = 0;
  // Text that doesn't begin with a number leaves v at 0; anything after the number is ignored.
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

void TweenText::set_value(float v) {
  if (auto* t = gameObject()->GetComponent<rt::Text>()) t->set_text(RoundedText(v, digits));
}

void TweenText::Fields(rt::FieldVisitor& f) {
  PropertyTweener::Fields(f);
  f("digits", digits);
}

float TweenVolume::value() const {
  const auto* a = gameObject()->GetComponent<rt::AudioSource>();
  return a ? a->volume() : 0;
}

void TweenVolume::set_value(float v) {
  auto* a = gameObject()->GetComponent<rt::AudioSource>();
  if (!a) return;
  a->set_volume(v);
  a->set_enabled(v > 0.01f);
}

}  // namespace xq
