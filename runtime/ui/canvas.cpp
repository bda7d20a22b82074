/*
 * Places a canvas among nested ones by walking up its parents, skipping disabled canvases, and
 * takes the scale from the topmost one found.
 */
#include "runtime/ui/canvas.h"

#include "runtime/core/gameobject.h"
#include "runtime/core/world.h"
#include "runtime/ui/canvas_scaler.h"
#include "runtime/ui/canvas_system.h"

namespace rt {
namespace {

Canvas* EnabledCanvasAbove(const Canvas& canvas) {
  // Starts at the parent, so canvases on the same object do not count as above.
  for (RectTransform* t = canvas.transform()->parent(); t; t = t->parent()) {
    for (Canvas* c : t->gameObject()->GetComponents<Canvas>()) {
      if (c->enabled()) return c;
    }
  }
  return nullptr;
}

}  // namespace

void Canvas::Awake() {
  World::Get().Extension<CanvasSystem>();
}

bool Canvas::isRootCanvas() const {
  // The first test guards the walk, which needs an object to start from.
  return !gameObject() || !EnabledCanvasAbove(*this);
}

Canvas* Canvas::rootCanvas() const {
  const Canvas* c = this;
  while (Canvas* above = EnabledCanvasAbove(*c)) c = above;
  return const_cast<Canvas*>(c);
}

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  // Only the root's scaler is read; one on a nested canvas has no effect here.
  const CanvasScaler* scaler = root->gameObject()->GetComponent<CanvasScaler>();
  if (!scaler) return 1;
  const ScreenState& screen = World::Get().screen();
  return scaler->ComputeScale({float(screen.width()), float(screen.height())});
}

}  // namespace rt
