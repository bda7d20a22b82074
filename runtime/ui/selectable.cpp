/*
 * Keeps the pressed and hovered flags from pointer events and turns them, with the control's
 * usability, into a tint on the target graphic. UpdateTint works the state out afresh on each
 * call, and LateUpdate repeats it every frame.
 */
#include "runtime/ui/selectable.h"

#include "runtime/core/gameobject.h"
#include "runtime/ui/canvas_group.h"

namespace rt {

void Selectable::set_interactable(bool on) {
  interactable_ = on;
  UpdateTint();
}

bool Selectable::IsInteractable() const {
  return interactable_ && isActiveAndEnabled() && GroupsAllowInteraction(gameObject());
}

Graphic* Selectable::targetGraphic() const {
  if (Graphic* g = targetGraphic_.get()) return g;
  return gameObject() ? gameObject()->GetComponent<Graphic>() : nullptr;
}

void Selectable::Fields(FieldVisitor& f) {
  Script::Fields(f);
  f("interactable", interactable_);
  f("targetGraphic", targetGraphic_, Optional);
  f("colors", colors);
}

void Selectable::OnPointerDown(PointerEventData& data) {
  if (data.button != 0 || !IsInteractable()) return;
  pressed_ = true;
  UpdateTint();
}

void Selectable::OnPointerUp(PointerEventData& data) {
  // Usability isn't checked here, so a control switched off during a press still lets go of it.
  if (data.button != 0) return;
  pressed_ = false;
  UpdateTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  hovered_ = true;
  UpdateTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
  hovered_ = false;
  UpdateTint();
}

void Selectable::OnEnable() {
  UpdateTint();
}

void Selectable::OnDisable() {
  // Without this, a control disabled under the pointer would look pressed or hovered when enabled
  // again.
  pressed_ = hovered_ = false;
  if (Graphic* g = targetGraphic()) g->set_tint(Color::White());
}

void Selectable::LateUpdate() {
  UpdateTint();
}

void Selectable::UpdateTint() {
  Graphic* g = targetGraphic();
  if (!g || !isActiveAndEnabled()) return;
  // The order is the priority: disabled hides pressed, and pressed hides hovered.
  if (!IsInteractable()) {
    g->set_tint(colors.disabledColor);
  } else if (pressed_) {
    g->set_tint(colors.pressedColor);
  } else if (hovered_) {
    g->set_tint(colors.highlightedColor);
  } else {
    g->set_tint(colors.normalColor);
  }
}

}  // namespace rt
