/*
 * Loads the stall prices and limits from the packaged data, looks prices up by choice and counts
 * the characters of UTF-8 text.
 */
#include "server/stall/stall_rules.h"

#include <algorithm>
#include <array>

#include "framework/json/utf8.h"

namespace xq::server {
namespace {

constexpr std::array<int64_t, 3> kDeskDays = {7, 30, 90};

}  // namespace

StallRules StallRules::FromPackagedData(const PackagedData& data) {
  StallRules rules;
  rules.createCost = data.Numbers("CreateCostCoin");
  rules.buyDeskCost = data.Numbers("BuyDeskCoin");
  rules.titleLimit = data.Number("StallNameLimit");
  rules.noticeLimit = data.Number("StallDescLimit");
  return rules;
}

// A negative count is priced as 0; with three prices, counts 2, 3 and 9 all take the last. An
// empty list makes creation free.
int64_t StallRules::CreateCost(int64_t created) const {
  if (createCost.empty()) return 0;
  return createCost[std::min<size_t>(static_cast<size_t>(std::max<int64_t>(created, 0)),
                                     createCost.size() - 1)];
}

std::optional<int64_t> StallRules::DeskCost(int64_t amount, int64_t day) const {
  if (amount < 0 || amount > 2 || day < 0 || day >= static_cast<int64_t>(kDeskDays.size()))
    return std::nullopt;
  // Three day choices per amount: amount 1 with day 2 gives index 5, the sixth price.
  const size_t index = static_cast<size_t>(day + 3 * amount);
  if (index >= buyDeskCost.size()) return std::nullopt;
  return buyDeskCost[index];
}

// Throws std::out_of_range for a choice outside 0 to 2.
int64_t StallRules::DaysOf(int64_t day) {
  return kDeskDays.at(static_cast<size_t>(day));
}

std::optional<size_t> CharacterCount(std::string_view text) {
  if (!utf8::IsValid(text)) return std::nullopt;
  return utf8::DecodeText(text).size();
}

}  // namespace xq::server
