#pragma once

#include <optional>
#include <string>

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

}  // namespace xq
