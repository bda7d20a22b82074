#pragma once
// Keeps emoji out of a text field: every typed or pasted character that matches one of the
// patterns is dropped (its neighbours stay). From when it is created the patterns hold
// "\p{Cs}" (characters outside the basic plane) and "[\u2702-\u27B0]" (dingbats), after any
// set in data. It mirrors the field's text into `tex` when editing ends and into `tex1` on
// every change.

#include <string>
#include <vector>

#include "framework/ui/widgets/code_point_pattern.h"
#include "runtime/core/fields.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"

namespace rt {
class InputField;
class Text;
}  // namespace rt

namespace xq {

class InputDelEmoji : public rt::Script {
  RT_COMPONENT(InputDelEmoji, rt::Script)

 public:
  std::vector<std::string> patterns;
  rt::Ref<rt::InputField> input;  // the field on its own object when not set
  rt::Ref<rt::Text> tex;
  rt::Ref<rt::Text> tex1;
  std::string lastStr;  // the text at the last change

  // A pattern that does not compile is logged and left out.
  void AddPatterns(std::string pattern);
  void ClearPatterns();
  // Whether a character may go into the field.
  bool Allows(char32_t c) const;

  void Fields(rt::FieldVisitor& f) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<CodePointPattern> compiled_;
  uint64_t endEditListener_ = 0, changeListener_ = 0;
};

}  // namespace xq
