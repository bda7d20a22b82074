#pragma once
// Sizes its own rect to the minimum or preferred size of its object's layout (a layout group
// on it, a text, a layout element), per axis. The rect keeps its anchors and pivot, so it
// grows away from the pivot: content anchored at the top with its pivot there grows down.

#include "runtime/core/component.h"
#include "runtime/core/fields.h"
#include "runtime/core/registry.h"
#include "runtime/ui/layout/layout_interfaces.h"

namespace rt {

class ContentSizeFitter : public Behaviour, public ILayoutSelfController {
  RT_COMPONENT(ContentSizeFitter, Behaviour)

 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void SetLayoutHorizontal() override { Fit(0, horizontalFit); }
  void SetLayoutVertical() override { Fit(1, verticalFit); }

  void Fields(FieldVisitor& f) override;

 protected:
  void Awake() override;

 private:
  void Fit(int axis, FitMode mode);
};

}  // namespace rt
