#pragma once

#include <vector>

#include "server/items/item_rules.h"
#include "server/net/services.h"
#include "server/store/store_writer.h"

namespace xq::server {

// "User.UnlockEndGameChapter" {"index"}: opens chapter 2 or later, free when the previous
// chapter's stored progress lies beyond its levels, else for the configured coins; the stored
// progress of the chapter becomes 1 and the reply is the coin total {"id", "amount"}.
void AddChapterUnlock(Services& services, StoreWriter& store, const ItemRules& rules,
                      std::vector<int> chapterLevels);

}  // namespace xq::server
