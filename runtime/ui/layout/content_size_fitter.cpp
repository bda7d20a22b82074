/*
 * Joins the layout pass on Awake and then, for each axis with a fit mode, asks for the size the
 * object's layout reports and applies it to the rect.
 */
#include "runtime/ui/layout/content_size_fitter.h"

#include "runtime/core/rect_transform.h"
#include "runtime/ui/layout/layout_system.h"
#include "runtime/ui/layout/layout_utility.h"

namespace rt {

void ContentSizeFitter::Awake() {
  JoinLayoutPass(this);
}

void ContentSizeFitter::Fields(FieldVisitor& f) {
  Behaviour::Fields(f);
  f("horizontalFit", horizontalFit, {"Unconstrained", "MinSize", "PreferredSize"});
  f("verticalFit", verticalFit, {"Unconstrained", "MinSize", "PreferredSize"});
}

void ContentSizeFitter::Fit(int axis, FitMode mode) {
  // Returns before the rect is touched, so an unconstrained axis keeps the size it has.
  if (mode == FitMode::Unconstrained) return;
  RectTransform& rect = *transform();
  const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis)
                                              : LayoutUtility::GetPreferredSize(rect, axis);
  LayoutUtility::SetSizeWithCurrentAnchors(rect, axis, size);
}

}  // namespace rt
