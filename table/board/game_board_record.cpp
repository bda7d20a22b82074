// The table as a record's replay: turning the open table into one, and the replay's buttons
// (collect, un-collect and share the replayed record).

#include <functional>
#include <string>

#include "framework/json/jobject.h"
#include "framework/localization/localized_util.h"
#include "framework/ui/dialogs/common_tip.h"
#include "framework/ui/stack/mod_menu.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/methods.h"
#include "table/board/game_board.h"
#include "table/game/table_services.h"

namespace xq {

namespace {

// Sends the route with the record's id; on success the analytics event, the tip and then.
void RecordRequest(const GameInfo& info, const std::string& route, const std::string& event,
                   const std::string& tipKey, std::function<void()> then) {
  if (!info.Record || !TableServices::Request) return;
  JObjectPtr params = JObject::New();
  params->Add("id", info.Record->RecordID);
  TableServices::Request(route, params, [event, tipKey, then = std::move(then)](bool ok) {
    if (!ok) return;
    if (TableServices::Track) TableServices::Track(event, {});
    CommonTip::Show(LocalizedUtil::t(tipKey));
    if (then) then();
  });
}

constexpr const char* kShowViewRecord = "ShowViewRecord";

}  // namespace

void GameBoard::ViewRecord(std::shared_ptr<GameInfo> info) {
  if (ZUI::ModMenu* menu = ZUI::ModMenu::Ins; menu && Group) menu->BackTo(Group, true);
  // The desk's pushes end with the desk: the replay is no desk's table.
  RemoveRoutes();
  deskInfo = nullptr;
  // The nodes inside the menu box take part too; the set-up below hides it again.
  if (menuBox) menuBox->SetActive(true);
  for (rt::Component* c : gameObject()->GetComponentsInChildren<rt::Component>(true))
    if (rt::MethodTable::Of(*c).Find(kShowViewRecord)) c->gameObject()->SetActive(true);
  gameObject()->BroadcastMessage(kShowViewRecord);
  RefreshDialog(std::move(info), nullptr, false, std::nullopt);
  shownTable = {gameInfo, nullptr, Group};
}

void GameBoard::OnCollectClick() {
  if (!gameInfo) return;
  rt::Ref<GameBoard> self = this;
  RecordRequest(*gameInfo, "Record.Collect", "复盘_收藏", "GAME_BOARD_ON_COLLECT_CLICK", [self] {
    if (!self) return;
    self->gameInfo->Collect = true;
    self->RefreshCollectButtons();
  });
}

void GameBoard::OnUnCollectClick() {
  if (!gameInfo) return;
  rt::Ref<GameBoard> self = this;
  RecordRequest(*gameInfo, "Record.CancelCollect", "复盘_取消收藏",
                "GAME_BOARD_ON_UN_COLLECT_CLICK", [self] {
                  if (!self) return;
                  self->gameInfo->Collect = false;
                  self->RefreshCollectButtons();
                });
}

void GameBoard::OnRecordShareClick() {
  if (gameInfo)
    RecordRequest(*gameInfo, "Record.Share", "复盘_棋谱墙分享", "GAME_BOARD_ON_RECORD_SHARE_CLICK",
                  nullptr);
}

void GameBoard::OnShareClick() {
  CommonTip::Show(LocalizedUtil::t("MAIN_BOARD_ON_SHOP_CLICK"));
}

void GameBoard::OnEndGameWxShareClick() {
  OnShareClick();
}

}  // namespace xq
