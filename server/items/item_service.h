#pragma once

#include "server/items/item_rules.h"
#include "server/net/services.h"
#include "server/store/store_writer.h"

namespace xq::server {

// The uses of cards and skins ("Item.UseUndo", "Item.UseTipCard", "Item.UseChangeName",
// "Item.UseResetGame", "Item.UseSkin") and the one-time merge of the counts an older client
// kept on the device ("User.MergeLocalItem").
void AddItemService(Services& services, StoreWriter& store, const ItemRules& rules);

}  // namespace xq::server
