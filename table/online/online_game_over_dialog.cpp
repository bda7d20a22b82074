/*
 * Runs the result dialog of games played through the server. Opening it stores the game, the desk,
 * the score changes and the coins, and starts a delayed fill; the fill decides who won, sets up
 * both player cells and the offers, and starts the coin count that the frame update advances. The
 * ways on (again, close, review, collect, videos) send server requests whose replies may outlive
 * the dialog, so their handlers hold copies or a reference they test. Going back to the table
 * closes the dialog, so members are copied before that step.
 */
#include "table/online/online_game_over_dialog.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/client/system_module.h"
#include "core/player/player_module.h"
#include "framework/json/jarray.h"
#include "framework/json/jobject.h"
#include "framework/localization/localized_util.h"
#include "framework/ui/dialogs/common_dialog.h"
#include "framework/ui/stack/mod_menu.h"
#include "framework/ui/widgets/tv_mode.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/log.h"
#include "runtime/core/time.h"
#include "runtime/ui/button.h"
#include "runtime/ui/text.h"
#include "stall/stall_desk_info.h"
#include "stall/stall_module.h"
#include "stall/stall_stake_dialog.h"
#include "stall/stall_tips_dialog.h"
#include "table/board/game_board.h"
#include "table/game/cchess.h"
#include "table/game/game_event_state.h"
#include "table/game/game_server_link.h"
#include "table/online/game_over_links.h"
#include "table/online/game_over_player_item.h"
#include "table/online/panels/current_field.h"
#include "table/online/panels/player_info_item.h"

