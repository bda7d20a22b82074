/*
 * Runs onClick for a click with button 0, while the control is interactable.
 */
#include "runtime/ui/button.h"

namespace rt {

void Button::Fields(FieldVisitor& f) {
  Selectable::Fields(f);
  f("onClick", onClick);
}

void Button::OnPointerClick(PointerEventData& data) {
  if (data.button != 0 || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace rt
