/*
 * An id is resolved to its catalogue definition at construction, and without a client or its item
 * module the definition stays empty. Later amount changes go through one setter, which keeps the
 * count at zero or more.
 */
#include "core/player/item_info.h"

#include <algorithm>

#include "core/client/client.h"
#include "core/player/item_module.h"
#include "framework/json/jobject.h"

namespace xq {
namespace {

ItemDataPtr Definition(int id) {
  const Client* client = Client::Ins();
  return client && client->Item ? (*client->Item)[id] : nullptr;
}

}  // namespace

ItemInfo::ItemInfo(int id, int amount, int state) : ItemInfo(Definition(id), amount, state) {}

ItemInfo::ItemInfo(ItemDataPtr data, int amount, int state)
    : Data(std::move(data)), Amount(amount), State(state) {}

ItemInfo::ItemInfo(const JObjectPtr& item)
    : ItemInfo(Definition(item["id"]->AsInt()), item["amount"]->AsInt(), item["state"]->OptInt(0)) {
  Change = item["change"]->OptInt(0);
}

void ItemInfo::SetAmount(int amount) {
  const int before = Amount;
  Amount = std::max(amount, 0);
  if (Amount != before && Data) Data->OnNowAmountChange();
}

bool ItemInfo::ChangeAmount(int delta) {
  // With 3 owned, -3 leaves 0 and returns true, while -4 is refused whole and the 3 stay, where
  // SetAmount would have clamped to 0.
  if (delta == 0 || static_cast<long long>(Amount) + delta < 0) return false;
  SetAmount(Amount + delta);
  return true;
}

void ItemInfo::Use(int amount, const std::vector<std::string>& args, UseDone onDone) const {
  if (Data && Amount >= amount) return Data->OnUse(amount, args, std::move(onDone));
  if (onDone) onDone(false);
}

}  // namespace xq
