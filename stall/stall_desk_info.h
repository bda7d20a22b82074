#pragma once
// One desk of a stall: its fixed settings in the stall and, while anybody sits at it, the
// live game desk of the game server.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "framework/json/jtoken.h"
#include "stall/stall_request.h"
#include "table/game/game_types.h"

namespace xq {

class StallDeskInfo : public StallDesk, public std::enable_shared_from_this<StallDeskInfo> {
 public:
  // "index", "id", "stallId", "validTime", "coin" and the four clock keys are required; a
  // missing or wrongly typed one throws.
  explicit StallDeskInfo(const JObjectPtr& json);

  std::shared_ptr<xq::DeskInfo> DeskInfo;  // none while nobody sits at the desk
  int Index = 0;
  int ID = 0;
  int StallId = 0;
  int OwnerID = -1;
  std::string Desc;
  // A non-empty one locks the desk; only the stall's master is sent it. Never logged or stored.
  std::optional<std::string> Passwd;
  // What the other members are told instead of the password.
  bool Locked = false;
  int64_t ValidTime = 0;
  std::string OwnerName;
  int Coin = 0;
  xq::TimeOption TimeOption;

  // The stall desk a stall game is played at; none for any other game.
  static std::shared_ptr<StallDeskInfo> OfGame(const GameInfo* info);

  xq::TimeOption DeskTimeOption() const override { return TimeOption; }
  bool IsLocked() const { return Locked || (Passwd && !Passwd->empty()); }
  // A game desk with at least one seat taken.
  bool HadPlayers() const;
  // The description, else the owner's desk, else the plain desk name (localized).
  std::string GetDeskName() const;

  void ClearDesc() { Desc.clear(); }
  // The push's game desk replaces the desk's.
  void OnPlayerJoin(const JObjectPtr& json);
  // The seat of that player is cleared (the opponent's first); the last one out leaves no game
  // desk and no stake.
  void OnPlayerLeave(int uid);

  // Requests of the desk; `onDone` (may be none) gets the success flag after the patch.
  // Takes a seat: `passwd` as typed, none for an open desk, `Passwd` when a resume re-joins.
  void JoinDesk(const std::optional<std::string>& passwd, const StallDone& onDone);
  void LeaveStallDesk(const StallDone& onDone);
  void ChangeReady(bool ready, const StallDone& onDone);
  void KickStallDesk(int uid, const StallDone& onDone);
  void SelectDeskCoin(int coin, const StallDone& onDone);
  void EditStallDeskRule(int64_t totalTime, int64_t stepTime, int64_t countDown,
                         const StallDone& onDone);
  void ChangeDesc(const std::string& desc, const StallDone& onDone);
  void ChangePasswd(const std::string& passwd, const StallDone& onDone);
  // Watches the running game; without a game desk nothing is sent and `onDone(false)` runs.
  void EnterStallDeskWatch(const StallDone& onDone,
                           const std::optional<std::string>& passwd = std::nullopt);
  void LeaveStallDeskWatch(const StallDone& onDone);

 private:
  void ClearWhenEmpty();
};

}  // namespace xq
