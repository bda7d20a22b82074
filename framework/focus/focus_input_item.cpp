/*
 * Remembers a field's text on focus and while it is edited, and writes it back when it differs at
 * any other moment of the focus.
 */
#include "framework/focus/focus_input_item.h"

#include "runtime/core/gameobject.h"
#include "runtime/core/world.h"
#include "runtime/ui/event_system.h"
#include "runtime/ui/input_field.h"

namespace xq::ZPlugin::Focus {

void FocusInputItem::Fields(rt::FieldVisitor& f) {
  FocusItem::Fields(f);
  f("inputItem", inputItem, rt::Optional);
}

rt::InputField* FocusInputItem::Field() {
  if (!inputItem) inputItem = gameObject()->GetComponent<rt::InputField>();
  return inputItem.get();
}

void FocusInputItem::OnFocused() {
  FocusItem::OnFocused();
  isFoucsed = true;
  if (rt::InputField* field = Field()) strInput = field->text();
}

void FocusInputItem::OnLostFocuse() {
  FocusItem::OnLostFocuse();
  isFoucsed = false;
}

void FocusInputItem::Update() {
  rt::InputField* field = isFoucsed ? Field() : nullptr;
  if (!field) return;
  if (field->isFocused()) {
    strInput = field->text();
  } else if (field->text() != strInput) {
    // Text that other code sets while the item is focused but not being edited is overwritten here
    // too.
    field->set_text(strInput);
  }
}

// Leaves out the base method, which raises OnGetFocus only with ClickEnable set, so the selection
// has to be cleared here as well.
void FocusGuideItem::OnFocused() {
  OnGetFocus.Invoke();
  rt::World::Get().Extension<rt::EventSystem>().SetSelectedGameObject(nullptr);
}

}  // namespace xq::ZPlugin::Focus
