/*
 * Adapts objects to the current language as each component wakes: ShowByLang switches objects on
 * or off by looking the language up in a name list, and ViLanguageText sets the size limits of a
 * best-fit text. Both read the language in Awake only, so a later change does not reach them.
 */
#include "framework/ui/widgets/show_by_lang.h"

#include <algorithm>

#include "framework/localization/localization.h"
#include "runtime/core/fields.h"

namespace xq {

void ShowByLang::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("langs", langs);
  f("show", show);
  f("Targets", Targets);
}

void ShowByLang::Awake() {
  const std::string_view current = LanguageName(Localization::Language());
  const bool listed = std::find(langs.begin(), langs.end(), current) != langs.end();
  // With langs holding "zh" and show false, "en" is not listed, false equals false, and the
  // targets appear. An empty langs lists no language.
  const bool visible = listed == show;
  if (Targets.empty()) {
    gameObject()->SetActive(visible);
    return;
  }
  for (const auto& target : Targets) {
    if (rt::GameObject* go = target.get()) go->SetActive(visible);
  }
}

void ViLanguageText::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("viMaxSize", viMaxSize);
  f("enMaxSize", enMaxSize);
  f("enMinSize", enMinSize);
  f("zhMaxSize", zhMaxSize);
  f("zhMinSize", zhMinSize);
  f("text", text, rt::Optional);
}

void ViLanguageText::Awake() {
  if (!text) text = gameObject()->GetComponent<rt::Text>();
  rt::Text* t = text.get();
  if (!t || !t->bestFit) return;
  switch (Localization::Language()) {
    case LanguageEnum::vi:
      // Only this case sets fontSize as well, and its minimum is fixed rather than a field.
      t->fontSize = t->maxSize = viMaxSize;
      t->minSize = 10;
      break;
    case LanguageEnum::en:
      t->maxSize = enMaxSize;
      t->minSize = enMinSize;
      break;
    case LanguageEnum::zh:
    case LanguageEnum::zht:
      t->maxSize = zhMaxSize;
      t->minSize = zhMinSize;
      break;
    default:
      // Any other language keeps the sizes the text already has.
      break;
  }
}

}  // namespace xq
