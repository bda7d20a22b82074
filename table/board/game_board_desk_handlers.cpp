// The pushes of the service "Desk": the seats filling and emptying, readiness, connection
// marks, the start of a game, the kick-out, watchers and preset chat.

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/client/client.h"
#include "core/player/bag_module.h"
#include "core/player/item_info.h"
#include "core/player/item_type.h"
#include "framework/json/jarray.h"
#include "framework/json/jobject.h"
#include "framework/localization/localized_util.h"
#include "framework/ui/dialogs/common_tip.h"
#include "platform/analytics/stat_event.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/log.h"
#include "table/board/game_board.h"
#include "table/game/table_services.h"

namespace xq {

namespace {

// Takes the desk's pushes by name and turns them into changes of the two seat records, of deskInfo
// where there is one, and of the buttons around the board. Seat handlers write the state first and
// then announce it through SeatsChanged, which is what makes the panels redraw; the watcher
// handlers do the same through RefreshWatchers. The start of a game additionally hands gameInfo to
// chess, after the sides have been set in it.
constexpr int kChatPresets = 14;

// The reference points into the request, so it must not outlive the push. Handlers call this
// before they change the table, so a push without parameters throws while the seats are still as
// they were.
const JObject& Params(const RPCReqPtr& req) {
  if (!req || !req->Param) throw std::invalid_argument("push without parameters");
  return *req->Param;
}

std::shared_ptr<DeskPlayerInfo> Seat(const JTokenPtr& json) {
  return std::make_shared<DeskPlayerInfo>(json->AsObject());
}

}  // namespace

// The strings are matched against incoming pushes once RegisterRoutes has put this object on the
// router as "Desk". Renaming a C++ method must leave its string alone.
void GameBoard::RPCMethods(RPCInvokeTable& table) {
  table.Add("Reset", this, &GameBoard::Reset);
  table.Add("OnPlayerJoin", this, &GameBoard::OnPlayerJoin);
  table.Add("OnPlayerLeave", this, &GameBoard::OnPlayerLeave);
  table.Add("OnPlayerChangeReady", this, &GameBoard::OnPlayerChangeReady);
  table.Add("OnPlayerConnect", this, &GameBoard::OnPlayerConnect);
  table.Add("OnPlayerDisconnect", this, &GameBoard::OnPlayerDisconnect);
  table.Add("OnStart", this, &GameBoard::OnStart);
  table.Add("OnKickout", this, &GameBoard::OnKickout);
  table.Add("OnWatcherEnter", this, &GameBoard::OnWatcherEnter);
  table.Add("OnWatcherLeave", this, &GameBoard::OnWatcherLeave);
  table.Add("OnChatMsgPreset", this, &GameBoard::OnChatMsgPreset);
}

void GameBoard::Reset(const RPCReqPtr& req) {
  std::shared_ptr<DeskPlayerInfo> mine, other;
  const int me = LocalPlayerId();
  for (const JTokenPtr& json : *Params(req)["players"]->AsArray()) {
    // With a local id of 7, the list 7, 9 gives mine 7 and other 9. A list with 7 alone leaves
    // other null, which below means an empty top seat.
    auto seat = Seat(json);
    (seat->ID == me ? mine : other) = seat;
  }
  // Nothing has been written up to here, so an ignored push leaves the seats and deskInfo
  // untouched.
  if (!mine || !deskInfo) {
    rt::Log::Warning("Desk.Reset without the local player: ignored");
    return;
  }
  deskInfo->myPlayer = mine;
  deskInfo->oppPlayer = other;
  SetSeatSides(*gameInfo, mine->Side);
  seatBottom.Take(mine);
  if (other) {
    seatTop.Take(other);
    // The countdowns are crossed: a seat counts down when the player opposite is ready. If the
    // opponent is ready and the local player is not, only the bottom seat counts.
    seatBottom.countdown = other->Ready;
    seatTop.countdown = mine->Ready;
  } else {
    seatTop.Empty();
    seatBottom.countdown = false;
  }
  StallResetSeats();
  SeatsChanged();
}

void GameBoard::OnPlayerJoin(const RPCReqPtr& req) {
  auto joined = Seat(Params(req)["player"]);
  rt::Log::Info("desk: player " + std::to_string(joined->ID) + " sits down" +
                (joined->Robot ? " (robot)" : ""));
  SetMatching(false);
  if (deskInfo) deskInfo->oppPlayer = joined;
  seatTop.Take(joined);
  const bool meReady = seatBottom.ready;
  // The newcomer is timed only if the local player already waits for him, he has a positive id, he
  // is not ready yet and the table does not ready its players by itself.
  seatTop.countdown = meReady && joined->ID > 0 && !joined->Ready && !gameInfo->AutoReady;
  ShowKickButton(!chess || chess->State != GameState::Playing);
  SeatsChanged();
}

void GameBoard::OnPlayerLeave(const RPCReqPtr&) {
  SetMatching(true);
  // In a running game the opponent stays in the seat and in deskInfo, merely marked as left,
  // because the end of the game still reads both. Otherwise the seat is emptied in both places.
  if (chess && chess->State == GameState::Playing) {
    seatTop.left = true;
  } else {
    seatTop.Empty();
    if (deskInfo) deskInfo->oppPlayer = nullptr;
  }
  seatBottom.countdown = false;
  if (kickingBtn) kickingBtn->SetActive(false);
  SeatsChanged();
}

void GameBoard::OnPlayerChangeReady(const RPCReqPtr& req) {
  const bool ready = Params(req)["ready"]->AsBool();
  seatTop.ready = ready;
  if (deskInfo && deskInfo->oppPlayer) deskInfo->oppPlayer->Ready = ready;
  if (gameInfo->Mode == GameMode::StallGame && onlinePanel) onlinePanel->SetActive(true);
  if (!gameInfo->AutoReady) seatBottom.countdown = ready;
  // Between two games, with the last one ended, the tip tells the local player that the opponent
  // is ready for another.
  if (ready && chess && chess->State == GameState::End)
    CommonTip::Show(LocalizedUtil::t("GAME_BOARD_ON_PLAYER_CHANGE_READY"));
  SeatsChanged();
}

void GameBoard::OnPlayerConnect(const RPCReqPtr&) {
  rt::Log::Info("desk: the opponent is back online");
  seatTop.offline = false;
  SeatsChanged();
}

void GameBoard::OnPlayerDisconnect(const RPCReqPtr&) {
  rt::Log::Info("desk: the opponent went offline");
  seatTop.offline = true;
  SeatsChanged();
}

void GameBoard::OnStart(const RPCReqPtr& req) {
  const JObject& p = Params(req);
  const int coin = p["coin"]->AsInt();
  const int side = p["side"]->AsInt();
  const int recordID = p["recordID"]->AsInt();
  // The push carries the new coin total, not a difference, so the amount is overwritten.
  if (Client* client = Client::Ins(); client && client->Bag)
    if (ItemInfoPtr coins = client->Bag->AcquireItemInfo(static_cast<int>(ItemType::Coin)))
      coins->SetAmount(coin);
  SetSeatSides(*gameInfo, side);
  if (deskInfo) {
    deskInfo->recordID = recordID;
    deskInfo->state = GameState::Playing;
    deskInfo->result = GameResult::None;
    // -1 stands for no winner yet; RefreshOnline takes a different value as a finished game.
    deskInfo->winner = -1;
  }
  rt::Log::Info("desk game starts, side " + std::to_string(side));
  if (onlinePanel) onlinePanel->SetActive(false);
  // The offline mark is left out on purpose of this reset: it follows the connection, not the
  // phase of the game.
  for (TableSeat* seat : {&seatBottom, &seatTop}) {
    seat->ready = false;
    seat->countdown = false;
    seat->left = false;
  }
  SeatsChanged();
  // StartGame comes last, when gameInfo holds the new sides and the marks of the waiting time are
  // gone.
  if (chess) chess->StartGame(gameInfo);
}

void GameBoard::OnKickout(const RPCReqPtr&) {
  // ModeParam reads the mode from deskInfo, so the event goes out before the desk is left.
  StatEvent::联机对战_准备超时.Trigger(ModeParam());
  CommonTip::Show(LocalizedUtil::t("GAME_BOARD_ON_KICKOUT"));
  if (TableServices::LeaveDesk)
    TableServices::LeaveDesk(gameInfo->Mode == GameMode::StallGame);
  else
    Close();
}

void GameBoard::OnWatcherEnter(const RPCReqPtr& req) {
  const JObject& p = Params(req);
  const int count = p["count"]->AsInt();
  std::vector<PlayerInfo> entered;
  for (const JTokenPtr& json : *p["watcher"]->AsArray()) entered.emplace_back(json->AsObject());
  if (!deskInfo) return;
  // The label shows the push's count, not the length of watcherInfo, so the two need not agree.
  deskInfo->watcher = count;
  deskInfo->watcherInfo.insert(deskInfo->watcherInfo.end(), entered.begin(), entered.end());
  RefreshWatchers();
}

void GameBoard::OnWatcherLeave(const RPCReqPtr& req) {
  const JObject& p = Params(req);
  const int count = p["count"]->AsInt();
  std::vector<int> gone;
  for (const JTokenPtr& id : *p["watcher"]->AsArray()) gone.push_back(id->AsInt());
  if (!deskInfo) return;
  deskInfo->watcher = count;
  // Watchers are matched by id; an id that is not in the list changes nothing but the count.
  std::erase_if(deskInfo->watcherInfo, [&gone](const PlayerInfo& w) {
    return std::find(gone.begin(), gone.end(), w.ID) != gone.end();
  });
  RefreshWatchers();
}

void GameBoard::OnChatMsgPreset(const RPCReqPtr& req) {
  const JObject& p = Params(req);
  const int id = p["id"]->AsInt();
  const int uid = p["uid"]->AsInt();
  if (id < 0 || id >= kChatPresets) {
    rt::Log::Warning("preset chat " + std::to_string(id) + " is not a preset: ignored");
    return;
  }
  // A sender who is not the local player is drawn at the top, also when the bottom seat is empty.
  const bool mine = seatBottom.player && seatBottom.player->ID == uid;
  TableSeat& seat = mine ? seatBottom : seatTop;
  seat.chat = id;
  // DrawSeat compares this counter, not the phrase: if phrase 5 is sent twice, chat stays 5 but
  // chats rises from 3 to 4, and the bubble shows again.
  ++seat.chats;
  TableSeat::EvtChanged.Trigger({&seat});
}

}  // namespace xq
