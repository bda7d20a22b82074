#pragma once
// Free-text feedback to the game server.

#include "framework/ui/stack/ui_behaviour.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"

namespace rt {
class InputField;
}  // namespace rt

namespace xq {

class ReportDialog final : public ZUI::UIBehaviour {
  RT_COMPONENT(ReportDialog, ZUI::UIBehaviour)

 public:
  static constexpr const char* kTemplate = "UI/ReportDialog";
  static constexpr const char* kAction = "User.Feedback";

  rt::Ref<rt::InputField> editBox;

  static void Show();
  // Only an empty text is refused; one of spaces is sent as it is.
  void OnConfirmClick();

  void OnUIShow(const rt::Args& args) override;
  void Fields(rt::FieldVisitor& f) override;
  void Methods(rt::MethodTable& m) override;
};

}  // namespace xq
