#include "runtime/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace rt {

float CanvasScaler::ComputeScale(Vec2 screen) const {
  if (!enabled()) return 1;
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) {
    return 1;
  }
  const float wr = screen.x / referenceResolution.x;
  const float hr = screen.y / referenceResolution.y;
  switch (screenMatchMode) {
    case MatchMode::Expand:
      return std::min(wr, hr);
    case MatchMode::Shrink:
      return std::max(wr, hr);
    case MatchMode::MatchWidthOrHeight:
      break;
  }
  // A blend in log space, so that halving one ratio and doubling the other cancel out.
  const float t = std::clamp(matchWidthOrHeight, 0.f, 1.f);
  return std::exp2(std::log2(wr) * (1 - t) + std::log2(hr) * t);
}

}  // namespace rt
