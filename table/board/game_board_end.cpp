// The end of a game at the table: ready marks cleared, the reward worked out by mode, the
// wallet updated from the server's totals, then the result dialog of the mode.

#include <any>
#include <string>
#include <vector>

#include "core/client/client.h"
#include "core/player/bag_module.h"
#include "core/player/item_info.h"
#include "core/player/item_module.h"
#include "core/player/item_type.h"
#include "framework/json/jobject.h"
#include "framework/ui/stack/mod_menu.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/log.h"
#include "runtime/ui/button.h"
#include "social/rank/rank_match_over_dialog.h"
#include "table/board/game_board.h"
#include "table/game/game_server_link.h"
#include "table/game/table_services.h"

namespace xq {

namespace {

// Takes a finished game from its end event to the result dialog: the seats and deskInfo go into
// their end state, the reward is found by mode, and the dialog opens from the reward's callback.
// That callback may run within the call or after a server reply, so the table is checked again
// there. Desk games read the coin total and the reward from the event's second argument, local
// games request a reward by key. An event without arguments still gets through, with empty scores
// and no reward.
constexpr const char* kLocalResult = "UI/LocalGameOverDialog";
constexpr const char* kOnlineResult = "UI/OnlineGameOverDialog";

// The stored type must be exactly T: the pointer form of any_cast yields null on a mismatch
// instead of throwing, so a wrong type is treated like a missing argument.
template <class T>
T ArgOr(const EventArgs& args, size_t index, T fallback) {
  if (index >= args.size()) return fallback;
  if (const T* value = std::any_cast<T>(&args[index])) return *value;
  return fallback;
}

// Element `index` of the side's list, when the server sent it.
std::optional<int> CoinEntry(const std::vector<std::vector<int>>& coinChange, int side,
                             size_t index) {
  // Negative sides are turned away before the cast to an unsigned index. With one inner list, side
  // 1 gives nullopt, and so does index 2 of a list of two.
  if (side < 0 || static_cast<size_t>(side) >= coinChange.size()) return std::nullopt;
  const std::vector<int>& entry = coinChange[static_cast<size_t>(side)];
  if (index >= entry.size()) return std::nullopt;
  return entry[index];
}

// "User.LocalGameReward" {key}; the wallet takes the reply's total and onDone its change.
void LocalGameReward(const char* key, std::function<void(int reward)> onDone) {
  JObjectPtr params = JObject::New();
  params->Add("key", key);
  ServerRequest("User.LocalGameReward", params, true,
                [onDone = std::move(onDone)](const RPCResp& resp) {
                  JObjectPtr item = resp.Success() ? resp.Ret->GetObject() : nullptr;
                  // A failed request or a reply without an object counts as a reward of 0, so the
                  // result dialog still opens.
                  if (!item) return onDone(0);
                  // The wallet is updated before onDone, so the dialog opens on the new amount.
                  if (Client* client = Client::Ins(); client && client->Item)
                    client->Item->SetAmount(item);
                  onDone(item["change"]->OptInt(0));
                });
}

void SetCoinTotal(int total) {
  Client* client = Client::Ins();
  if (!client || !client->Bag) return;
  if (ItemInfoPtr coins = client->Bag->AcquireItemInfo(static_cast<int>(ItemType::Coin)))
    coins->SetAmount(total);
}

}  // namespace

void GameBoard::OnGameEnd(const EventArgs& args) {
  // The button stays disabled until OnGameStarted enables it for the next game.
  if (hitBtn)
    if (auto* button = hitBtn->GetComponent<rt::Button>()) button->set_interactable(false);
  for (TableSeat* seat : {&seatBottom, &seatTop}) {
    seat->ready = false;
    seat->countdown = false;
  }
  if (deskInfo) {
    // Readiness is held twice, in the seats and in the desk's players. Clearing only the seats
    // would bring the old marks back when they are next filled from deskInfo.
    if (deskInfo->myPlayer) deskInfo->myPlayer->Ready = false;
    if (deskInfo->oppPlayer) deskInfo->oppPlayer->Ready = false;
    deskInfo->state = GameState::End;
    if (chess) {
      deskInfo->result = chess->Result;
      deskInfo->winner = chess->WinSide;
    }
  }
  SeatsChanged();
  // A replay ends here, without reward or dialog. The null test also protects HandleReward, which
  // reads gameInfo unchecked.
  if (!gameInfo || gameInfo->Mode == GameMode::ViewRecord) return;
  const std::vector<int> scoreChange = ArgOr(args, 0, std::vector<int>{});
  rt::Ref<GameBoard> self = this;
  HandleReward(args, [self, scoreChange](int reward) {
    if (self) self->OpenResultDialog(scoreChange, reward);
  });
}

// Each branch either calls onDone itself or passes it on to LocalGameReward; a new mode must do
// the same, or its result dialog never opens.
void GameBoard::HandleReward(const EventArgs& args, std::function<void(int reward)> onDone) {
  const int mySide = gameInfo->MySide;
  const bool won = chess && chess->WinSide == mySide;
  switch (gameInfo->Mode) {
    case GameMode::LocalAi:
      // An end that is not the local side's win asks for the LocalAiLose reward, so a game without
      // a winner takes that key too.
      LocalGameReward(won ? "LocalAiWin" : "LocalAiLose", std::move(onDone));
      return;
    case GameMode::LocalEndGame: {
      // Only the first solution of the chapter's current level is paid.
      const auto& level = gameInfo->Record;
      // The order of the tests matters: WinLevel is asked only after a win on a known level.
      if (won && level && TableServices::WinLevel && TableServices::WinLevel(*level))
        LocalGameReward("LocalEndGameWin", std::move(onDone));
      else
        onDone(0);
      return;
    }
    case GameMode::OnlinePvp:
    case GameMode::StallGame: {
      // A short list from the server keeps the coin total and gives no reward.
      const auto coinChange = ArgOr(args, 1, std::vector<std::vector<int>>{});
      // With the lists 500, 0, 20 and 300, 0, -20, side 1 sets the wallet to 300 and reports a
      // reward of -20. The entry at index 1 is not read here.
      if (std::optional<int> total = CoinEntry(coinChange, mySide, 0)) SetCoinTotal(*total);
      // An opponent who left during the game has only been marked, so the mark decides whether
      // there is still someone to kick.
      if (gameInfo->Mode == GameMode::StallGame) ShowKickButton(!seatTop.left);
      onDone(CoinEntry(coinChange, mySide, 2).value_or(0));
      return;
    }
    case GameMode::DailyEndGame:
      onDone(DailyReward(won));
      return;
    default:
      onDone(0);
  }
}

void GameBoard::OpenResultDialog(const std::vector<int>& scoreChange, int reward) {
  ZUI::ModMenu* menu = ZUI::ModMenu::Ins;
  // Whatever was opened above the table is closed first, so the result does not land on top of an
  // older dialog.
  if (menu && Group) menu->BackTo(Group, false);
  const GameMode mode = gameInfo->Mode;
  if (mode == GameMode::DailyEndGame) return Spawn(ReportDailyEnd(reward));
  if (mode == GameMode::OnlinePvp || mode == GameMode::StallGame) {
    const GameResult result = chess ? chess->Result : GameResult::None;
    const float delay = result == GameResult::Mate || result == GameResult::Timeout ? 1.0f : 0.3f;
    // A stall game shows two zeros instead of the score changes.
    const std::vector<int> scores =
        mode == GameMode::StallGame ? std::vector<int>{0, 0} : scoreChange;
    rt::Ref<GameBoard> self = this;
    // The scores and the reward are copied now, while gameInfo and deskInfo are read through self
    // when the delay has passed; the table may be gone by then.
    Invoke(
        [self, scores, reward] {
          if (!self) return;
          // The wait is over: the dialogs fill at once. A ranked match's result has no coins.
          if (self->deskInfo && self->deskInfo->mode == OnlineGameMode::SeasonMatch) {
            rt::Log::Info("result dialog UI/RankMatchOverDialog");
            RankMatchOverDialog::Show(scores, 0.0f, self->gameInfo, self->deskInfo);
            return;
          }
          rt::Log::Info(std::string("result dialog ") + kOnlineResult + ", reward " +
                        std::to_string(reward));
          if (ZUI::ModMenu* stack = ZUI::ModMenu::Ins)
            stack->Overlay({kOnlineResult}, {scores, reward, 0.0f, self->gameInfo, self->deskInfo});
        },
        delay);
    return;
  }
  rt::Log::Info(std::string("result dialog ") + kLocalResult + ", reward " +
                std::to_string(reward));
  // The mode travels as its number, as the stack's open arguments carry it.
  if (menu) menu->Overlay({kLocalResult}, {reward, static_cast<int>(mode)});
}

}  // namespace xq
