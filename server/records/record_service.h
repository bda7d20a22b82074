#pragma once

#include "server/items/item_rules.h"
#include "server/net/services.h"
#include "server/store/store_writer.h"

namespace xq::server {

// The finished desk games' records: "Record.ViewRecord" {"id", "full"} answers the start
// position, the moves, the result and both players with whether the asking player collected
// it; "Record.Collect" {"id"} collects it once.
void AddRecordService(Services& services, StoreWriter& store, const ItemRules& rules);

}  // namespace xq::server
