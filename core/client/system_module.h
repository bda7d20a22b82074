#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/client/base_module.h"

namespace xq {

// The first module: the small "Localization" text table and the tuning numbers of the
// "MiscConfig" table, as typed fields every feature reads through the client object. A field
// keeps the value it has here when its row is missing or does not parse (logged).
class SystemModule : public BaseModule {
 public:
  std::string_view ModuleName() const override { return "SystemModule"; }
  void Init(const JsonLiteDB& db, std::function<void()> done) override;

  // The text of `key` in the current language's column; the key itself when the row or the
  // column is missing.
  std::string GetLocalization(std::string_view key) const;

  // Key -> language column name ("zh", "en", ...) -> text.
  std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> Localization;

  // Per coin field (field 0 first), per stall creation, per desk purchase.
  std::vector<int> CreateCostCoin;
  std::vector<int> ModeEnterCost;
  std::vector<int> ModeEnterReward;
  std::vector<int> ModeEnterCostMin;
  std::vector<int> ModeEnterCostMax;  // -1: no upper bound
  std::vector<int> BuyDeskCoin;       // three durations for each of three desk counts
  int RankModeCost = 0;
  int RankTicketCost = 0;
  int MaxTicket = 3;
  int ReviewReward = 1000;
  int ReviewDays = 15;
  int NeedGameCount = 30;
  int ContinueWinCount = 1;
  int LimitShowTimes = 3;
  int UnlockChapterCost = 4000;
  int ReadyCountDownFrom = 20;
  int NameLengthLimit = 8;
  int ShowCDLimit = 15;
  int ChatInputLimit = 100;
  int ChatIdleTime = 60;
  int RemoveAdsPropId = 105;
  int BookBoardWatchRefreshInterval = 5000;  // milliseconds
  int GetCoinLimit = 20;
  int EndGameTicketPrice = 150;
  int EndGameBuyTimes = 3;
  int VipRewardCoin = 50;
  float VipSign = 0.5f;
  int LuckyTurnFreeTurnTimes = 1;
  int LuckyTurnDailyTurnTimes = 5;
  int LuckyTurnAdTurnInterval = 0;  // seconds
  int OnlineGameOverScoreShowAd = -15;
  int OnlineGameOverScoreResetDailyTimes = 3;
  int FreeAdGetTimeInterval = 0;  // seconds
  int FreeAdTimesFlashSales = 2;
  int VipAdTimes = 8;
  int TVModeLuckyTurnCostCoin = 500;
  int CNStallNameLimit = 0;
  int StallNameLimit = 0;
  int CNStallDescLimit = 0;
  int StallDescLimit = 0;
  int DailyEndGameWin = 0;
  int DailyEndGameLose = 0;

 private:
  void LoadLocalization(const JsonLiteDB& db);
  void LoadMiscConfig(const JsonLiteDB& db);
};

}  // namespace xq
