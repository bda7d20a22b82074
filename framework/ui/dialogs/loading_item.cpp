/*
 * Switches the label's object by whether a text was given; hiding leaves the old string in the
 * label.
 */
#include "framework/ui/dialogs/loading_item.h"

#include "runtime/core/fields.h"
#include "runtime/core/gameobject.h"

namespace xq {

void LoadingItem::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("Text", Text);
}

void LoadingItem::SetText(const std::optional<std::string>& text) {
  Text->gameObject()->SetActive(text.has_value());
  if (text) Text->set_text(*text);
}

}  // namespace xq
