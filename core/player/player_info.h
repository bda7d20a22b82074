#pragma once

#include <optional>
#include <string>

#include "core/client/client_event.h"
#include "core/player/item_data.h"
#include "framework/json/jtoken.h"

namespace xq {

// A player's public profile as server messages carry it (desks, friends, stalls, records).
class PlayerInfo {
 public:
  int ID = 0;
  std::string Name;
  JTokenPtr Avatar;  // kept as sent: a number picks a built-in avatar
  std::optional<int> RScore;
  std::optional<int> NScore;
  std::optional<int> SScore;

  PlayerInfo() = default;
  explicit PlayerInfo(const JObjectPtr& json);
  virtual ~PlayerInfo() = default;

  JObjectPtr ToJson() const;
};

// The local player, with the bag's records of the two currencies.
struct MeInfo : PlayerInfo {
  static const ClientEvent EvtGetData;
  ItemInfoPtr Coin;
  ItemInfoPtr Bamboo;
  // Attaches the balances again (the bag makes new records at every login).
  void InitInfo();
};

}  // namespace xq
