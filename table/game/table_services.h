#pragma once
// What the table asks of the services above it (items, adverts): the composition root
// installs each; one that is not installed gives the least answer noted beside it.

#include <functional>
#include <memory>
#include <string>

#include "core/rpc/rpc_resp.h"
#include "core/rpc/rpc_router.h"
#include "framework/json/jtoken.h"

namespace xq {

class CChessRecord;

struct TableServices {
  // The tip cards held; not installed: none.
  static inline std::function<int()> TipCardCount;
  // Uses one tip card and answers whether it was used; not installed: never used.
  static inline std::function<void(std::function<void(bool)>)> UseTipCard;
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
  // Leaves a desk the server kicked the player from: back to the stall screen (a stall desk)
  // or the online lobby when open, else the main menu; not installed: the table closes.
  static inline std::function<void(bool stallDesk)> LeaveDesk;
  // The router of the game server's pushes; not installed: the client's link's.
  static inline RPCRouter* Router = nullptr;
  // The endgame level after a level; not installed, or after a chapter's last level: none.
  static inline std::function<std::shared_ptr<CChessRecord>(const CChessRecord& level)> NextLevel;
  // Back to the endgame chapter screen; not installed: the table stays.
  static inline std::function<void()> ShowChapter;
  // An analytics event; not installed: none is sent.
  static inline std::function<void(const std::string& event)> Track;
};

}  // namespace xq
