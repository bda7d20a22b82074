#pragma once
// The daily endgame's model: the day's puzzle, tries and rankings (the value object), the
// requests about them, each raising its endgame event on success, and the count of daily games
// finished today that paces the interstitial adverts.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/client/base_config.h"
#include "core/client/base_model.h"
#include "core/client/base_proxy.h"
#include "core/client/base_vo.h"
#include "core/player/player_info.h"
#include "runtime/core/task.h"
#include "table/game/day_counter.h"
#include "table/game/game_types.h"
#include "table/game/table_services.h"
#include "watch/endgame/daily_end_game_over_dialog.h"
#include "watch/endgame/end_game_records.h"

namespace xq {

struct EndGameConst {
  static constexpr const char* Query = "EndGame.Query";
  static constexpr const char* GetTotalRank = "EndGame.GetTotalRank";
  static constexpr const char* GetDayRank = "EndGame.GetDayRank";
  static constexpr const char* Like = "EndGame.Like";
  static constexpr const char* StartGame = "EndGame.StartGame";
  static constexpr const char* Success = "EndGame.Success";
  static constexpr const char* Fail = "EndGame.Fail";
  static constexpr const char* BuyTicket = "EndGame.BuyTicket";
};

class EndGameVo final : public BaseVO, public DailyEndGameDay {
 public:
  std::string Chessboard;  // the day's puzzle in FEN
  std::vector<int> MoveList;
  std::string Location;
  int LocalPass = 0;
  // None before the first day ranking and after a failed one.
  std::optional<std::vector<TimeRankInfo>> TimeRankInfosList;
  std::vector<TotalRankPlayerInfo> TotalRankInfosList;
  // None before the first total ranking and after a failed one.
  std::optional<TotalRankPlayerInfo> me;

  // A reply lacking a required key, or whose "chessboard" is not the JSON text of an object,
  // throws and changes nothing (but the rankings a ranking request has already cleared).
  void DispatchReq(const std::string& action, const RPCResp& resp) override;

 private:
  void ReadQuery(const JObjectPtr& result);
  void ReadTotalRank(const JObjectPtr& result);
  void ReadLike(const RPCResp& resp);
};

// The daily games finished today, in the stored counter the online game panel shares.
class EndGameConfig final : public BaseConfig {
 public:
  void InitConfig(const JsonLiteDB& db) override;
  // Loaded on first use when the model has not started.
  DayCounter& Counter();

 private:
  std::optional<DayCounter> counter_;
};

class EndGameProxy final : public BaseProxy {
 public:
  explicit EndGameProxy(EndGameVo& vo) : vo_(vo) {}
  BaseVO* GetVo() override { return &vo_; }
  rt::Task<> OpenQuery() override;

  // "EndGame.Query": the day's puzzle and counts; on success the information event.
  rt::Task<RPCResp> OnQuery();
  // "EndGame.GetDayRank" and "EndGame.GetTotalRank": on success the ranking's event (true).
  rt::Task<RPCResp> OnGetDayRank();
  rt::Task<RPCResp> OnGetTotalRank();
  // "EndGame.Like" {id}: the reply's count becomes the likes of the player's row.
  rt::Task<RPCResp> OnLike(PlayerInfo player);
  // "EndGame.StartGame" {day}; on success the start-game event.
  rt::Task<RPCResp> OnStartGame(int day);
  // "EndGame.Success" {day, time in 100-ns ticks} and "EndGame.Fail" {day}: the caller reads
  // the reply.
  rt::Task<RPCResp> OnSuccess(int day, int64_t time);
  rt::Task<RPCResp> OnFail(int day);
  // "EndGame.BuyTicket"; on success the wallet's coins, the refresh event and the analytics
  // event of the purchase.
  rt::Task<RPCResp> OnBuyTimes();

 private:
  EndGameVo& vo_;
};

class EndGameModel : public BaseModel {
 public:
  EndGameModel();
  std::string_view ModuleName() const override;

  EndGameVo& vo() { return *vo_; }
  EndGameProxy& proxy() { return *proxy_; }
  EndGameConfig& config() { return *config_; }

  // The end of a daily game, once its result reply came: counts the game (every third of the
  // day from the second asks for an interstitial), opens the result dialog and reports a
  // solution. `passTimeStamp` is the solving time in units of 100 microseconds.
  void GameEnd(int reward, GameMode gameMode, int winSide, float passTimeStamp,
               EndGameResultInfo resultInfo);

 private:
  EndGameVo* vo_ = nullptr;
  EndGameProxy* proxy_ = nullptr;
  EndGameConfig* config_ = nullptr;
};

}  // namespace xq
