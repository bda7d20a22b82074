/*
 * Fills a list cell from a desk's JSON and keeps that JSON for the tap. OnClick, registered by
 * name in Methods, sends the desk's id and opens WatchBoard only once a successful reply arrives.
 */
#include "watch/live/watch_list_item.h"

#include <memory>
#include <string>

#include "core/client/client.h"
#include "core/connection/network_module.h"
#include "framework/localization/localized_util.h"
#include "runtime/core/fields.h"
#include "runtime/core/methods.h"
#include "runtime/ui/text.h"
#include "watch/live/watch_board.h"

namespace xq {

namespace {

void SetText(const rt::Ref<rt::Text>& text, const std::string& value) {
  if (rt::Text* t = text.get()) t->set_text(value);
}

}  // namespace

void WatchListItem::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("redName", redName);
  f("blackName", blackName);
  f("modeText", modeText);
  f("infoText", infoText);
}

void WatchListItem::Methods(rt::MethodTable& m) {
  Script::Methods(m);
  m.Add("OnClick", &WatchListItem::OnClick);
}

void WatchListItem::SetData(const JTokenPtr& desk) {
  desk_ = desk;
  // Both names start empty, so a side with no player blanks its text instead of keeping the
  // previous desk's name.
  std::string names[2];
  for (const JTokenPtr& player : desk["players"]->OptArray()) {
    const int side = static_cast<int>(player["side"]->OptLong(0));
    // Other side values are skipped, which keeps the index within the two-element array; a missing
    // side counts as 0.
    if (side == 0 || side == 1) names[side] = player["name"]->OptString("");
  }
  SetText(redName, names[0]);
  SetText(blackName, names[1]);
  const int mode = static_cast<int>(desk["mode"]->OptLong(0));
  // The mode number becomes part of the key: mode 2 looks up UI_WATCHLISTITEM_MODE_2.
  SetText(modeText, LocalizedUtil::t("UI_WATCHLISTITEM_MODE_" + std::to_string(mode)));
  SetText(infoText, LocalizedUtil::t("UI_WATCHLISTITEM_INFO", desk["steps"]->OptLong(0),
                                     desk["watcher"]->OptLong(0)));
}

void WatchListItem::OnClick() {
  Client* client = Client::Ins();
  if (!desk_ || !client || !client->Network) return;
  const auto mode = static_cast<OnlineGameMode>(desk_["mode"]->OptLong(0));
  JObjectPtr param = JObject::New();
  param->Add("deskid", desk_["id"]->OptLong(0));
  // Only the mode is captured, by value, so the callback never touches this item, which may show
  // another desk by then.
  client->Network->Req("Desk.EnterWatch", param, true, [mode](const RPCResp& resp) {
    if (!resp.Success() || !resp.Ret->IsObject()) return;
    WatchBoard::Show(GameInfo::OnlinePvp(mode), std::make_shared<DeskInfo>(resp.Ret->AsObject()));
  });
}

}  // namespace xq
