#pragma once

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/steady_timer.hpp>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string_view>

#include "server/desk/desk.h"
#include "server/items/item_rules.h"
#include "server/net/connection_hub.h"
#include "server/net/services.h"
#include "server/settings.h"
#include "server/store/store_writer.h"

namespace xq::server {

// Every desk of the server in memory and the "Desk" and "Game" actions on them. Results go
// to the store; pushes and the server's own requests go through the hub. Timing (robot wait,
// ready time-out, clocks, robot answers) follows the injected monotonic clock, checked by a
// short repeating tick. Network thread only.
class DeskRoom final : public PlayerPresence {
 public:
  using MonotonicMs = std::function<int64_t()>;

  DeskRoom(ConnectionHub& hub, StoreWriter& store, boost::asio::any_io_executor executor,
           DeskRules rules, const ItemRules& items, const ServerSettings& settings,
           MonotonicMs now);

  void AddHandlers(Services& services);
  void StartTicking();
  void StopTicking();
  // The desk the player sits at, -1 when none.
  int64_t DeskOf(int64_t player) const;

  // The chess stalls' desks: the stall room decides who sits and what is at stake, this room
  // plays their games like any other desk's.
  // Seats the player at game desk `deskId` (made with `terms` when new) and gives his seat;
  // a player already there keeps his. -1 when both seats are taken.
  int SeatAtStallDesk(int64_t deskId, const StallTerms& terms, SeatProfile profile);
  // Frees the player's seat at a stall desk; he loses a game in progress.
  void LeaveStallDesk(int64_t player);
  // Applies to the next game of the desk, when it exists.
  void SetStallTerms(int64_t deskId, const StallTerms& terms);
  const Desk* FindDesk(int64_t deskId) const;

  void LoggedIn(int64_t player, const JTokenPtr& result) override;
  void LinkLost(int64_t player) override;
  void Answered(int64_t player, int id, const std::optional<std::string>& error,
                const JTokenPtr& result) override;

 private:
  struct Place {
    Desk* desk = nullptr;
    int seat = -1;
  };

  // Players waiting or playing in each mode, robots left out.
  void GetPlayerCount(const Call& call);
  // Up to kListLength running desks, of one mode when "mode" is given.
  void GetList(const Call& call);
  // A watcher sees a running desk until he leaves it, joins a seat or his link drops.
  void EnterWatch(const Call& call);
  void LeaveWatch(const Call& call);
  void StopWatching(int64_t player);
  void Join(const Call& call);
  // Outside a game: leaves the desk for another of its mode in field "index" (ranked desks
  // have one field), refused before anything changes when the coins miss the field.
  void ChangeDesk(const Call& call);
  // Outside a game: field "index" becomes the player's when it admits his coins.
  void ChangeDeskCoin(const Call& call);
  // After a lost game at this desk: its stored score loss given back (the sent score is not
  // read), within the daily allowance.
  void AddScoreByAd(const Call& call);
  void ChangeReady(const Call& call);
  void Leave(const Call& call);
  void SendChatPreset(const Call& call);
  void Resume(const Call& call);
  void AddMove(const Call& call);
  void GiveUp(const Call& call);
  void RequestOffer(const Call& call, Offer::Kind kind);
  void ConfirmOffer(const Call& call, Offer::Kind kind);

  // The caller's seat, else answers the error and gives none.
  std::optional<Place> Seated(const Call& call, bool playing);
  // Whether the place is a seat outside a game, else answers why not.
  static bool OutOfGame(const Place& place, const Reply& reply);
  Place PlaceOf(int64_t player);
  void SeatPlayer(int64_t player, DeskMode mode, int field, SeatProfile profile, const Reply& reply,
                  int64_t avoidDesk = 0);
  void SeatRobot(int64_t deskId);
  void Unseat(Desk& desk, int seat);
  void AssignSides(Desk& desk);
  void ArmReadyDeadlines(Desk& desk);
  void StartGame(Desk& desk);
  void BeginGame(int64_t deskId, std::array<int64_t, 2> players, int64_t recordId,
                 std::array<int64_t, 2> coins);
  bool PlayMove(Desk& desk, int mv, std::optional<int64_t> claimed, const Reply* reply);
  void NextTurn(Desk& desk);
  void AskRobot(Desk& desk);
  void RobotSearch(Desk& desk);
  void Finish(Desk& desk, Ruling ruling, int leaverSide = -1);
  void Tick();
  void ScheduleTick();

  void Push(const Seat& seat, std::string_view action, const JObjectPtr& params);
  void PushOther(const Desk& desk, int seat, std::string_view action, const JObjectPtr& params);
  // The seated players hear the desk's watcher count after `watcher` came or went.
  void PushWatcherCount(const Desk& desk, int64_t watcher, std::string_view action);
  // Runs `job` on the store's thread and `then` with its value back on the network thread.
  template <class T>
  void InStore(std::function<T(Database&)> job, std::function<void(T)> then);
  // The player's seat profile read in the store, to `then` on the network thread.
  void WithSeatProfile(int64_t player, std::function<void(SeatProfile)> then);

  ConnectionHub& hub_;
  StoreWriter& store_;
  boost::asio::any_io_executor executor_;
  DeskRules rules_;
  const ItemRules& items_;  // read on the store's thread too
  const ServerSettings& settings_;
  MonotonicMs now_;
  int64_t readyTimeoutMs_;
  std::map<int64_t, std::unique_ptr<Desk>> desks_;
  std::map<int64_t, int64_t> deskOf_;    // player to desk
  std::map<int64_t, int64_t> watching_;  // watcher to desk
  std::set<int64_t> seatedRobots_;
  int64_t lastDeskId_ = 0;
  int lastRequestId_ = 0;
  boost::asio::steady_timer tick_;
  bool ticking_ = false;
};

}  // namespace xq::server
