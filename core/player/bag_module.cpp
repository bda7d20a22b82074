/*
 * Keeps the player's items as shared records in the order they were first added. A login reply
 * empties the bag and fills it again, while merges and acquisitions work on what is there. New
 * records are built from catalogue definitions, so the item module must be loaded before a fill;
 * ids it does not know are left out.
 */
#include "core/player/bag_module.h"

#include <algorithm>
#include <string>

#include "core/client/client.h"
#include "core/player/item_module.h"
#include "framework/json/jobject.h"
#include "runtime/core/log.h"

namespace xq {
namespace {

ItemDataPtr Definition(int id) {
  const Client* client = Client::Ins();
  return client && client->Item ? (*client->Item)[id] : nullptr;
}

bool IsSkin(ItemType type) {
  return type == ItemType::BackgroundSkin || type == ItemType::ChessSkin ||
         type == ItemType::PieceSkin;
}

}  // namespace

std::string_view BagModule::ModuleName() const {
  return "BagModule";
}

ItemInfoPtr BagModule::operator[](int id) const {
  const auto found = std::find_if(itemInfoDic.begin(), itemInfoDic.end(),
                                  [id](const auto& entry) { return entry.first == id; });
  return found == itemInfoDic.end() ? nullptr : found->second;
}

ItemInfoPtr BagModule::AcquireItemInfo(int id) {
  if (ItemInfoPtr held = (*this)[id]) return held;
  ItemDataPtr data = Definition(id);
  if (!data) {
    rt::Log::Error("Item " + std::to_string(id) + " not exist!");
    return nullptr;
  }
  // The new record is stored with amount 0, so the bag then lists an item the player does not own
  // yet.
  auto record = std::make_shared<ItemInfo>(std::move(data), 0, 0);
  Store(record);
  return record;
}

ItemInfoPtr BagModule::AcquireItemInfo(ItemType type) {
  const Client* client = Client::Ins();
  const ItemDataPtr item = client && client->Item ? client->Item->FindItemByType(type) : nullptr;
  return item ? AcquireItemInfo(item->ID) : nullptr;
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
  for (const auto& [key, value] : *items) {
    const JObjectPtr entry = value->AsObject();
    const int id = entry["id"]->AsInt();
    const int amount = entry["amount"]->AsInt();
    const int state = withState ? entry["state"]->OptInt(0) : 0;
    // A held amount is not lowered to zero here: with 3 held, a merged amount of 0 leaves 3.
    if (amount <= 0) continue;
    if (const ItemInfoPtr held = (*this)[id]) {
      // Changes the shared record itself, so pointers held elsewhere see the new amount; `state`
      // is not applied to it.
      held->SetAmount(amount);
    } else if (ItemDataPtr data = Definition(id)) {
      Store(std::make_shared<ItemInfo>(std::move(data), amount, state));
    }
  }
}

void BagModule::Store(ItemInfoPtr record) {
  const int id = record->Data->ID;
  itemInfoDic.emplace_back(id, std::move(record));
}

const BagModule::SkinMap& BagModule::FindSkinItems() {
  // Refills the one shared list, so a reference from an earlier call shows the new content.
  mySkins_.clear();
  for (const auto& entry : itemInfoDic) {
    if (IsSkin(entry.second->Data->ItemType)) mySkins_.push_back(entry);
  }
  return mySkins_;
}

}  // namespace xq
