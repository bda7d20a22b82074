#pragma once
// The common alert and confirm dialog, also awaitable. Each call opens one dialog group,
// ["UI/AlphaBGBlock", "UI/CommonDialog"], on the main stack. A button press closes the top
// group of the main stack and then runs its action; the close control (goCancelBtn) answers
// as the cancel button does.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/ui/stack/ui_behaviour.h"
#include "framework/ui/stack/ui_group.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/task.h"
#include "runtime/ui/button.h"
#include "runtime/ui/text.h"

namespace xq {

class CommonDialog final : public ZUI::UIBehaviour {
  RT_COMPONENT(CommonDialog, ZUI::UIBehaviour)

 public:
  using Text = std::optional<std::string>;
  using Action = std::function<void()>;

  static const std::vector<std::string> UINames;

  rt::Ref<rt::Text> TitleText, ContentText, ConfirmText, CancelText;
  rt::Ref<rt::Button> BtnConfirm, BtnCancel;
  rt::Ref<rt::GameObject> goCancelBtn;

  // The general form; the seven values are the open arguments, in this order. No group when
  // the main stack or the templates are missing (logged).
  static ZUI::UIGroupPtr Show(Text title, Text content, Text confirmText, Text cancelText,
                              Action confirmAction, Action cancelAction, bool isBtn);
  // One button, labelled with the localized "COMMON_DIALOG" unless a text is given.
  static ZUI::UIGroupPtr Alert(Text content, Action confirmAction);
  static ZUI::UIGroupPtr Alert(Text content, Text confirmText, Action confirmAction);
  // Confirm and cancel, labelled "COMMON_DIALOG" and "MOD_NETWORK_START_2" unless given.
  static ZUI::UIGroupPtr Confirm(Text content, Action confirmAction, Action cancelAction,
                                 bool isBtn);
  static ZUI::UIGroupPtr Confirm(Text content, Text confirmText, Text cancelText,
                                 Action confirmAction, Action cancelAction, bool isBtn);
  // True for the confirm button, false for cancel, and false when the dialog closes without
  // an answer (something else closed it). Missing texts take the defaults above. The answer
  // belongs to the dialog this call opened: presses on other dialogs complete nothing. When
  // the dialog cannot be opened, awaiting the task throws.
  static rt::Task<bool> ConfirmAsync(Text title, Text content, Text confirmText, Text cancelText,
                                     bool isBtn);

  void OnUIShowArgs(Text title, Text content, Text confirmText, Text cancelText,
                    Action confirmAction, Action cancelAction, bool isBtn);
  rt::ArgsReceiver* ShowArgsReceiver() override { return ShowArgs(&CommonDialog::OnUIShowArgs); }
  void OnUIClose() override;

  void Fields(rt::FieldVisitor& f) override;
  void Methods(rt::MethodTable& m) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // A lone button sits in the middle of the row; two keep their places from the template.
  void PlaceButtons(bool confirmShown, bool cancelShown);
  void Answer(bool confirmed);
  void OnCloseClick() { Answer(false); }
  void Abandon();

  Action confirmAction_, cancelAction_;
  float confirmX_ = 0, cancelX_ = 0;
  std::optional<rt::TaskSource<bool>> source_;
};

}  // namespace xq
