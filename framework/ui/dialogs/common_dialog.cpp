/*
 * Every static opener ends in Show, which packs seven values as open arguments; OnUIShowArgs
 * receives them in the same order, fills the labels and wires both buttons to Answer. Answer
 * completes a waiting task, closes the top group and then runs the chosen action. ConfirmAsync
 * passes no actions: it attaches a task source to the dialog it has just opened, and Abandon
 * completes that source with false when the dialog closes or is destroyed unanswered.
 */
#include "framework/ui/dialogs/common_dialog.h"

#include <stdexcept>

#include "framework/localization/localized_util.h"
#include "framework/ui/stack/mod_menu.h"
#include "framework/ui/widgets/banner_hook.h"
#include "runtime/core/fields.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/log.h"
#include "runtime/core/methods.h"
#include "runtime/core/rect_transform.h"

namespace xq {

namespace {

constexpr const char* kConfirmKey = "COMMON_DIALOG";
constexpr const char* kCancelKey = "MOD_NETWORK_START_2";

// An absent text and an empty one both count as nothing to show.
bool HasText(const CommonDialog::Text& text) {
  return text && !text->empty();
}

// Shows the text's object with the text, or hides it when there is nothing to show.
void ShowOrHide(rt::Text& label, const CommonDialog::Text& text) {
  label.gameObject()->SetActive(HasText(text));
  if (HasText(text)) label.set_text(*text);
}

}  // namespace

const std::vector<std::string> CommonDialog::UINames = {"UI/AlphaBGBlock", "UI/CommonDialog"};

void CommonDialog::Fields(rt::FieldVisitor& f) {
  UIBehaviour::Fields(f);
  f("TitleText", TitleText, rt::Optional);
  f("ContentText", ContentText);
  f("ConfirmText", ConfirmText);
  f("CancelText", CancelText);
  f("BtnConfirm", BtnConfirm);
  f("BtnCancel", BtnCancel);
  f("goCancelBtn", goCancelBtn);
}

void CommonDialog::Methods(rt::MethodTable& m) {
  UIBehaviour::Methods(m);
  m.Add("OnCloseClick", &CommonDialog::OnCloseClick);
}

// The order and types of the packed values must match OnUIShowArgs, or opening throws
// rt::ArgsMismatch. The parameters are already Text and Action, so a caller's nullopt or nullptr
// is packed with the right type.
ZUI::UIGroupPtr CommonDialog::Show(Text title, Text content, Text confirmText, Text cancelText,
                                   Action confirmAction, Action cancelAction, bool isBtn) {
  ZUI::ModMenu* menu = ZUI::ModMenu::InsOr("CommonDialog");
  if (!menu) return nullptr;
  return menu->Overlay(UINames,
                       rt::MakeArgs(std::move(title), std::move(content), std::move(confirmText),
                                    std::move(cancelText), std::move(confirmAction),
                                    std::move(cancelAction), isBtn));
}

ZUI::UIGroupPtr CommonDialog::Alert(Text content, Action confirmAction) {
  return Alert(std::move(content), LocalizedUtil::t(kConfirmKey), std::move(confirmAction));
}

// Without a cancel text the cancel button is hidden and the confirm button centred. The close
// control stays shown; it answers false and, as the cancel action is null, just closes the dialog.
ZUI::UIGroupPtr CommonDialog::Alert(Text content, Text confirmText, Action confirmAction) {
  return Show(std::nullopt, std::move(content), std::move(confirmText), std::nullopt,
              std::move(confirmAction), nullptr, true);
}

ZUI::UIGroupPtr CommonDialog::Confirm(Text content, Action confirmAction, Action cancelAction,
                                      bool isBtn) {
  return Confirm(std::move(content), LocalizedUtil::t(kConfirmKey), LocalizedUtil::t(kCancelKey),
                 std::move(confirmAction), std::move(cancelAction), isBtn);
}

ZUI::UIGroupPtr CommonDialog::Confirm(Text content, Text confirmText, Text cancelText,
                                      Action confirmAction, Action cancelAction, bool isBtn) {
  return Show(std::nullopt, std::move(content), std::move(confirmText), std::move(cancelText),
              std::move(confirmAction), std::move(cancelAction), isBtn);
}

rt::Task<bool> CommonDialog::ConfirmAsync(Text title, Text content, Text confirmText,
                                          Text cancelText, bool isBtn) {
  rt::TaskSource<bool> source;
  // An exception from opening is kept in the source and surfaces where the task is awaited.
  try {
    // Only an absent text takes the default. An empty one stays empty and hides its button: with
    // "" and nullopt, just the cancel button appears, under its default label.
    if (!confirmText) confirmText = LocalizedUtil::t(kConfirmKey);
    if (!cancelText) cancelText = LocalizedUtil::t(kCancelKey);
    ZUI::UIGroupPtr group = Show(std::move(title), std::move(content), std::move(confirmText),
                                 std::move(cancelText), nullptr, nullptr, isBtn);
    // The dialog is taken from the group just opened, which ties the answer to this call even when
    // other common dialogs are open.
    CommonDialog* dialog = group ? group->GetComponent<CommonDialog>() : nullptr;
    if (!dialog) throw std::runtime_error("the common dialog could not be opened");
    dialog->source_ = source;
  } catch (...) {
    source.SetException(std::current_exception());
  }
  co_return co_await source.task();
}

void CommonDialog::OnUIShowArgs(Text title, Text content, Text confirmText, Text cancelText,
                                Action confirmAction, Action cancelAction, bool isBtn) {
  if (TitleText) ShowOrHide(*TitleText, title);
  goCancelBtn->SetActive(isBtn);
  ShowOrHide(*ContentText, content);
  // An absent text clears the label, so words from an earlier showing cannot remain.
  ConfirmText->set_text(confirmText.value_or(""));
  CancelText->set_text(cancelText.value_or(""));
  PlaceButtons(HasText(confirmText), HasText(cancelText));
  confirmAction_ = std::move(confirmAction);
  cancelAction_ = std::move(cancelAction);
  // Listeners left from an earlier showing would make one press call Answer twice and close a
  // second group.
  BtnConfirm->onClick.RemoveAllListeners();
  BtnCancel->onClick.RemoveAllListeners();
  BtnConfirm->onClick.AddListener([this] { Answer(true); });
  BtnCancel->onClick.AddListener([this] { Answer(false); });
  BannerHook::ShowBanner("");
}

void CommonDialog::Awake() {
  UIBehaviour::Awake();
  // The parent of a button is its slot in the row. The template positions must be read before
  // PlaceButtons moves a slot, since a lone button's x is set to 0.
  confirmX_ = BtnConfirm->transform()->parent()->anchoredPosition().x;
  cancelX_ = BtnCancel->transform()->parent()->anchoredPosition().x;
}

void CommonDialog::PlaceButtons(bool confirmShown, bool cancelShown) {
  const auto place = [](rt::RectTransform& slot, bool shown, float x) {
    slot.gameObject()->SetActive(shown);
    slot.set_anchoredPosition({x, slot.anchoredPosition().y});
  };
  // With template slots at -150 and 150, two buttons keep those places; confirm alone moves to 0,
  // and the next showing with both puts it back at -150. The y of a slot is left as it is.
  const bool both = confirmShown && cancelShown;
  place(*BtnConfirm->transform()->parent(), confirmShown, both ? confirmX_ : 0);
  place(*BtnCancel->transform()->parent(), cancelShown, both ? cancelX_ : 0);
}

void CommonDialog::Answer(bool confirmed) {
  // Copied to a local because closing with destroy may end this dialog before the action runs;
  // nothing after Back may touch a member.
  const Action action = confirmed ? confirmAction_ : cancelAction_;
  if (source_) source_->SetResult(confirmed);
  // The source is emptied before Back, so that Abandon, called while closing, does not set a
  // second result.
  source_.reset();
  if (ZUI::ModMenu* menu = ZUI::ModMenu::Ins) menu->Back(true);
  // Runs after the close, so a dialog opened by the action is not the one that Back removes.
  if (action) action();
}

// A dialog that leaves the screen unanswered answers false, so that no caller waits for ever.
void CommonDialog::Abandon() {
  if (source_) source_->SetResult(false);
  source_.reset();
}

void CommonDialog::OnUIClose() {
  UIBehaviour::OnUIClose();
  Abandon();
}

void CommonDialog::OnDestroy() {
  // Covers destruction without a close; after a normal close the source is already empty and this
  // does nothing.
  Abandon();
  UIBehaviour::OnDestroy();
}

}  // namespace xq
