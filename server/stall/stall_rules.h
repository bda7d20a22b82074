#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "server/business/packaged_data.h"
#include "server/game/game_clock.h"

namespace xq::server {

// The stall prices and limits of the packaged tuning table, the numbers the client shows.
struct StallRules {
  std::vector<int64_t> createCost;   // "CreateCostCoin": the n-th creation, the last past the end
  std::vector<int64_t> buyDeskCost;  // "BuyDeskCoin": by day choice + 3 × amount choice
  int64_t titleLimit = 16;           // "StallNameLimit", characters
  int64_t noticeLimit = 120;         // "StallDescLimit", characters
  int maxCreations = 10;
  TimeOption deskClock{600, 60, 30, 0};  // a bought desk's clock until its owner changes it

  // Throws std::runtime_error when a row is missing or malformed.
  static StallRules FromPackagedData(const PackagedData& data);

  int64_t CreateCost(int64_t created) const;
  // The price of `amount` choice (1, 2 or 3 desks) and `day` choice (7, 30 or 90 days), none
  // outside the table.
  std::optional<int64_t> DeskCost(int64_t amount, int64_t day) const;
  static int64_t Desks(int64_t amount) { return amount + 1; }
  static int64_t DaysOf(int64_t day);
};

// The characters of a UTF-8 text, none when it is not valid UTF-8.
std::optional<size_t> CharacterCount(std::string_view text);

}  // namespace xq::server
