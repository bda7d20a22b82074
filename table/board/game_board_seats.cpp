// The two seat panels: on a desk drawn from the desk's seats after each change (the local
// player at the bottom, the opponent or an empty seat at the top); in a game without a desk the
// local player at the bottom, and at the top the engine (named after its strength when the
// set-up brings no name) or the second person.
#include <array>
#include <memory>
#include <string_view>

#include "core/client/client.h"
#include "core/player/player_module.h"
#include "framework/json/jtoken.h"
#include "framework/localization/localized_util.h"
#include "runtime/core/gameobject.h"
#include "table/board/game_board.h"
#include "table/online/panels/player_info_item.h"

namespace xq {
namespace {

// The engine opponents of the local game selection, by search depth.
struct EngineSeat {
  int depth;
  std::string_view nameKey;
  int avatar;
  int rankScore;
  int score;
};
constexpr std::array<EngineSeat, 3> kEngineSeats = {{{1, "LOCAL_SELECT_BOARD", 1, 0, 0},
                                                     {3, "LOCAL_SELECT_BOARD_1", 2, 1700, 420},
                                                     {5, "LOCAL_SELECT_BOARD_2", 3, 8000, 2400}}};

std::shared_ptr<PlayerInfo> EnginePlayer(int depth) {
  const EngineSeat* seat = &kEngineSeats.back();
  for (const EngineSeat& s : kEngineSeats)
    if (depth <= s.depth) {
      seat = &s;
      break;
    }
  auto engine = std::make_shared<PlayerInfo>();
  engine->ID = -1;
  engine->Name = LocalizedUtil::t(seat->nameKey);
  engine->Avatar = JToken::Create(seat->avatar);
  engine->RScore = seat->rankScore;
  engine->NScore = seat->score;
  return engine;
}

// Two people at one device are named by their sides.
std::shared_ptr<PlayerInfo> SidePlayer(bool red) {
  auto person = std::make_shared<PlayerInfo>();
  person->ID = -1;
  person->Name = LocalizedUtil::t(red ? "GAME_BOARD_SEAT_RED" : "GAME_BOARD_SEAT_BLACK");
  person->Avatar = JToken::Create(red ? 3 : 7);
  return person;
}

std::shared_ptr<PlayerInfo> Me() {
  const Client* client = Client::Ins();
  return client && client->Player ? std::make_shared<PlayerInfo>(client->Player->Me)
                                  : SidePlayer(true);
}

}  // namespace

PlayerInfoItem* GameBoard::BottomSeat() const {
  return playerInfoItemBottom.get();
}

PlayerInfoItem* GameBoard::TopSeat() const {
  return playerInfoItemTop.get();
}

TableScreen::SeatMarks GameBoard::Marks(bool bottom) const {
  const TableSeat& seat = bottom ? seatBottom : seatTop;
  return {seat.player ? seat.player->ID : 0, seat.ready, seat.countdown};
}

void GameBoard::SetMarks(bool bottom, bool ready, bool countdown) {
  TableSeat& seat = bottom ? seatBottom : seatTop;
  seat.ready = ready;
  seat.countdown = countdown;
  if (deskInfo) {
    const std::shared_ptr<DeskPlayerInfo>& player =
        bottom ? deskInfo->myPlayer : deskInfo->oppPlayer;
    if (player) player->Ready = ready;
  }
  TableSeat::EvtChanged.Trigger({&seat});
}

void GameBoard::ShowDesk(std::shared_ptr<DeskInfo> desk) {
  OnUIShowArgs(gameInfo, std::move(desk), std::nullopt);
}

OnlineGamePanel* GameBoard::ReadyPanel() const {
  return onlinePanel ? onlinePanel->GetComponent<OnlineGamePanel>() : nullptr;
}

void GameBoard::SetMatching(bool on) {
  matching = on;
  if (OnlineGamePanel* panel = ReadyPanel()) panel->SetMatching(on);
}

void GameBoard::FillSeats() {
  if (!playerInfoItemBottom || !playerInfoItemTop || !gameInfo) return;
  playerInfoItemBottom->ForMe = true;
  playerInfoItemBottom->showMineInfo = gameInfo->Mode != GameMode::ViewRecord;
  playerInfoItemBottom->canClick = true;
  const GameMode mode = gameInfo->Mode;
  const bool pvp = mode == GameMode::LocalPvp;
  const bool mineRed = gameInfo->MySide == 0;
  // A set-up without names (the local games) shows who actually sits there.
  const bool replay = mode == GameMode::ViewRecord;
  std::shared_ptr<PlayerInfo> bottom = !gameInfo->MyPlayer.Name.empty() || replay
                                           ? std::make_shared<PlayerInfo>(gameInfo->MyPlayer)
                                       : pvp ? SidePlayer(mineRed)
                                             : Me();
  std::shared_ptr<PlayerInfo> top =
      !gameInfo->OppPlayer.Name.empty() || replay
          ? std::make_shared<PlayerInfo>(gameInfo->OppPlayer)
      : pvp ? SidePlayer(!mineRed)
            : EnginePlayer(mineRed ? gameInfo->AiDepth1 : gameInfo->AiDepth0);
  playerInfoItemBottom->SetPlayer(std::move(bottom));
  playerInfoItemTop->SetPlayer(std::move(top));
  if (mode == GameMode::DailyEndGame) playerInfoItemBottom->SetDeskPlayer(nullptr);
}

// Only the differences reach the panel: a full redraw would restart a running get-ready
// countdown and cut short a chat bubble whenever the other seat changes.
void GameBoard::DrawSeat(const TableSeat& seat) {
  const bool bottom = &seat == &seatBottom;
  if (!bottom && &seat != &seatTop) return;
  PlayerInfoItem* panel = bottom ? BottomSeat() : TopSeat();
  if (!panel) return;
  std::optional<TableSeat>& drawn = bottom ? drawnBottom_ : drawnTop_;
  if (!drawn || drawn->player != seat.player) {
    panel->gameObject()->SetActive(true);
    panel->ForMe = bottom;
    panel->SetDeskPlayer(seat.player.get());
    drawn = TableSeat{};
    drawn->player = seat.player;
    drawn->ready = panel->Ready();
    // A phrase sent to the seat before this player sat down is not his.
    drawn->chats = seat.chats;
  }
  if (seat.ready != drawn->ready) panel->SetReady(seat.ready);
  if (seat.countdown != drawn->countdown) panel->SetReadyTimer(seat.countdown);
  // The local player's mark says his own link is lost, the opponent's that he went offline.
  const rt::Ref<rt::GameObject>& offlineMark = bottom ? panel->disconnect : panel->offlineNode;
  if (offlineMark) offlineMark->SetActive(seat.offline);
  panel->IsLeave = seat.left;
  if (seat.chat >= 0 && seat.chats != drawn->chats) panel->ShowChatById(seat.chat);
  drawn = seat;
}

}  // namespace xq
