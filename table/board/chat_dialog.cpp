/*
 * Builds the preset chat rows once, by cloning a template row, and turns a tap on a row into a
 * server request that carries only the preset's index. Show overlays the dialog on the main stack,
 * and OnUIShow then fills the container. Each row keeps its index from Set, so the loop counter,
 * the localization key and the id sent to the server are the same number.
 */
#include "table/board/chat_dialog.h"

#include <string>

#include "framework/json/jobject.h"
#include "framework/localization/localized_util.h"
#include "framework/ui/stack/mod_menu.h"
#include "platform/analytics/stat_event.h"
#include "runtime/assets/template.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/methods.h"
#include "runtime/core/rect_transform.h"
#include "runtime/ui/text.h"
#include "table/game/cchess.h"
#include "table/game/game_server_link.h"
#include "table/game/online_table.h"

namespace xq {

void ChatItem::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("id", id);
  f("msg", msg);
}

void ChatItem::Methods(rt::MethodTable& m) {
  Script::Methods(m);
  m.Add("OnPresetClick", &ChatItem::OnPresetClick);
}

void ChatItem::Set(int presetId, const std::string& text) {
  id = presetId;
  if (msg) msg->set_text(text);
}

void ChatItem::OnPresetClick() {
  JObjectPtr params = JObject::New();
  params->Add("id", id);
  ServerRequest("Desk.SendChatPreset", params, true, nullptr);
  // Without a desk table the statistic still goes out, with an empty mode name.
  const std::string mode = CChess::DeskTable ? CChess::DeskTable->ModeName() : std::string();
  StatEvent::联机对战_发送聊天.Trigger({{LocalizedUtil::t("UI_CHATITEM_ONPRESETCLICK"), mode},
                                        {LocalizedUtil::t("UI_CHATITEM_ONPRESETCLICK_1"), id}});
  if (ZUI::ModMenu* menu = ZUI::ModMenu::Ins) menu->Back(true);
}

void ChatDialog::Fields(rt::FieldVisitor& f) {
  UIBehaviour::Fields(f);
  f("template", rowTemplate);
  f("container", container);
}

void ChatDialog::Show() {
  if (ZUI::ModMenu* menu = ZUI::ModMenu::InsOr("ChatDialog"))
    menu->Overlay({"UI/AlphaBG", kTemplate}, {});
}

void ChatDialog::OnUIShow(const rt::Args& args) {
  UIBehaviour::OnUIShow(args);
  // A missing template or container leaves inited false, so a later show tries again; once built,
  // the rows are reused.
  if (inited || !rowTemplate || !container) return;
  rowTemplate->SetActive(false);
  for (int i = 0; i < kPresets; ++i) {
    rt::GameObject* row = rt::Instantiate(*rowTemplate, container.get(), false);
    if (!row) continue;
    row->set_name("ChatItem" + std::to_string(i));
    if (auto* item = row->GetComponent<ChatItem>())
      item->Set(i, LocalizedUtil::t("DEFINES_CHAT_" + std::to_string(i)));
    // The row is switched on only after its text is set.
    row->SetActive(true);
  }
  inited = true;
}

}  // namespace xq
