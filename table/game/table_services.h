#pragma once
// What the table asks of the services above it (items, the shop, adverts, the endgame
// model): the composition root installs each; one that is not installed gives the least
// answer noted beside it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/rpc/rpc_resp.h"
#include "core/rpc/rpc_router.h"
#include "framework/json/jtoken.h"

namespace xq {

class CChessRecord;

// The shop's offer of one item: its price in coins and the purchase.
struct PropOffer {
  int itemId = 0;
  int price = 0;
  // Buys one; answers whether it was bought (a purchase that stops short may not answer).
  std::function<void(std::function<void(bool)>)> buy;
};

// The day's puzzle of the daily endgame as the endgame model holds it.
struct DailyEndGameDay {
  int Day = 0;
  int DailyTimes = 0;  // tries used today
  int DailyTotal = 0;  // tries allowed today
  int JoinCount = 0;
  int PassCount = 0;
  std::string NickName;  // the fastest solver, empty when none
  int64_t FastTime = 0;  // the fastest time, 100-ns ticks
};

struct TableServices {
  using TrackParams = std::vector<std::pair<std::string, int64_t>>;

  // The tip cards held; not installed: none.
  static inline std::function<int()> TipCardCount;
  // Uses one tip card and answers whether it was used; not installed: never used.
  static inline std::function<void(std::function<void(bool)>)> UseTipCard;
  // The shop's offer of an item type; not installed, or nothing on sale: none.
  static inline std::function<std::optional<PropOffer>(int itemType)> OfferOf;
  // The local player's coins; not installed: none.
  static inline std::function<int64_t()> Coins;
  // Opens the mall on a tab and its page; not installed: nothing opens.
  static inline std::function<void(int index, int childIndex)> ShowMall;
  // The local player has VIP time left; not installed: never.
  static inline std::function<bool()> IsVip;
  // The banner advert of the table (the empty placement); not installed: none.
  static inline std::function<void()> ShowBanner;
  // The interstitial advert of a placement, shown per its own pacing; not installed: none.
  static inline std::function<void(const std::string&)> ShowInterstitial;
  // A blocking request to the game server, answering whether it succeeded; not installed:
  // every request fails.
  static inline std::function<void(const std::string& route, JObjectPtr params,
                                   std::function<void(bool ok)> done)>
      Request;
  // The undo cards held; not installed: none.
  static inline std::function<int()> UndoCardCount;
  // Uses one undo card ("Item.UseUndo") and answers the card's item id, 0 when none was
  // used; not installed: never used.
  static inline std::function<void(std::function<void(int itemId)>)> UseUndoCard;
  // A request to the game server with its whole reply (`block` shows the busy indicator);
  // not installed: through the client's network module.
  static inline std::function<void(const std::string& route, JObjectPtr params, bool block,
                                   OnRPCResp done)>
      Call;
  // Leaves the table of a desk the player is off (kicked, or a ranked result closed): back to
  // the stall screen (a stall desk) or the online lobby when open, else the main menu; not
  // installed: the table closes.
  static inline std::function<void(bool stallDesk)> LeaveDesk;
  // The router of the game server's pushes; not installed: the client's link's.
  static inline RPCRouter* Router = nullptr;
  // The endgame level after a level; not installed, or after a chapter's last level: none.
  static inline std::function<std::shared_ptr<CChessRecord>(const CChessRecord& level)> NextLevel;
  // Records a won endgame level, answering whether it was the first solution of its
  // chapter's current level; not installed: never.
  static inline std::function<bool(CChessRecord& level)> WinLevel;
  // The number of an endgame level within its chapter, for analytics; not installed: 0.
  static inline std::function<int(const CChessRecord& level)> LevelNumber;
  // Back to the endgame chapter screen; not installed: the table stays.
  static inline std::function<void()> ShowChapter;
  // The daily endgame's day, which the table updates in place; not installed: none.
  static inline std::function<DailyEndGameDay*()> DailyDay;
  // Asks the endgame service to start the day's game, or to sell more tries; on success the
  // endgame model raises its start-game or refresh event. Not installed: nothing happens.
  static inline std::function<void(int day)> StartDailyGame;
  static inline std::function<void()> BuyDailyTimes;
  // An analytics event with its parameters; not installed: none is sent.
  static inline std::function<void(const std::string& event, const TrackParams& params)> Track;
};

}  // namespace xq
