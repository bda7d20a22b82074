#pragma once
// A plain notice: a title, a text and one button that closes it.

#include <array>
#include <string>

#include "framework/ui/stack/ui_behaviour.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"

namespace rt {
class Button;
class Text;
}  // namespace rt

namespace xq {

class NoticeDialog final : public ZUI::UIBehaviour {
  RT_COMPONENT(NoticeDialog, ZUI::UIBehaviour)

 public:
  static constexpr std::array<const char*, 2> UINames = {"UI/AlphaBGBlock", "UI/NoticeDialog"};

  rt::Ref<rt::Text> TitleText, ContentText;  // optional
  rt::Ref<rt::Button> BtnConfirm;

  // An empty title or content hides its element.
  static void Show(const std::string& title, const std::string& content);

  void OnUIShowArgs(std::string title, std::string content);
  rt::ArgsReceiver* ShowArgsReceiver() override { return ShowArgs(&NoticeDialog::OnUIShowArgs); }
  void Fields(rt::FieldVisitor& f) override;
};

}  // namespace xq
