#pragma once

namespace xq {

// Links the table's card offers to the shop, the main menu's flash sale and pending payment
// deliveries to their models, and the online result dialog to the flash sale and the review
// request.
void InstallShopLinks();

}  // namespace xq
