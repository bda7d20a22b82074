/*
 * Takes the VIP rewards out of the packaged tables, using the first row whose ID is 1.
 */
#include "server/business/business_rules.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace xq::server {
namespace {

// The client reads every cell of the table as a number truncated towards zero.
int64_t Cell(const JTokenPtr& cell) {
  // 2.9 becomes 2 and -2.9 becomes -2; a cell that gives no number counts as 0.
  return static_cast<int64_t>(std::trunc(cell->OptDouble(0)));
}

}  // namespace

BusinessRules BusinessRules::FromPackagedData(const PackagedData& data) {
  auto reader = data.Table("VIP")->GetReader();
  while (reader.Read()) {
    if (Cell(reader["ID"]) != 1) continue;
    BusinessRules rules;
    for (int i = 1; i <= 3; ++i) {
      const ItemGrant grant{static_cast<int>(Cell(reader["RewardID" + std::to_string(i)])),
                            Cell(reader["RewardAmount" + std::to_string(i)])};
      // The test sees truncated values, so an amount of 0.5 is already 0 here and its reward is
      // left out.
      if (grant.id > 0 && grant.amount > 0) rules.vipRewards.push_back(grant);
    }
    return rules;
  }
  throw std::runtime_error("packaged data: the \"VIP\" table has no row 1");
}

}  // namespace xq::server
