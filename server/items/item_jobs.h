#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "server/items/item_rules.h"
#include "server/items/item_store.h"
#include "server/net/services.h"
#include "server/store/store_writer.h"

namespace xq::server {

// A request refused by an item rule; the message is the answer's error text.
class Refused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Gives the reply's result; throws Refused or ShortOfItems to refuse with nothing kept.
using ItemChange = std::function<JTokenPtr(ItemStore& items, Database& db)>;

// Runs `change` for the call's player on the writer in one transaction; the answer goes out
// after the commit. A refusal rolls everything back; a store failure is logged and answered
// as the server's fault.
void PostItemChange(StoreWriter& store, const ItemRules& rules, const Call& call,
                    ItemChange change);

// {"id", "amount", "change"}: the item object replies carry.
JObjectPtr ItemObject(int id, int64_t amount, int64_t change);

// A whole-number parameter from `low` to `high`, else refused as a bad parameter.
int64_t BoundedParam(const Params& params, std::string_view key, int64_t low, int64_t high);

}  // namespace xq::server
