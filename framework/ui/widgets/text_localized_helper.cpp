/*
 * Sets the Text on the same object once, in Awake, from what LocalizedUtil gives for Key, so a Key
 * changed later does not reach the label.
 */
#include "framework/ui/widgets/text_localized_helper.h"

#include "framework/localization/localized_util.h"
#include "runtime/core/fields.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/log.h"
#include "runtime/ui/text.h"

namespace xq {

void TextLocalizedHelper::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("Key", Key);
}

void TextLocalizedHelper::Awake() {
  auto* text = gameObject()->GetComponent<rt::Text>();
  if (!text) {
    rt::Log::Error("没有找到Text组件");
    return;
  }
  text->set_text(LocalizedUtil::ToLocalized(Key));
}

void TextHelper::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("Key", Key, rt::Optional);
  f("OriginStringValue", OriginStringValue, rt::Optional);
}

// An empty Key leaves the label as it is, and a missing Text is passed over without a log entry.
void TextHelper::Awake() {
  if (Key.empty()) return;
  if (auto* text = gameObject()->GetComponent<rt::Text>())
    text->set_text(LocalizedUtil::ToLocalized(Key));
}

}  // namespace xq
