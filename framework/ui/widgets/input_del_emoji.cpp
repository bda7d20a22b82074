/*
 * Filters a text field's input through a list of compiled patterns and copies its text to two
 * optional labels. Awake compiles the patterns set in data, adds two built-in ones, then hooks the
 * field's validator, which asks Allows about each character. The callbacks capture this object, so
 * OnDestroy takes them off the field again.
 */
#include "framework/ui/widgets/input_del_emoji.h"

#include "runtime/core/gameobject.h"
#include "runtime/core/log.h"
#include "runtime/ui/input_field.h"
#include "runtime/ui/text.h"

namespace xq {

void InputDelEmoji::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("patterns", patterns);
  f("input", input, rt::Optional);
  f("tex", tex, rt::Optional);
  f("tex1", tex1, rt::Optional);
}

void InputDelEmoji::AddPatterns(std::string pattern) {
  std::string error;
  std::optional<CodePointPattern> compiled = CodePointPattern::Compile(pattern, &error);
  if (!compiled) {
    rt::Log::Error("InputDelEmoji: pattern " + pattern + " does not compile: " + error);
    return;
  }
  // The compiled form is added even when the string is already listed, so a pattern given twice is
  // tested twice but appears once in patterns.
  compiled_.push_back(std::move(*compiled));
  if (std::find(patterns.begin(), patterns.end(), pattern) == patterns.end()) {
    patterns.push_back(std::move(pattern));
  }
}

// Removes the built-in patterns too, after which Allows accepts every character until a pattern is
// added.
void InputDelEmoji::ClearPatterns() {
  patterns.clear();
  compiled_.clear();
}

bool InputDelEmoji::Allows(char32_t c) const {
  for (const CodePointPattern& p : compiled_) {
    if (p.Matches(c)) return false;
  }
  return true;
}

void InputDelEmoji::Awake() {
  std::vector<std::string> given;
  // Moving the list aside lets AddPatterns refill patterns during the loop, and leaves out strings
  // that do not compile.
  given.swap(patterns);
  for (std::string& p : given) AddPatterns(std::move(p));
  AddPatterns("\\p{Cs}");
  AddPatterns("[\\u2702-\\u27B0]");

  if (!input) input = gameObject()->GetComponent<rt::InputField>();
  rt::InputField* field = input.get();
  if (!field) return;
  field->onValidateInput = [this](const std::string&, int, char32_t c) -> char32_t {
    // A result of 0 makes the field drop the character.
    return Allows(c) ? c : 0;
  };
  endEditListener_ = field->onEndEdit.AddListener([this](const std::string& text) {
    if (rt::Text* t = tex.get()) t->set_text(text);
  });
  changeListener_ = field->onValueChanged.AddListener([this](const std::string& text) {
    lastStr = text;
    if (rt::Text* t = tex1.get()) t->set_text(text);
  });
}

void InputDelEmoji::OnDestroy() {
  rt::InputField* field = input.get();
  if (!field) return;
  field->onValidateInput = nullptr;
  field->onEndEdit.RemoveListener(endEditListener_);
  field->onValueChanged.RemoveListener(changeListener_);
}

}  // namespace xq
