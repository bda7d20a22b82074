// The daily endgame on the table: restarts within the day's tries, the purchase of more tries,
// the endgame model's events and the panel's information labels.

#include <cmath>
#include <cstdio>
#include <string>

#include "core/client/client.h"
#include "core/client/event_manager.h"
#include "core/client/system_module.h"
#include "core/rpc/rpc_resp.h"
#include "framework/json/jobject.h"
#include "framework/localization/localized_util.h"
#include "framework/ui/dialogs/common_dialog.h"
#include "framework/ui/dialogs/common_tip.h"
#include "framework/ui/stack/mod_menu.h"
#include "runtime/core/clock.h"
#include "runtime/ui/text.h"
#include "table/board/game_board.h"
#include "table/game/table_services.h"
#include "watch/endgame/end_game_model.h"

namespace xq {

namespace {

// Null when no service supplies the day, so each caller tests the result.
DailyEndGameDay* Day() {
  return TableServices::DailyDay ? TableServices::DailyDay() : nullptr;
}

bool IsVip() {
  return TableServices::IsVip && TableServices::IsVip();
}

// The tuning numbers keep their defaults without a client.
const SystemModule& Tuning() {
  // Static because the function returns a reference, which must stay valid after the call.
  static const SystemModule defaults;
  const Client* client = Client::Ins();
  return client && client->System ? *client->System : defaults;
}

std::pair<int, int> TicketPriceAndTimes() {
  return {Tuning().EndGameTicketPrice, Tuning().EndGameBuyTimes};
}

// The reply's result record; a reply without its keys throws and reports nothing.
EndGameResultInfo ResultRecord(bool solved, const RPCResp& resp) {
  const JObjectPtr result = resp.Ret->AsObject();
  if (solved) return EndGameSuccessResultInfo(result);
  return EndGameFailResultInfo(result);
}

void StartDayGame() {
  DailyEndGameDay* day = Day();
  if (day && TableServices::StartDailyGame) TableServices::StartDailyGame(day->Day);
}

// The purchase of more tries: too few coins only tell so.
void BuyTries(int price) {
  const int64_t coins = TableServices::Coins ? TableServices::Coins() : 0;
  // Having exactly the price is enough. The coins are read when the player agrees, not when the
  // offer was shown.
  if (coins < price) {
    CommonTip::Show(LocalizedUtil::t("UI_SHOPPROPITEM_ONBUYCLICK"));
    return;
  }
  if (TableServices::BuyDailyTimes) TableServices::BuyDailyTimes();
}

// The offer of more tries once the day's are used.
void OfferTries() {
  const auto [ticket, times] = TicketPriceAndTimes();
  // The tries are sold as one pack: a ticket price of 5 and 3 times make a price of 15. The
  // dialog's callback keeps a copy, so the sum charged against is the one shown.
  const int price = ticket * times;
  CommonDialog::Show(
      LocalizedUtil::t("Times_NotEnough"),
      LocalizedUtil::t("EndGame_Buy_BattleTimes", price, times), LocalizedUtil::t("COMMON_DIALOG"),
      LocalizedUtil::t("MOD_NETWORK_START_2"), [price] { BuyTries(price); }, nullptr, true);
}

void SpendATry() {
  CommonDialog::Confirm(
      LocalizedUtil::t("Tip_SpendChallengeStartAgain"),
      [] {
        const DailyEndGameDay* day = Day();
        // Checked after the confirm, so the count is current. With 2 of 3 tries used a game is
        // requested, with 3 of 3 the offer opens; it also opens when there is no day. The try is
        // not counted here but in OnDailyStarted.
        if (day && day->DailyTimes < day->DailyTotal)
          StartDayGame();
        else
          OfferTries();
      },
      nullptr, true);
}

}  // namespace

std::string GameBoard::PassRateText(int joinCount, int passCount) {
  // The lower bound of 1 avoids dividing by zero when nobody has joined. 1 pass of 8 is 12.5 and
  // gives "12", 3 of 8 is 37.5 and gives "38", as halves go to the even number.
  const double rate = passCount * 100.0 / std::max(joinCount, 1);
  return std::to_string(static_cast<long long>(std::nearbyint(rate)));
}

std::string GameBoard::FastTimeText(int64_t ticks) {
  char text[32];
  // 123456789 ticks are 12.3456789 seconds and give "12.35".
  std::snprintf(text, sizeof text, "%.2f",
                static_cast<double>(ticks) / static_cast<double>(rt::WallClock::kTicksPerSecond));
  return text;
}

void GameBoard::ResetDaily() {
  // A VIP player is asked once but has no limit of tries; others go through the count in
  // SpendATry. Neither way restarts the board directly: OnDailyStarted does so when the start
  // event arrives.
  if (IsVip()) {
    CommonDialog::Confirm(LocalizedUtil::t("UI_GAMEBOARD_ONRESETCLICK"), &StartDayGame, nullptr,
                          true);
    return;
  }
  SpendATry();
}

void GameBoard::OnRestartClick() {
  if (IsVip()) {
    StartDayGame();
    return;
  }
  SpendATry();
}

int GameBoard::DailyReward(bool won) {
  return won ? Tuning().DailyEndGameWin : Tuning().DailyEndGameLose;
}

rt::Task<> GameBoard::ReportDailyEnd(int reward) {
  Client* client = Client::Ins();
  const DailyEndGameDay* day = Day();
  EndGameModel* model = client ? client->EndGame : nullptr;
  // Without a day, a model or a game nothing is sent, and the labels keep running.
  if (!day || !model || !chess) co_return;
  // Only a mate of black solves the puzzle: a draw is reported as a failed try, so that it is
  // neither ranked nor paid.
  const int winSide = chess->WinSide;
  const bool solved = winSide == 0;
  // The time and the winning side are copied before the wait, because a restart during it would
  // change both members.
  const int64_t ticks = pass;
  rt::Task<RPCResp> report =
      solved ? model->proxy().OnSuccess(day->Day, ticks) : model->proxy().OnFail(day->Day);
  const RPCResp resp = co_await std::move(report);
  // A refused report ends here, so the clock is not stopped and the model is not told of the end.
  // After the wait the code uses only locals and the static IsGaming, not the members of the
  // table.
  if (!resp.Success()) co_return;
  EndGameResultInfo record = ResultRecord(solved, resp);
  IsGaming = false;
  model->GameEnd(reward, GameMode::DailyEndGame, winSide, static_cast<float>(ticks) / 1000.0f,
                 std::move(record));
}

void GameBoard::ListenToEndGame() {
  // Removing the old handles first keeps a repeated show from registering twice, which would count
  // each started game as two tries.
  StopListeningToEndGame();
  // The endgame model's events concern the daily endgame only, wherever they were raised.
  rt::Ref<GameBoard> self = this;
  // The mode is checked when an event arrives and not at registration, since the same table can be
  // turned to another mode while it is open.
  auto daily = [self] {
    return self && self->gameInfo && self->gameInfo->Mode == GameMode::DailyEndGame;
  };
  dailyStarted_ = EventManager::EndGame_OnStartGameEvent.Register([self, daily](auto&, auto&) {
    if (daily()) self->OnDailyStarted();
  });
  dailyRefreshed_ = EventManager::EndGame_OnRefreshInfoEvent.Register([daily](auto&, auto&) {
    if (daily()) StartDayGame();
  });
  dailyInfo_ = EventManager::EndGame_GetEndInfoEvent.Register([self, daily](auto&, auto&) {
    if (daily()) self->RefreshDailyLabels();
  });
}

void GameBoard::StopListeningToEndGame() {
  EventManager::EndGame_OnStartGameEvent.Remove(dailyStarted_);
  EventManager::EndGame_OnRefreshInfoEvent.Remove(dailyRefreshed_);
  EventManager::EndGame_GetEndInfoEvent.Remove(dailyInfo_);
  // OnUIClose and OnDestroy both call this, and zeroing the handles keeps the second call from
  // removing an old handle again.
  dailyStarted_ = dailyRefreshed_ = dailyInfo_ = 0;
}

void GameBoard::OnDailyStarted() {
  if (ZUI::ModMenu* menu = ZUI::ModMenu::Ins; menu && Group) menu->BackTo(Group, true);
  // The local day record is counted up at once, so the next SpendATry sees this try as used.
  if (DailyEndGameDay* day = Day()) ++day->DailyTimes;
  RestartAfterFade();
}

void GameBoard::RefreshDailyLabels() {
  // ReportDailyEnd switches the labels off, so a new try has to switch them on again. This runs at
  // set-up, after a restart and on EndGame_GetEndInfoEvent, and sets the clock to zero each time,
  // even when there is no day to fill the labels from.
  IsGaming = true;
  start = rt::Clock::Ticks();
  current = pass = 0;
  if (step && chess) step->set_text(std::to_string((chess->TotalMoves() + 1) / 2));
  const DailyEndGameDay* day = Day();
  if (!day) return;
  if (info1)
    info1->set_text(LocalizedUtil::t("GameBroad_RefreshDailyInfo_Info_1", day->JoinCount,
                                     PassRateText(day->JoinCount, day->PassCount)));
  if (info2)
    info2->set_text(LocalizedUtil::t("GameBroad_RefreshDailyInfo_Info_2", day->NickName,
                                     FastTimeText(day->FastTime)));
}

}  // namespace xq
