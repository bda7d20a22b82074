#pragma once

namespace xq {

// Links the table's card offers to the shop, and the main menu's flash sale and pending
// payment deliveries to their models.
void InstallShopLinks();

}  // namespace xq