namespace xq {

namespace {

void SetShown(const rt::Ref<rt::GameObject>& node, bool shown) {
  if (node) node->SetActive(shown);
}

// A reference is returned, so the fallback has to be static: it outlives the call and gives
// callers default limits and costs when no client or system module exists.
const SystemModule& Tuning() {
  static const SystemModule defaults;
  const Client* client = Client::Ins();
  return client && client->System ? *client->System : defaults;
}

PlayerModule* Players() {
  Client* client = Client::Ins();
  return client ? client->Player : nullptr;
}

// Without the service the balance counts as 0, which can make the field check fail where a minimum
// is set.
int64_t Coins() {
  return TableServices::Coins ? TableServices::Coins() : 0;
}

bool IsVip() {
  return TableServices::IsVip && TableServices::IsVip();
}

int MySide() {
  const auto& info = CChess::GameInfo();
  return info ? info->MySide : 0;
}

// The player shown on the table's seat of a side (the bottom seat is the local player's).
std::shared_ptr<PlayerInfo> SeatPlayer(int side) {
  // The table places players by bottom and top, not by side. With the local player on side 1, side
  // 1 is the bottom seat and side 0 the top one. No table or seat gives null.
  GameBoard* table = GameBoard::Ins;
  PlayerInfoItem* seat = !table             ? nullptr
                         : side == MySide() ? table->BottomSeat()
                                            : table->TopSeat();
  return seat ? seat->PlayerInfo : nullptr;
}

std::shared_ptr<PlayerInfo> OwnProfile() {
  const PlayerModule* players = Players();
  // A new object is built from the profile on each call, so the caller owns what it gets and never
  // receives null.
  return players ? std::make_shared<PlayerInfo>(players->Me) : std::make_shared<PlayerInfo>();
}

void ShowReadyPanel() {
  if (GameBoard* table = GameBoard::Ins; table && table->onlinePanel)
    table->onlinePanel->SetActive(true);
}

// The ready panel's ready press: the bottom seat marked and the server told.
void PressReady() {
  GameBoard* table = GameBoard::Ins;
  // The seat is marked at once, before the server replies; the event is counted only when the
  // reply is a success.
  if (PlayerInfoItem* seat = table ? table->BottomSeat() : nullptr) seat->SetReady(true);
  JObjectPtr params = JObject::New();
  params->Add("ready", true);
  ServerRequest("Desk.ChangeReady", params, true, [](const RPCResp& resp) {
    if (resp.Success()) StatEvent::联机对战_准备.Trigger();
  });
}

// The ready panel's desk change, to the field chosen last.
void ChangeDesk() {
  JObjectPtr params = JObject::New();
  params->Add("index", CurrentField::Index);
  ServerRequest("Desk.ChangeDesk", params, true, [](const RPCResp& resp) {
    JObjectPtr desk = resp.Success() && resp.Ret ? resp.Ret->GetObject() : nullptr;
    // The table is looked up when the reply arrives, not when the request is sent, since it may
    // have been closed in between.
    GameBoard* table = GameBoard::Ins;
    if (!desk || !table) return;
    // Building the desk from the reply or applying it may throw; the error ends in the log instead
    // of leaving the reply handler.
    try {
      table->RefreshOnline(std::make_shared<DeskInfo>(desk));
    } catch (const std::exception& e) {
      rt::Log::Error(std::string("Desk.ChangeDesk: ") + e.what());
    }
  });
}

// Ranked games get ready by themselves after a game.
void AutoReady() {
  const auto& info = CChess::GameInfo();
  // Games without the AutoReady flag stop here, so callers can run this after any game.
  if (!info || !info->AutoReady) return;
  GameBoard* table = GameBoard::Ins;
  for (PlayerInfoItem* seat :
       {table ? table->BottomSeat() : nullptr, table ? table->TopSeat() : nullptr})
    if (seat) seat->SetReadyTimer(false);
  // Marked without waiting for the server; the request has no reply handler, so nothing here
  // reacts to a refusal.
  if (PlayerInfoItem* seat = table ? table->BottomSeat() : nullptr) seat->SetReady(true);
  JObjectPtr params = JObject::New();
  params->Add("ready", true);
  ServerRequest("Desk.ChangeReady", params, false, nullptr);
}

int LocalPlayerId() {
  const PlayerModule* players = Players();
  return players ? players->ID : 0;
}

// Ready at a stall desk; the owner first re-sends the desk's clock setting.
void StallReady(const std::shared_ptr<StallDeskInfo>& desk, bool resendSetting) {
  // A player who is not the owner goes straight to the ready press; `desk` is read only when the
  // setting is sent again.
  if (!resendSetting) return PressReady();
  JObjectPtr params = JObject::New();
  params->Add("id", desk->ID);
  params->Add("totalTime", desk->TimeOption.TotalTime);
  params->Add("stepTime", desk->TimeOption.StepTime);
  params->Add("countDown", desk->TimeOption.CountDown);
  // The ready press waits for the setting to be accepted; after a refusal the owner stays unready.
  ServerRequest("StallDesk.ChangeSetting", params, true, [](const RPCResp& resp) {
    if (resp.Success()) PressReady();
  });
}

void CleanGame() {
  if (CChess* chess = CChess::Ins) chess->Clean();
}

// A reply's move list: every entry an int, anything else 0.
std::vector<int> MovesOf(const JTokenPtr& list) {
  std::vector<int> moves;
  // An entry that is not an int still takes its place as 0, so the moves after it keep their
  // positions.
  for (const JTokenPtr& entry : list->OptArray()) moves.push_back(entry->OptInt(0));
  return moves;
}

// A reply's player entry that is an object, else the local player's own profile.
std::shared_ptr<PlayerInfo> RecordPlayer(const JTokenPtr& players, int index) {
  // An index past the end or an entry that is no object falls through to the own profile, so the
  // result is never null and callers may dereference it.
  const JArrayPtr list = players->OptArray();
  if (index < list->Count())
    if (JObjectPtr entry = list[index]->GetObject()) return std::make_shared<PlayerInfo>(entry);
  return OwnProfile();
}

// The field check after a coin game: a confirm offers the field the coins reach when they
// miss the chosen one, and false is returned.
bool CoinsFitField(const std::shared_ptr<GameInfo>& info, const std::shared_ptr<DeskInfo>& desk) {
  // Stall games and friend desks are not bound to a coin field, and without a game or desk there
  // is nothing to check; all of these pass.
  if (!info || !desk || info->Mode == GameMode::StallGame || desk->mode == OnlineGameMode::Friend)
    return true;
  const SystemModule& tuning = Tuning();
  const auto& mins = tuning.ModeEnterCostMin;
  const auto& maxs = tuning.ModeEnterCostMax;
  const int64_t coins = Coins();
  const int field = CurrentField::Index;
  // An index outside the list reads as 0, which the test below takes as no upper limit and a
  // minimum of 0.
  const auto at = [](const std::vector<int>& list, int i) {
    return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : 0;
  };
  const int max = at(maxs, field);
  // With minimums 0, 1000, 5000 and maximums 2000, 10000, 0, a player holding 3000 coins fails
  // field 0, because 2000 is below 3000, and passes field 1.
  if ((max >= coins || max <= 0) && coins >= at(mins, field)) return true;
  int target = 0;
  // Searched from the highest field down, so the first minimum reached is the best one. With 3000
  // coins and minimums 0, 1000, 5000, field 2 is skipped and field 1 taken. Field 0 is not tested:
  // it is the answer when no other fits.
  for (int i = static_cast<int>(mins.size()) - 1; i >= 1; --i) {
    if (coins >= mins[static_cast<size_t>(i)]) {
      target = i;
      break;
    }
  }
  // Stored before the dialog is answered, because the desk change that follows a confirm sends
  // this index and not the captured one.
  CurrentField::Index = target;
  CommonDialog::Confirm(
      LocalizedUtil::t("UI_ONLINEGAMEOVERDIALOG_CHECKCOININAREA"),
      [target] {
        CleanGame();
        JObjectPtr params = JObject::New();
        params->Add("index", target);
        // The desk is changed only after the server has accepted the new field; a refusal leaves
        // the ready panel and the desk as they are.
        ServerRequest("Desk.ChangeDeskCoin", params, true, [](const RPCResp& resp) {
          if (!resp.Success()) return;
          ShowReadyPanel();
          ChangeDesk();
        });
      },
      [] {
        // Declining does the same as the table's own back button.
        if (GameBoard* table = GameBoard::Ins) table->OnBackClick();
      },
      true);
  return false;
}

// After the stake check: the owner re-sends the clock setting and gets ready; a player gets
// ready only with a ready owner at the desk.
// The review leaves the desk first; at a stall desk by getting unready, whose success leaves
// the stall desk. One leave is enough: a second would be refused with its tip.
void LeaveForReview(const std::shared_ptr<StallDeskInfo>& stall) {
  if (!stall) return ServerRequest("Desk.Leave", nullptr, true, nullptr);
  JObjectPtr params = JObject::New();
  params->Add("ready", false);
  // The captured pointer keeps the stall desk alive until the reply, even if the dialog has let go
  // of it.
  ServerRequest("Desk.ChangeReady", params, true, [stall](const RPCResp& resp) {
    if (resp.Success()) stall->LeaveStallDesk(nullptr);
  });
}

void StallPlayAgain(const std::shared_ptr<StallDeskInfo>& stall,
                    const std::shared_ptr<DeskInfo>& desk) {
  const auto& opponent = desk ? desk->oppPlayer : nullptr;
  // The owner gets ready even when alone; the table is then marked as matching, since an opponent
  // has yet to come.
  if (stall->OwnerID == LocalPlayerId()) {
    ShowReadyPanel();
    if (GameBoard* table = GameBoard::Ins) table->matching = !opponent;
    return StallReady(stall, true);
  }
  // A player who is not the owner needs the owner opposite: with nobody there only a log line is
  // written, and with an unready owner the tips dialog opens instead.
  if (!opponent) return rt::Log::Info("对方不在");
  if (!opponent->Ready) {
    rt::Log::Info("房主还未准备");
    StallTipsDialog::Show(stall);
    return;
  }
  StallReady(stall, false);
}

}  // namespace

void OnlineGameOverDialog::Show(std::vector<int> scoreChange, int reward, float delay,
                                std::shared_ptr<GameInfo> gameInfo,
                                std::shared_ptr<DeskInfo> deskInfo) {
  if (ZUI::ModMenu* stack = ZUI::ModMenu::InsOr(kTemplate))
    stack->Overlay({kTemplate}, {std::move(scoreChange), reward, delay, std::move(gameInfo),
                                 std::move(deskInfo)});
}

rt::ArgsReceiver* OnlineGameOverDialog::ShowArgsReceiver() {
  return ShowArgs(&OnlineGameOverDialog::OnUIShowArgs);
}

void OnlineGameOverDialog::Fields(rt::FieldVisitor& f) {
  UIBehaviour::Fields(f);
  for (auto [name, node] : {std::pair{"content", &content},
                            {"winObj", &winObj},
                            {"loseObj", &loseObj},
                            {"drawObj", &drawObj},
                            {"adObj", &adObj},
                            {"VipTip", &VipTip}})
    f(name, *node);
  f("leftPlayer", leftPlayer);
  f("rightPlayer", rightPlayer);
  for (auto [name, text] : {std::pair{"watchAddCoinLabel", &watchAddCoinLabel},
                            {"coinAddLabel", &coinAddLabel},
                            {"collectLabel", &collectLabel},
                            {"labAdAddScore", &labAdAddScore},
                            {"VipCoin", &VipCoin}})
    f(name, *text);
  f("needShowAppraise", needShowAppraise);
}

void OnlineGameOverDialog::Methods(rt::MethodTable& m) {
  UIBehaviour::Methods(m);
  m.Add("OnRestartClick", &OnlineGameOverDialog::OnRestartClick);
  m.Add("OnCloseClick", &OnlineGameOverDialog::OnCloseClick);
  m.Add("OnReviewClick", &OnlineGameOverDialog::OnReviewClick);
  m.Add("OnCollectClick", &OnlineGameOverDialog::OnCollectClick);
  m.Add("OnShareClick", &OnlineGameOverDialog::OnShareClick);
  m.Add("OnAdClick", &OnlineGameOverDialog::OnAdClick);
  m.Add("OnAdAddScoreClick", &OnlineGameOverDialog::OnAdAddScoreClick);
}

void OnlineGameOverDialog::OnUIShowArgs(std::vector<int> changes, int coins, float delay,
                                        std::shared_ptr<GameInfo> gameInfo,
                                        std::shared_ptr<DeskInfo> deskInfo) {
  // Registered at opening, before the delayed fill, so the dialog can be found during its pause as
  // well.
  ins = this;
  StallDialogHolder::Open = this;
  _gameInfo = std::move(gameInfo);
  _deskInfo = std::move(deskInfo);
  scoreChange = std::move(changes);
  reward = coins;
  // The count runs on the size of the change and the sign is added when the label is written: a
  // reward of -30 counts from 0 to 30 and ends as "-30".
  _finalReward = std::abs(reward);
  count_.Restart(0, _finalReward);
  const OnlineGameMode mode = _deskInfo ? _deskInfo->mode : OnlineGameMode::Normal5;
  // Ranked and friend games hide the coin line, the VIP tip and the doubling button. Without a
  // desk the mode counts as Normal5, which does show coins.
  noReward = mode == OnlineGameMode::Rank || mode == OnlineGameMode::Friend;
  counting_ = false;
  SetShown(content, false);
  // Drops a fill still waiting from an earlier opening, which would otherwise run on the new data
  // before its own delay is over.
  CancelFill();
  fill_ = Invoke([this] { show(); }, delay);
  game_over::ShowBanner();
}

void OnlineGameOverDialog::CancelFill() {
  if (fill_) CancelInvoke(fill_);
  fill_ = {};
}

void OnlineGameOverDialog::Forget() {
  // Each pointer is cleared only if it still names this dialog; another one opened since then
  // keeps its registration.
  if (ins == this) ins = nullptr;
  if (StallDialogHolder::Open == this) StallDialogHolder::Open = nullptr;
}

void OnlineGameOverDialog::OnUIClose() {
  CancelFill();
  Forget();
}

// Only the timer is stopped here; the shared pointers are released on close or on destruction.
void OnlineGameOverDialog::OnUIDespawn() {
  CancelFill();
}
void OnlineGameOverDialog::OnDestroy() {
  Forget();
}

StatParams OnlineGameOverDialog::ModeParam() const {
  if (GameBoard* table = GameBoard::Ins) return table->ModeParam();
  return {};
}

bool OnlineGameOverDialog::VipWinner() const {
  // isWin is set by the fill, so before that the answer describes the previous opening or the
  // initial value.
  return isWin && IsVip();
}

int OnlineGameOverDialog::FinalReward() const {
  // With 100 coins won and a VIP bonus of 50, a VIP winner gets 150 and everyone else 100. After
  // doubling, the bonus is still added once: 250.
  return _finalReward + (VipWinner() ? Tuning().VipRewardCoin : 0);
}

rt::Button* OnlineGameOverDialog::DoublingButton() const {
  // The button has no field of its own: it is found as the direct parent of the offer's label, so
  // moving that label in the layout loses the button.
  rt::RectTransform* parent =
      watchAddCoinLabel ? watchAddCoinLabel->transform()->parent() : nullptr;
  return parent ? parent->gameObject()->GetComponent<rt::Button>() : nullptr;
}

int OnlineGameOverDialog::MyScoreChange() const {
  const int side = MySide();
  // A side without an entry in the list counts as no change.
  return side >= 0 && static_cast<size_t>(side) < scoreChange.size()
             ? scoreChange[static_cast<size_t>(side)]
             : 0;
}

int OnlineGameOverDialog::UsesLeftToday() const {
  const PlayerModule* players = Players();
  const JObjectPtr day = players ? players->Today.OnlineGameOver : nullptr;
  // A day without a stored object counts as no uses: with a limit of 3, one use leaves 2. The
  // result drops below 0 if the limit is lowered under the uses already made, so callers must
  // allow for that.
  const int used = day ? day["adTimes"]->OptInt(0) : 0;
  return Tuning().OnlineGameOverScoreResetDailyTimes - used;
}

void OnlineGameOverDialog::FillAddScoreOffer() {
  const int left = UsesLeftToday();
  // The offer needs a change at or below the configured limit: with a limit of -5, a loss of 8
  // qualifies and a loss of 3 does not. It also needs a use left today and is not made in TV mode.
  const bool offer =
      MyScoreChange() <= Tuning().OnlineGameOverScoreShowAd && left >= 1 && !TvMode::IsOn();
  if (offer) game_over::Track(StatEvent::免扣积分_弹出);
  const Client* client = Client::Ins();
  SetShown(adObj, offer && client && client->Config && client->Config->SupportIAA);
  if (labAdAddScore)
    labAdAddScore->set_text(LocalizedUtil::t("UI_ONLINEGAMEOVERDIALOG_SHOW", left < 0 ? 0 : left,
                                             Tuning().OnlineGameOverScoreResetDailyTimes));
}

void OnlineGameOverDialog::show() {
  // The timer has fired, so its handle is cleared before anything else; a later close then has
  // nothing to cancel.
  fill_ = {};
  const CChess* chess = CChess::Ins;
  // Without a game nothing is filled in: the content stays hidden and the count does not start.
  if (!chess) return;
  counting_ = true;
  const int mySide = MySide();
  const bool draw = chess->Result == GameResult::Draw;
  if (watchAddCoinLabel)
    watchAddCoinLabel->set_text(LocalizedUtil::t("LOCAL_GAME_OVER_DIALOG_ON_UI_SHOW"));
  SetShown(drawObj, draw);

  auto change = [this](size_t side) { return side < scoreChange.size() ? scoreChange[side] : 0; };
  // A stall game that ended by leaving, with an opponent still known to the desk. The cells are
  // then filled from the desk's own player data instead of the table's seats, and the local player
  // is shown as the winner whatever WinSide says.
  const bool stallLeave = _gameInfo && _gameInfo->Mode == GameMode::StallGame &&
                          chess->Result == GameResult::Leave && _deskInfo && _deskInfo->oppPlayer;
  if (stallLeave) {
    isWin = true;
    if (rightPlayer && _deskInfo->myPlayer)
      rightPlayer->SetDataWithScoreChange(std::make_shared<PlayerInfo>(*_deskInfo->myPlayer),
                                          change(0));
    if (leftPlayer)
      leftPlayer->SetDataWithScoreChange(std::make_shared<PlayerInfo>(*_deskInfo->oppPlayer),
                                         change(1));
  } else {
    isWin = !draw && chess->WinSide == mySide;
    // The cells go by side, not by who is local: left is side 0 and right is side 1, so the local
    // player appears on the right when playing side 1.
    if (leftPlayer) leftPlayer->SetDataWithScoreChange(SeatPlayer(0), change(0));
    if (rightPlayer) rightPlayer->SetDataWithScoreChange(SeatPlayer(1), change(1));
  }
  SetShown(winObj, isWin);
  SetShown(loseObj, !isWin);
  // Uses the score change of the local side, so it does not depend on the coins or on isWin.
  FillAddScoreOffer();
  SetShown(content, true);
  // The streak goes by the game's own winner and not by isWin, so the stall case above counts as a
  // win only if WinSide agrees.
  if (needShowAppraise && GameOverServices::PraiseSetWinCount)
    GameOverServices::PraiseSetWinCount(!draw && chess->WinSide == mySide);

  // The whole line around the coin label is switched, not just the label, so its parent must hold
  // nothing that should remain visible.
  rt::GameObject* coinLine =
      coinAddLabel ? coinAddLabel->transform()->parent()->gameObject() : nullptr;
  if (noReward) {
    if (coinLine) coinLine->SetActive(false);
    SetShown(VipTip, false);
  } else {
    if (coinLine) coinLine->SetActive(true);
    SetShown(VipTip, VipWinner());
    if (VipCoin) VipCoin->set_text(std::to_string(Tuning().VipRewardCoin));
    // The grant is asked once in each fill. The label needs no extra step: the frame update adds
    // the same amount to its target through FinalReward.
    if (VipWinner()) game_over::GrantAdCoins(Tuning().VipRewardCoin, nullptr);
  }
  // Only coins won can be doubled.
  const Client* client = Client::Ins();
  if (rt::Button* doubling = DoublingButton())
    doubling->gameObject()->SetActive(!noReward && reward > 0 && client && client->Config &&
                                      client->Config->SupportIAA);
  // The sale is offered only after a won OnlinePvp game, not after other modes or a loss.
  if (isWin && _gameInfo && _gameInfo->Mode == GameMode::OnlinePvp &&
      GameOverServices::FlashSaleOnShow)
    GameOverServices::FlashSaleOnShow();
  GameBoard* table = GameBoard::Ins;
  // Done last, because the cells above take their player from this seat; emptied earlier, it would
  // leave the opponent's cell without one.
  if (PlayerInfoItem* top = table ? table->TopSeat() : nullptr; top && top->IsLeave)
    top->SetDeskPlayer(nullptr);
}

void OnlineGameOverDialog::Update() {
  int value = 0;
  // The target is renewed each frame, since the VIP share is known only once the fill has set
  // isWin. Opened with 100 coins, the counter starts toward 100 and ends at 150 when a bonus of 50
  // applies.
  count_.to = FinalReward();
  if (!counting_ || !count_.Step(static_cast<float>(rt::Time::deltaTime()), &value)) return;
  if (coinAddLabel && value <= count_.to)
    coinAddLabel->set_text(Signed(reward < 0 ? '-' : '+', value));
}

bool OnlineGameOverDialog::CheckCoinInArea() {
  return CoinsFitField(_gameInfo, _deskInfo);
}

void OnlineGameOverDialog::OnRestartClick() {
  CleanGame();
  game_over::Track(StatEvent::联机结算_重新开始, ModeParam());
  // Going back to the table closes this dialog: what follows works on copies.
  const std::shared_ptr<GameInfo> info = _gameInfo;
  const std::shared_ptr<DeskInfo> desk = _deskInfo;
  const OnlineGameMode mode = desk ? desk->mode : OnlineGameMode::Normal5;
  // Null when the game is not tied to a stall desk; from here on this pointer decides between the
  // stall path and the others.
  const std::shared_ptr<StallDeskInfo> stall = StallDeskInfo::OfGame(info.get());
  if (mode == OnlineGameMode::Rank || stall) {
    rt::Ref<OnlineGameOverDialog> self = this;
    const int cost = stall ? stall->Coin : Tuning().RankModeCost;
    // Captures the stall and the desk by value and the dialog by a tested reference, so the answer
    // can still be handled if the dialog has gone by then.
    auto decide = [self, stall, desk](bool enough) {
      if (!stall) {
        // A ranked player who cannot pay again is taken through the close step, which leaves the
        // desk.
        if (!enough) {
          if (self) self->OnCloseClick();
          return;
        }
        // Ranked play goes on at a new desk, while a stall game below stays at its desk and only
        // gets ready again.
        game_over::BackToTable();
        return ChangeDesk();
      }
      if (!enough) return;  // the check has shown its notice
      game_over::BackToTable();
      StallPlayAgain(stall, desk);
    };
    // The player module makes the check when there is one; without it the plain balance is
    // compared with the cost, and no notice is shown from here.
    if (PlayerModule* players = Players())
      players->CheckCoin(cost, decide, true);
    else
      decide(Coins() >= cost);
    return;
  }
  game_over::BackToTable();
  // When the coins miss the field, the confirm has taken over and decides what comes next, so no
  // ready request may be sent for the old field.
  if (!CoinsFitField(info, desk)) return;
  CleanGame();
  ShowReadyPanel();
  PressReady();
}

void OnlineGameOverDialog::OnCloseClick() {
  game_over::Track(StatEvent::联机结算_关闭, ModeParam());
  if (_deskInfo && _deskInfo->mode == OnlineGameMode::Rank) {
    // A ranked desk is left for good, so none of the seat and field handling below applies to it.
    ServerRequest("Desk.Leave", nullptr, true, nullptr);
    // Back to the lobby, else the main menu; this dialog goes with the table.
    if (TableServices::LeaveDesk)
      TableServices::LeaveDesk(false);
    else
      game_over::BackToTable();
    if (GameOverServices::PraiseShow) GameOverServices::PraiseShow();
    return;
  }
  // Going back to the table closes this dialog: what follows works on copies.
  const std::shared_ptr<GameInfo> info = _gameInfo;
  const std::shared_ptr<DeskInfo> desk = _deskInfo;
  const bool showStake = ShowStallStake;
  // The flag serves one close only: it is read and cleared before the return to the table, and the
  // local copy decides about the stake dialog at the end.
  ShowStallStake = false;
  game_over::BackToTable();
  if (!CoinsFitField(info, desk)) return;
  CleanGame();
  GameBoard* table = GameBoard::Ins;
  PlayerInfoItem* bottom = table ? table->BottomSeat() : nullptr;
  PlayerInfoItem* top = table ? table->TopSeat() : nullptr;
  const bool stall = info && info->Mode == GameMode::StallGame;
  // A stall desk lives on after the game, so its seats take the ready marks the desk already
  // holds; a missing desk or player counts as unready.
  if (stall) {
    if (bottom) {
      bottom->SetStallPlayer(bottom->PlayerInfo);
      bottom->SetReady(desk && desk->myPlayer && desk->myPlayer->Ready);
    }
    if (top) {
      top->SetStallPlayer(top->PlayerInfo);
      top->SetReady(desk && desk->oppPlayer && desk->oppPlayer->Ready);
    }
  } else {
    // At other desks the server is told that the player is not ready, and the ready panel comes
    // back for the next decision.
    JObjectPtr params = JObject::New();
    params->Add("ready", false);
    ServerRequest("Desk.ChangeReady", params, true, nullptr);
    ShowReadyPanel();
    if (bottom) bottom->SetPlayer(bottom->PlayerInfo);
    if (top) top->SetPlayer(top->PlayerInfo);
  }
  // Comes after the unready request above, so for a game with the AutoReady flag the ready request
  // is the last one sent.
  AutoReady();
  if (const std::shared_ptr<StallDeskInfo> stallDesk = StallDeskInfo::OfGame(info.get())) {
    const StallModule* stalls = StallModule::Current();
    // A player blacklisted at this stall has to leave, and the notice appears only once the leave
    // has succeeded. Otherwise one dialog opens: the stake if it was asked for, else the tips.
    if (stalls && stalls->IsBlackListedAt(stallDesk->StallId)) {
      stallDesk->LeaveStallDesk([](bool left) {
        if (left) StallModule::AlertThenBackToStallSelect("UI_ONLINEGAMEOVERDIALOG_ONCLOSECLICK");
      });
    } else if (showStake)
      StallStakeDialog::Show(stallDesk);
    else
      StallTipsDialog::Show(stallDesk);
  }
}

void OnlineGameOverDialog::OnReviewClick() {
  if (!_deskInfo) return;
  JObjectPtr params = JObject::New();
  params->Add("id", _deskInfo->recordID);
  params->Add("full", true);
  // The id and the stall are copied into the handler, which then needs nothing from the dialog
  // when the reply comes.
  const int recordId = _deskInfo->recordID;
  const std::shared_ptr<StallDeskInfo> stall = StallDeskInfo::OfGame(_gameInfo.get());
  ServerRequest("Record.ViewRecord", params, true, [recordId, stall](const RPCResp& resp) {
    JObjectPtr reply = resp.Success() && resp.Ret ? resp.Ret->GetObject() : nullptr;
    if (!reply) return;
    // The desk is left only once the record has arrived; after a failed request the player keeps
    // the seat.
    LeaveForReview(stall);
    const JTokenPtr fen = reply["fen"];
    // Missing values get neutral defaults: an empty position text, result 0 and winner -1, which
    // is neither side.
    auto record = std::make_shared<CChessRecord>(
        fen->IsString() ? fen->AsString() : std::string(), MovesOf(reply["moveList"]),
        static_cast<GameResult>(reply["result"]->OptInt(0)), reply["winner"]->OptInt(-1));
    record->RecordID = recordId;
    const JTokenPtr players = reply["players"];
    const JTokenPtr collect = reply["collect"];
    // Left empty unless the reply holds a real bool, so "not told" stays distinct from "not
    // collected".
    std::optional<bool> collected;
    if (collect->IsBool()) collected = collect->AsBool();
    GameInfo replay = GameInfo::ViewRecord(record, *RecordPlayer(players, 0),
                                           *RecordPlayer(players, 1), collected);
    // The table of the game turns into its replay; without one a replay table opens.
    if (GameBoard::isOpen && GameBoard::Ins)
      GameBoard::Ins->ViewRecord(std::make_shared<GameInfo>(std::move(replay)));
    else
      GameBoard::Show(std::move(replay));
  });
}

void OnlineGameOverDialog::OnCollectClick() {
  if (!_gameInfo || !_deskInfo) return;
  // An unset mark counts as not collected and lets the request go out; only a known true stops it
  // with a tip.
  if (_gameInfo->Collect.value_or(false)) return game_over::Tip("GameRecord_Collected");
  JObjectPtr params = JObject::New();
  params->Add("id", _deskInfo->recordID);
  rt::Ref<OnlineGameOverDialog> self = this;
  ServerRequest("Record.Collect", params, true, [self](const RPCResp& resp) {
    if (!resp.Success()) return;
    game_over::Track(StatEvent::复盘_收藏);
    game_over::Tip("GAME_BOARD_ON_COLLECT_CLICK");
    // The event and the tip above are due even if the dialog has been closed; only its own mark
    // and label need it alive.
    if (!self) return;
    if (self->_gameInfo) self->_gameInfo->Collect = true;
    if (self->collectLabel) self->collectLabel->set_text(LocalizedUtil::t("Collected"));
  });
}

void OnlineGameOverDialog::OnShareClick() {
  game_over::Tip("MAIN_BOARD_ON_SHOP_CLICK");
}

void OnlineGameOverDialog::OnAdClick() {
  // A loss has no coins to double.
  if (reward <= 0) return;
  // The check shows its own tip when no video is ready, so the press ends here without further
  // notice.
  if (!game_over::VideoReady()) return;
  if (GameEventState* hooks = game_over::Hooks()) hooks->over_ad();
  rt::Ref<OnlineGameOverDialog> self = this;
  game_over::PlayVideo([self] {
    if (!self) return;
    game_over::Track(StatEvent::联机结算_关闭, self->ModeParam());
    // Unlike a plain count, the doubling waits for the server: a failed grant leaves the total and
    // the button as they were, so the offer can be tried again.
    game_over::GrantAdCoins(self->reward, [self](bool ok) {
      if (!ok || !self) return;
      self->_finalReward = 2 * self->reward;
      // Starts at the reward and ends at the doubled sum plus the VIP share: 100 coins with a
      // bonus of 50 run from 100 to 250.
      self->count_.Restart(self->reward, self->FinalReward());
      self->IsAdSouse = false;
      if (rt::Button* button = self->DoublingButton()) game_over::DisableSpent(*button);
    });
  });
}

void OnlineGameOverDialog::OnAdAddScoreClick() {
  game_over::Track(StatEvent::免扣积分_点击);
  if (!game_over::VideoReady()) return;
  rt::Ref<OnlineGameOverDialog> self = this;
  game_over::PlayVideo([self] {
    // If the dialog is gone when the video ends, the request is not sent, since the score change
    // and the mode are read from it.
    if (!self) return;
    game_over::Track(StatEvent::免扣积分_成功);
    self->IsAdSouse = true;
    JObjectPtr params = JObject::New();
    // Sends the local side's change as it stands, negative for a loss.
    params->Add("score", self->MyScoreChange());
    params->Add("mode", static_cast<int>(self->_deskInfo ? self->_deskInfo->mode
                                                         : OnlineGameMode::Normal5));
    ServerRequest("Desk.AddScoreByAd", params, true, [self](const RPCResp& resp) {
      JObjectPtr reply = resp.Success() && resp.Ret ? resp.Ret->GetObject() : nullptr;
      if (!reply) return;
      if (PlayerModule* players = Players()) {
        // The totals are replaced by the server's values, not adjusted by the change, so they
        // cannot drift; an entry that is not an int is stored as 0.
        players->Me.NScore = reply["nScore"]->OptInt(0);
        players->Me.RScore = reply["rScore"]->OptInt(0);
        // The day's object may not exist before the first use. The number stored is the server's
        // own count, and the uses left today are worked out from it at the next game.
        if (!players->Today.OnlineGameOver) players->Today.OnlineGameOver = JObject::New();
        players->Today.OnlineGameOver->Add("adTimes", reply["times"]->OptInt(0));
      }
      // The profile above is updated even when the dialog has closed; hiding the offer needs it
      // alive and keeps it from being used twice for one game.
      if (self) SetShown(self->adObj, false);
    });
  });
}

}  // namespace xq
