/*
 * Keeps the edited string, its display and its listeners in step. Text set from code is filtered
 * as a whole by Conform, while typed text goes through Append one character at a time; both rely
 * on TypeAllows. Update feeds the frame's input in while the field is focused, and each way of
 * ending the editing passes through DeactivateInputField.
 */
#include "runtime/ui/input_field.h"

#include "framework/json/utf8.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/guard.h"
#include "runtime/core/world.h"
#include "runtime/input/input.h"
#include "runtime/ui/event_system.h"
#include "runtime/ui/text.h"

namespace rt {
namespace {

bool IsControl(char32_t c) {
  return c < 0x20 || c == 0x7F;
}

EventSystem& Events() {
  return World::Get().Extension<EventSystem>();
}

}  // namespace

void InputField::Fields(FieldVisitor& f) {
  Selectable::Fields(f);
  f("textComponent", textComponent, Optional);
  f("placeholder", placeholder, Optional);
  f("text", text_);
  f("characterLimit", characterLimit_);
  f("contentType", contentType_, {"Standard", "IntegerNumber", "Password"});
  f("onValueChanged", onValueChanged);
  f("onEndEdit", onEndEdit);
}

std::string InputField::Describe() const {
  return std::string("\"").append(text_).append(focused_ ? "\" editing" : "\"");
}

void InputField::set_characterLimit(int limit) {
  characterLimit_ = limit;
  // Setting the current text again filters it by the new limit and notifies only if that shortens
  // it: "12345" with a limit of 3 becomes "123".
  set_text(text_);
}

void InputField::set_contentType(ContentType type) {
  contentType_ = type;
  set_text(text_);
}

bool InputField::TypeAllows(const std::string& before, char32_t c) const {
  if (IsControl(c)) return false;
  if (contentType_ != ContentType::IntegerNumber) return true;
  if (c >= U'0' && c <= U'9') return true;
  // A minus sign is judged by what stands before it, so "-5" passes and the sign in "5-" is
  // dropped. A lone "-" is accepted too, so listeners can receive text that is not yet a number.
  return c == U'-' && before.empty();
}

std::string InputField::Conform(const std::string& text) const {
  std::string kept;
  int count = 0;
  for (char32_t c : xq::utf8::DecodeText(text)) {
    // The limit counts the characters kept, not those read: as an integer with a limit of 3,
    // "a1b2c34" gives "123".
    if (characterLimit_ > 0 && count >= characterLimit_) break;
    // Checked against what has been kept so far, not the source text, so in "a-1" the sign still
    // counts as leading once the letter is gone.
    if (!TypeAllows(kept, c)) continue;
    xq::utf8::Append(kept, c);
    ++count;
  }
  return kept;
}

void InputField::SetText(std::string text, bool notify) {
  std::string next = Conform(text);
  if (next == text_) {
    // Unchanged text still refreshes the display, but listeners are not told.
    UpdateDisplay();
    return;
  }
  text_ = std::move(next);
  UpdateDisplay();
  // Listeners run last, when the text and the display already agree, so one of them may set the
  // text again.
  if (notify) onValueChanged.Invoke(text_);
}

bool InputField::Append(char32_t c) {
  if (!TypeAllows(text_, c)) return false;
  // Serves both as the insert position given to the callback and as the length tested against the
  // limit.
  const int at = static_cast<int>(xq::utf8::DecodeText(text_).size());
  if (onValidateInput) {
    // Starting from 0 means that a callback which delivers no character drops the typed one.
    char32_t replaced = 0;
    GuardedHook("onValidateInput", *this, [&] { replaced = onValidateInput(text_, at, c); });
    c = replaced;
    // The replacement has to pass the type check as well, so the callback cannot put a letter into
    // an integer field.
    if (c == 0 || !TypeAllows(text_, c)) return false;
  }
  if (characterLimit_ > 0 && at >= characterLimit_) return false;
  xq::utf8::Append(text_, c);
  UpdateDisplay();
  onValueChanged.Invoke(text_);
  return true;
}

void InputField::Backspace() {
  // Works on decoded characters, because cutting a byte off the string could split a character
  // that takes several bytes in UTF-8.
  std::u32string chars = xq::utf8::DecodeText(text_);
  if (chars.empty()) return;
  chars.pop_back();
  text_ = xq::utf8::EncodeText(chars);
  UpdateDisplay();
  onValueChanged.Invoke(text_);
}

void InputField::UpdateDisplay() {
  if (Text* shown = textComponent.get()) {
    if (contentType_ == ContentType::Password) {
      shown->set_text(std::string(xq::utf8::DecodeText(text_).size(), '*'));
    } else {
      shown->set_text(text_);
    }
  }
  if (Graphic* hint = placeholder.get()) hint->set_enabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  // A field that was being edited until now sees the changed selection in its own Update and ends
  // its editing there.
  Events().SetSelectedGameObject(gameObject());
  focused_ = true;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the selection changes and the listeners run, so a call that comes back here
  // returns at once and onEndEdit is not run twice.
  focused_ = false;
  // The selection is cleared only while it is still this object; otherwise the newly selected one
  // would lose it.
  if (Events().currentSelectedGameObject() == gameObject()) Events().SetSelectedGameObject(nullptr);
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& data) {
  if (data.button == 0) ActivateInputField();
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  UpdateDisplay();
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::Update() {
  if (!focused_) return;
  // Comes before the input is read, so text typed after the selection moved away does not land in
  // this field.
  if (Events().currentSelectedGameObject() != gameObject() || !IsInteractable()) {
    DeactivateInputField();
    return;
  }
  // Control characters in the typed text (a backend's '\b' or '\n') are dropped: the keys
  // themselves edit and submit. A listener may end the editing meanwhile: the rest is dropped.
  for (char32_t c : xq::utf8::DecodeText(Input::inputString())) {
    if (!focused_) return;
    Append(c);
  }
  // Runs after the typed characters, so a Backspace in the same frame removes the last of them.
  // The focus is tested again because a listener may have ended the editing.
  if (focused_ && Input::GetKeyDown(Key::Backspace)) Backspace();
  if (focused_ && (Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::KeypadEnter))) {
    DeactivateInputField();
  }
}

}  // namespace rt
