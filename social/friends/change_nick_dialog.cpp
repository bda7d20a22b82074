/*
 * Opens the nickname screen as an overlay with the given name as its one argument, and supplies
 * the title key.
 */
#include "social/friends/change_nick_dialog.h"

#include "runtime/core/args.h"

namespace xq {

ZUI::UIGroupPtr ChangeNickDialog::Show(const std::string& name) {
  return Keep(OpenOverlay({"UI/AlphaBG", "UI/ChangeNickDialog"}, rt::MakeArgs(name)));
}

std::string_view ChangeNickDialog::TitleKey() const {
  return "UI_PLACEHOLDER_CHANGENICKDIALOG";
}

}  // namespace xq
