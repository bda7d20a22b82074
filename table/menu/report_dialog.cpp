/*
 * Collects a text from the player and sends it to the server. Showing the dialog empties the box
 * and brings up the ad banner; confirming checks the text, sends it, and only a successful answer
 * thanks the player, reports the event and goes back.
 */
#include "table/menu/report_dialog.h"

#include <optional>

#include "core/client/client.h"
#include "core/connection/network_module.h"
#include "framework/json/jobject.h"
#include "framework/localization/localized_util.h"
#include "framework/ui/dialogs/common_tip.h"
#include "framework/ui/stack/mod_menu.h"
#include "framework/ui/stack/screens_by_name.h"
#include "platform/ads/ads_module.h"
#include "platform/analytics/analytics_module.h"
#include "runtime/core/fields.h"
#include "runtime/core/methods.h"
#include "runtime/ui/input_field.h"

namespace xq {

namespace {

[[maybe_unused]] const bool kNamed =
    ZUI::ScreensByName::Register("ReportDialog", [] { ReportDialog::Show(); });

}  // namespace

void ReportDialog::Show() {
  ZUI::ModMenu* stack = ZUI::ModMenu::InsOr(kTemplate);
  if (stack) stack->Overlay({"UI/AlphaBG", kTemplate}, {});
}

void ReportDialog::Fields(rt::FieldVisitor& f) {
  UIBehaviour::Fields(f);
  f("editBox", editBox);
}

void ReportDialog::Methods(rt::MethodTable& m) {
  UIBehaviour::Methods(m);
  m.Add("OnConfirmClick", &ReportDialog::OnConfirmClick);
}

void ReportDialog::OnUIShow(const rt::Args& args) {
  UIBehaviour::OnUIShow(args);
  // Drops text left over from an earlier showing.
  if (editBox) editBox->set_text("");
  Client* client = Client::Ins();
  if (client && client->Ads) client->Ads->ShowBanner("");
}

void ReportDialog::OnConfirmClick() {
  // A missing box reads as empty and ends in the tip below; text of spaces alone is not empty and
  // is sent.
  const std::string text = editBox ? editBox->text() : std::string();
  if (text.empty()) {
    CommonTip::Show(LocalizedUtil::t("REPORT_DIALOG_ON_CONFIRM_CLICK"));
    return;
  }
  Client* client = Client::Ins();
  if (!client || !client->Network) return;
  JObjectPtr param = JObject::New();
  param->Add("content", text);
  // The callback captures nothing of the dialog. On failure it returns at once, so the dialog
  // stays open with its text.
  client->Network->Req(kAction, param, true, [](const RPCResp& resp) {
    if (!resp.Success()) return;
    CommonTip::Show(LocalizedUtil::t("REPORT_DIALOG_ON_CONFIRM_CLICK_1"));
    const Client* now = Client::Ins();
    if (now && now->Analytcs) now->Analytcs->Event("用户反馈", std::nullopt);
    if (ZUI::ModMenu::Ins) ZUI::ModMenu::Ins->Back(true);
  });
}

}  // namespace xq
