#pragma once
// A one-line text field. A click on it (while it can be used) starts editing: from then on it
// is the selected object and takes the text typed each frame, character by character, until
// Return or Enter submits it, another object is selected, or it is disabled; any of these ends
// the editing and runs onEndEdit once with the text.
//
// A typed character is accepted only when all of these let it through, in this order: the
// content type (IntegerNumber: digits, and '-' in front; control characters never), the
// validation callback (which may return another character, or 0 to drop it), and the
// character limit (0: none; counted in characters, not bytes). Backspace removes the last
// character. Every accepted change runs onValueChanged with the new text.
//
// Setting the text from code applies the content type and the limit (not the callback). The
// text component shows the text (Password: one '*' per character); the placeholder graphic
// is shown only while the text is empty.

#include <functional>
#include <string>

#include "runtime/core/event.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/ui/selectable.h"

namespace rt {

class Text;

class InputField : public Selectable, public IPointerClickHandler {
  RT_COMPONENT(InputField, Selectable)

 public:
  enum class ContentType { Standard, IntegerNumber, Password };
  // (text so far, where the character goes (in characters), the character) -> the character
  // to insert, or 0 to drop it.
  using Validator = std::function<char32_t(const std::string&, int, char32_t)>;

  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  Event<std::string> onValueChanged;
  Event<std::string> onEndEdit;
  Validator onValidateInput;

  const std::string& text() const { return text_; }
  void set_text(std::string text) { SetText(std::move(text), true); }
  void SetTextWithoutNotify(std::string text) { SetText(std::move(text), false); }
  int characterLimit() const { return characterLimit_; }
  void set_characterLimit(int limit);
  ContentType contentType() const { return contentType_; }
  void set_contentType(ContentType type);

  // Being edited.
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  void Fields(FieldVisitor& f) override;
  std::string Describe() const override;
  void OnPointerClick(PointerEventData& data) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // Runs one typed character through the checks; true when it was added.
  bool Append(char32_t c);
  void Backspace();
  void SetText(std::string text, bool notify);
  // The text with the content type and the limit applied.
  std::string Conform(const std::string& text) const;
  bool TypeAllows(const std::string& before, char32_t c) const;
  void UpdateDisplay();

  std::string text_;
  int characterLimit_ = 0;
  ContentType contentType_ = ContentType::Standard;
  bool focused_ = false;
};

}  // namespace rt
