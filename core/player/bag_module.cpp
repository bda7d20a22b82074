#include "core/player/bag_module.h"

#include "core/client/client.h"
#include "core/player/item_module.h"

namespace xq {

std::string_view BagModule::ModuleName() const {
  return "BagModule";
}

void BagModule::InitInfo(const JObjectPtr& bag) {
  itemInfoDic.clear();
  Fill(bag, true);
}

void BagModule::MergeInfo(const JObjectPtr& items) {
  Fill(items, false);
}

void BagModule::Fill(const JObjectPtr& items, bool withState) {
  if (!items) return;
  const Client* client = Client::Ins();
  const ItemModule* catalogue = client ? client->Item : nullptr;
  for (const auto& [key, entry] : items->AsObject()) {
    const int id = entry["id"]->AsInt();
    const int amount = entry["amount"]->AsInt();
    const int state = withState ? entry["state"]->OptInt(0) : 0;
    if (amount <= 0) continue;
    if (const auto held = itemInfoDic.find(id); held != itemInfoDic.end()) {
      held->second.Amount = amount;
    } else if (catalogue && catalogue->Has(id)) {
      itemInfoDic.emplace(id, ItemInfo{id, amount, state});
    }
  }
}

}  // namespace xq
