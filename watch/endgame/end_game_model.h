#pragma once
// The daily endgame's model: the day's puzzle and tries (the value object) and the requests
// that start the day's game and buy more tries, each raising its endgame event on success.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/client/base_model.h"
#include "core/client/base_proxy.h"
#include "core/client/base_vo.h"
#include "runtime/core/task.h"
#include "table/game/table_services.h"

namespace xq {

class EndGameVo final : public BaseVO, public DailyEndGameDay {
 public:
  std::string Chessboard;  // the day's puzzle in FEN
  std::vector<int> MoveList;
  std::string Location;
  int LocalPass = 0;

  // A reply lacking a required key, or whose "chessboard" is not the JSON text of an object,
  // throws and changes nothing.
  void DispatchReq(const std::string& action, const RPCResp& resp) override;
};

class EndGameProxy final : public BaseProxy {
 public:
  explicit EndGameProxy(EndGameVo& vo) : vo_(vo) {}
  BaseVO* GetVo() override { return &vo_; }

  // "EndGame.Query": the day's puzzle and counts; on success the information event.
  rt::Task<RPCResp> OnQuery();
  // "EndGame.StartGame" {day}; on success the start-game event.
  rt::Task<RPCResp> OnStartGame(int day);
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

 private:
  EndGameVo* vo_ = nullptr;
  EndGameProxy* proxy_ = nullptr;
};

}  // namespace xq
