#pragma once

#include <boost/asio/any_io_executor.hpp>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string_view>

#include "server/desk/desk.h"
#include "server/desk/desk_room.h"
#include "server/items/item_rules.h"
#include "server/items/item_store.h"
#include "server/net/connection_hub.h"
#include "server/net/services.h"
#include "server/stall/stall_rules.h"
#include "server/stall/stall_store.h"
#include "server/store/store_writer.h"

namespace xq::server {

// The chess stalls: "ChessStall" and "StallDesk" actions on the stored stalls, members,
// desks and likes, each change one transaction answered after its commit, and the "Stall"
// pushes to the players present in a stall. Who is present lives in memory: entering makes a
// player present, leaving, a black-listing or a lost link ends it. Network thread only.
class StallRoom final : public PlayerPresence {
 public:
  StallRoom(ConnectionHub& hub, StoreWriter& store, boost::asio::any_io_executor executor,
            StallRules rules, const ItemRules& items, std::function<int64_t()> unixSeconds,
            DeskRoom& desks);

  void AddHandlers(Services& services);

  // A player seated at a stall desk finds it in the login reply: "desk", "stallId",
  // "stallDeskId".
  void LoggedIn(int64_t player, const JTokenPtr& result) override;
  void LinkLost(int64_t player) override;
  void Answered(int64_t, int, const std::optional<std::string>&, const JTokenPtr&) override {}

 private:
  // Runs in one transaction on the store's thread; throws Refused or ShortOfItems to refuse
  // with nothing kept.
  using Job = std::function<JTokenPtr(StallStore& stalls, ItemStore& bag, int64_t now)>;
  // Back on the network thread after the commit: pushes, presence, then the answer.
  using Then = std::function<void(const JTokenPtr& result)>;
  void Run(const Call& call, Job job, Then then);
  // Answers the result as it is.
  void Run(const Call& call, Job job);

  // A change to one member of a stall; afterwards the member hears `push` with `value` under
  // `key`.
  struct MemberChange {
    int64_t stall = 0;
    int64_t member = 0;
    std::string_view push;
    std::string_view key;
    JTokenPtr value;
  };
  // Checks the actor's right and stores the change, in the job's transaction.
  using MemberWrite =
      std::function<void(StallStore& stalls, int64_t stall, int64_t member, int64_t actor)>;
  // `after` runs on the network thread once the member has heard of it, before the answer.
  void ChangeMember(const Call& call, MemberChange change, MemberWrite write,
                    std::function<void()> after = {});
  // A change by the stall's master; the others present hear `push` with `params`.
  void ChangeMastersStall(const Call& call, int64_t stall,
                          std::function<void(StallStore& stalls)> write, std::string_view push,
                          JObjectPtr params);
  // A change by the master of the stall that desk `desk` belongs to.
  void ChangeMastersDesk(const Call& call, int64_t desk,
                         std::function<void(StallStore& stalls)> write);

  void Create(const Call& call);
  void GetMyStall(const Call& call);
  void GetHotStall(const Call& call);
  void Enter(const Call& call);
  void Leave(const Call& call);
  void Collect(const Call& call, bool liked);
  void GetStallOnline(const Call& call);
  void Delete(const Call& call);
  void ChangeTitleAndNotice(const Call& call);
  void ClearAllDesc(const Call& call);
  void GetUserList(const Call& call);
  void GetUserState(const Call& call);
  void ChangeDuty(const Call& call);
  void SpeakForbid(const Call& call);
  void Black(const Call& call);
  void BuyDesk(const Call& call);
  void ChangeDeskDesc(const Call& call);
  void ChangeDeskPasswd(const Call& call);

  // Who owns an occupied stall desk. The seats and the games are the desk room's, on a game
  // desk of its own for each stall desk; seats are kept while a player's link is down (he
  // gets back without the password). The first seated owns the desk; the other inherits it.
  struct LiveDesk {
    int64_t stallId = 0;
    int64_t owner = -1;
  };
  // "Desk.Leave" of a player seated at a stall desk; others go to `desks`.
  void WrapDeskLeave(Services& services);
  void SitDown(const Call& call);
  void KickPlayer(const Call& call);
  void ChangeCoin(const Call& call);
  void ChangeSetting(const Call& call);
  void LeaveSeat(const Call& call);
  // The live desk the caller owns outside a game, else answers the refusal and gives none.
  LiveDesk* OwnedDesk(const Call& call, int64_t deskId);
  const Desk* GameDesk(int64_t deskId) const;
  // Frees the seat; the last one out clears the stake. The stall but `except` hears
  // "OnPlayerLeaveDesk".
  void Unseat(int64_t deskId, int64_t player, int64_t except = 0);

  int64_t OnlineCount(int64_t stall) const;
  bool IsPresent(int64_t stall, int64_t player) const;
  // Sets "online" of a stall object from the players present.
  void WithOnline(const JTokenPtr& stall) const;
  void MakePresent(int64_t stall, int64_t player, const JObjectPtr& member);
  // Ends the player's presence in whatever stall he is in; the others hear "OnMemberLeave".
  void EndPresence(int64_t player);
  void PushStall(int64_t stall, std::string_view action, const JObjectPtr& params,
                 int64_t except = 0);
  void PushTo(int64_t player, std::string_view action, const JObjectPtr& params);

  ConnectionHub& hub_;
  StoreWriter& store_;
  boost::asio::any_io_executor executor_;
  StallRules rules_;
  const ItemRules& items_;
  std::function<int64_t()> unixSeconds_;
  DeskRoom& desks_;
  std::map<int64_t, std::set<int64_t>> present_;  // stall to the players in it
  std::map<int64_t, int64_t> stallOf_;            // player to the stall he is in
  std::map<int64_t, LiveDesk> live_;              // stall desk to its seats
  std::map<int64_t, int64_t> seatedAt_;           // player to his stall desk
};

}  // namespace xq::server
