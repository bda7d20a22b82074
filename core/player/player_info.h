#pragma once

#include <optional>
#include <string>

#include "core/client/client_event.h"
#include "framework/json/jtoken.h"

namespace xq {

// A player's public profile.
struct PlayerInfo {
  int ID = 0;
  std::string Name;
  JTokenPtr Avatar;  // a number picks a built-in avatar; null: none
  std::optional<int> RScore, NScore, SScore;
};

// The local player.
struct MeInfo : PlayerInfo {
  static const ClientEvent EvtGetData;
  // Attaches the balances again (the bag makes new records at every login).
  void InitInfo() { EvtGetData.Trigger(); }
};

}  // namespace xq
