/*
 * Checks the whole reward list first and only then writes the totals to the item module.
 */
#include "shop/payment/reward_totals.h"

#include <vector>

#include "core/client/client.h"
#include "core/player/item_module.h"
#include "framework/json/jarray.h"
#include "framework/json/jobject.h"

namespace xq {

void ApplyRewardTotals(const JTokenPtr& result) {
  const JArrayPtr rewards = result["rewards"]->OptArray();
  std::vector<JObjectPtr> items;
  for (const JTokenPtr& item : *rewards) {
    const JObjectPtr object = item->AsObject();
    // The values are dropped; these reads are here to throw on a bad id or amount before the
    // second loop starts.
    object["id"]->AsInt();
    object["amount"]->AsInt();
    items.push_back(object);
  }
  // Tested after the reading, so a malformed list throws even without an item module.
  const Client* client = Client::Ins();
  if (!client || !client->Item) return;
  for (const JObjectPtr& item : items) client->Item->SetAmount(item);
}

}  // namespace xq
