#pragma once
// How a root canvas scales with the screen: a constant factor, or by the screen size against a
// reference resolution (matching the width, the height or a blend of both, or expanding or
// shrinking to fit both).

#include <string_view>

#include "runtime/core/component.h"
#include "runtime/core/fields.h"
#include "runtime/core/math.h"
#include "runtime/core/registry.h"

namespace rt {

class CanvasScaler : public Behaviour {
  RT_COMPONENT(CanvasScaler, Behaviour)

 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class MatchMode { MatchWidthOrHeight, Expand, Shrink };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{800, 600};
  MatchMode screenMatchMode = MatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;  // 0: the width decides, 1: the height, between: a blend
  float scaleFactor = 1;         // for ConstantPixelSize
  float referencePixelsPerUnit = 100;

  // Canvas units to screen pixels for a screen of this size; 1 when disabled.
  float ComputeScale(Vec2 screen) const;

  void Fields(FieldVisitor& f) override {
    Behaviour::Fields(f);
    f("uiScaleMode", uiScaleMode, {"ConstantPixelSize", "ScaleWithScreenSize"});
    f("referenceResolution", referenceResolution);
    f("screenMatchMode", screenMatchMode, {"MatchWidthOrHeight", "Expand", "Shrink"});
    f("matchWidthOrHeight", matchWidthOrHeight);
    f("scaleFactor", scaleFactor);
    f("referencePixelsPerUnit", referencePixelsPerUnit);
  }
};

}  // namespace rt
