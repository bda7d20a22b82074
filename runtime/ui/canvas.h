#pragma once
// A canvas: the root of a drawn UI tree. A root canvas (one with no canvas above it) fills
// the screen: in the layout phase its rect becomes the screen size divided by its scale
// factor, scaled back up to cover the screen exactly, so that its world space is screen
// pixels with the origin at the lower left. Canvases draw in the order of their sort order
// (ties: the order of the tree); a canvas below another draws with it, unless it overrides
// the sorting and so draws in that order with a sort order of its own.

#include <string_view>

#include "runtime/core/component.h"
#include "runtime/core/fields.h"
#include "runtime/core/registry.h"

namespace rt {

class Canvas : public Behaviour {
  RT_COMPONENT(Canvas, Behaviour)

 public:
  int sortOrder() const { return sortOrder_; }
  void set_sortOrder(int order) { sortOrder_ = order; }
  bool overrideSorting() const { return overrideSorting_; }
  void set_overrideSorting(bool on) { overrideSorting_ = on; }

  // No enabled canvas above it.
  bool isRootCanvas() const;
  // The root canvas it belongs to (itself for a root).
  Canvas* rootCanvas() const;
  // The root canvas's factor from canvas units to screen pixels (from its scaler, else 1).
  float scaleFactor() const;
  // Draws in its own place in the canvas order: a root, or an overriding nested canvas.
  bool sortsOnItsOwn() const { return isRootCanvas() || overrideSorting_; }

  void Fields(FieldVisitor& f) override {
    Behaviour::Fields(f);
    f("sortOrder", sortOrder_);
    f("overrideSorting", overrideSorting_);
  }

 protected:
  void Awake() override;

 private:
  int sortOrder_ = 0;
  bool overrideSorting_ = false;
};

}  // namespace rt
