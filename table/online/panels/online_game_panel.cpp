/*
 * Handles the ready and change-desk buttons at an online table and the automatic ready that
 * replaces them. The panel keeps no seat state: it reads and writes the marks of the current
 * TableScreen, where true selects the player's own seat and false the opponent's. Requests go out
 * through ServerRequest, and each answer looks the table up again, since it may have closed or
 * been replaced meanwhile. Completed desk changes are counted to space out interstitial adverts.
 */
#include "table/online/panels/online_game_panel.h"

#include <exception>
#include <string>

#include "framework/json/jobject.h"
#include "framework/ui/dialogs/black.h"
#include "platform/analytics/stat_event.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/log.h"
#include "runtime/core/methods.h"
#include "table/game/current_game.h"
#include "table/game/game_server_link.h"
#include "table/game/game_types.h"
#include "table/game/table_services.h"
#include "table/online/panels/current_field.h"
#include "table/online/panels/table_screen.h"

namespace xq {
namespace {

// False when no table or game is current, so in that case the buttons stay visible and AutoReady
// does nothing.
bool SetUpAutoReady() {
  return TableScreen::Current() && CurrentGame::Info && CurrentGame::Info->AutoReady;
}

void SendReady(bool ready, OnRPCResp done) {
  JObjectPtr params = JObject::New();
  params->Add("ready", ready);
  ServerRequest("Desk.ChangeReady", params, true, std::move(done));
}

}  // namespace

void OnlineGamePanel::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("oppMatchingNode", oppMatchingNode);
  f("changeDeskNode", changeDeskNode);
  f("changeReadyNode", changeReadyNode);
}

void OnlineGamePanel::Methods(rt::MethodTable& m) {
  Script::Methods(m);
  m.Add("OnChangeReadyClick", &OnlineGamePanel::OnChangeReadyClick);
  m.Add("OnChangeDeskClick", &OnlineGamePanel::OnChangeDeskClick);
}

void OnlineGamePanel::Awake() {
  Script::Awake();
  Counter();
}

// Built on first use, so the counter works even if it is asked for before Awake has run.
DayCounter& OnlineGamePanel::Counter() {
  if (!counter_) counter_.emplace(kCountKey, kStampKey);
  return *counter_;
}

int OnlineGamePanel::ShowAdTimes() {
  return Counter().Get();
}

void OnlineGamePanel::SetShowAdTimes(int value) {
  Counter().Set(value);
}

void OnlineGamePanel::SetMatching(bool matching) {
  if (oppMatchingNode) oppMatchingNode->SetActive(matching);
  const bool buttons = !SetUpAutoReady();
  if (changeDeskNode) changeDeskNode->SetActive(buttons);
  if (changeReadyNode) changeReadyNode->SetActive(buttons);
}

// Shows the new state at once and sends it afterwards. Becoming ready stops the player's own
// countdown; for example, a seat not ready with its countdown running becomes ready with none, and
// a refusal restores both.
void OnlineGamePanel::OnChangeReadyClick() {
  TableScreen* table = TableScreen::Current();
  if (!table) return;
  const TableScreen::SeatMarks before = table->Marks(true);
  const bool ready = !before.ready;
  table->SetMarks(true, ready, ready ? false : before.countdown);
  SendReady(ready, [before, ready](const RPCResp& resp) {
    TableScreen* shown = TableScreen::Current();
    if (!shown) return;
    // A refused change would leave the mark saying what the server did not take.
    if (!resp.Success()) {
      shown->SetMarks(true, before.ready, before.countdown);
      return;
    }
    const TableScreen::SeatMarks top = shown->Marks(false);
    if (ready) {
      StatEvent::联机对战_准备.Trigger();
      // The countdown passes to the opponent only if someone sits there and is not ready yet;
      // under automatic ready it stays off.
      if (top.playerId > 0 && !top.ready) shown->SetMarks(false, top.ready, !SetUpAutoReady());
    } else {
      StatEvent::联机对战_取消准备.Trigger();
      shown->SetMarks(false, top.ready, false);
    }
  });
}

void OnlineGamePanel::AutoReady() {
  TableScreen* table = TableScreen::Current();
  if (!table || !SetUpAutoReady()) return;
  table->SetMarks(false, table->Marks(false).ready, false);
  table->SetMarks(true, true, false);
  SendReady(true, nullptr);
}

void OnlineGamePanel::OnChangeDeskClick() {
  JObjectPtr params = JObject::New();
  params->Add("index", CurrentField::Index);
  rt::Ref<OnlineGamePanel> self = this;
  ServerRequest("Desk.ChangeDesk", params, true, [self](const RPCResp& resp) {
    TableScreen* table = TableScreen::Current();
    if (!self || !table || !resp.Success()) return;
    std::shared_ptr<DeskInfo> desk;
    try {
      // AsObject or DeskInfo can throw on an unexpected answer; catching it here leaves the
      // current desk on screen.
      desk = std::make_shared<DeskInfo>(resp.Ret->AsObject());
    } catch (const std::exception& e) {
      rt::Log::Error(std::string("Desk.ChangeDesk answered no desk: ") + e.what());
      return;
    }
    StatEvent::联机对战_换桌.Trigger({{"模式", table->ModeName()}});
    // May run later, in the middle of the fade, so it holds the desk by shared pointer and tests
    // the table and the panel again.
    auto redraw = [self, desk] {
      if (TableScreen* shown = TableScreen::Current()) shown->ShowDesk(desk);
      if (self) self->CountDeskChange();
    };
    // Without the fade layer the fade never reaches its middle: the table is redrawn at once.
    if (!Black::Ins) {
      redraw();
      return;
    }
    Black::FadeOutIn(kChangeFade, redraw, nullptr);
  });
}

void OnlineGamePanel::CountDeskChange() {
  const int n = ShowAdTimes();
  SetShowAdTimes(n + 1);
  // n is the count before this change, so with a count starting at 0 the advert comes on the 2nd,
  // 5th and 8th change (n = 1, 4, 7). The count rises whether or not an advert is shown.
  if (n % 3 == 1 && TableServices::ShowInterstitial)
    TableServices::ShowInterstitial(kAdvertPlacement);
}

}  // namespace xq
