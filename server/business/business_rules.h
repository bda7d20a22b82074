#pragma once

#include <cstdint>
#include <vector>

#include "server/business/packaged_data.h"

namespace xq::server {

struct ItemGrant {
  int id = 0;
  int64_t amount = 0;
};

// What the paid services go by besides the server's settings.
struct BusinessRules {
  std::vector<ItemGrant> vipRewards;  // row 1 of the "VIP" table, blank rewards left out

  // Throws std::runtime_error when the "VIP" table or its row 1 is missing.
  static BusinessRules FromPackagedData(const PackagedData& data);
};

}  // namespace xq::server
