/*
 * Holds what graphics share: their serialized fields, the grey check and a rectangular hit test.
 */
#include "runtime/ui/graphic.h"

#include "runtime/assets/material.h"
#include "runtime/core/rect_transform.h"
#include "runtime/core/world.h"
#include "runtime/ui/canvas_system.h"

namespace rt {

void Graphic::Awake() {
  // The result is dropped; the call is there to have the world's canvas system in place once a
  // graphic exists.
  World::Get().Extension<CanvasSystem>();
}

void Graphic::Fields(FieldVisitor& f) {
  Behaviour::Fields(f);
  f("color", color_);
  f("raycastTarget", raycastTarget_);
  f("material", material, Optional);
}

bool Graphic::grey() const {
  return material && material->shader() == "UI/Default-Grey";
}

bool Graphic::Contains(Vec2 screenPoint) const {
  const RectTransform* t = transform();
  // Tested in local space, so rotation and scale are accounted for.
  return t->rect().Contains(t->InverseTransformPoint(screenPoint));
}

}  // namespace rt
