/*
 * Loads the item definitions into a list that keeps the table's order and a map by id, both
 * sharing the same objects. Lookups find nothing until Init has run, and Destroy empties both
 * again. Owned amounts are not held here: the setters pass a reply's values on to the bag's
 * records. Changes of the coin and bamboo items are forwarded to the player's events.
 */
#include "core/player/item_module.h"

#include <cmath>
#include <string>

#include "core/client/client.h"
#include "core/player/bag_module.h"
#include "core/player/item_hooks.h"
#include "core/player/player_module.h"
#include "core/player/prop_type.h"
#include "framework/json/jarray.h"
#include "framework/json/jobject.h"
#include "framework/storage/player_prefs_aes.h"

namespace xq {
namespace {

BagModule* Bag() {
  return Client::Ins() ? Client::Ins()->Bag : nullptr;
}

// The older version's counters, in the order the merge sends them.
struct LocalCount {
  ItemType type;
  std::string_view key;
};
// The key is the old counter's name, which can differ from the type's own: BackCard is read from
// "UndoMove" and TipCard from "Hint".
constexpr LocalCount kLocalCounts[] = {
    {ItemType::Coin, "Coin"},
    {ItemType::BackCard, PropTypeName(PropType::UndoMove)},
    {ItemType::TipCard, PropTypeName(PropType::Hint)},
    {ItemType::ChangeNameCard, PropTypeName(PropType::EditName)},
    {ItemType::ResetCard, PropTypeName(PropType::ResetRecord)},
};

}  // namespace

std::string_view ItemModule::ModuleName() const {
  return "ItemModule";
}

void ItemModule::Init(const JsonLiteDB& db, std::function<void()> done) {
  // A repeated Init starts from nothing, so no definition or subscription of an earlier load
  // remains beside the new ones.
  Destroy();
  if (const auto table = db["Item"]) {
    auto reader = table->GetReader();
    while (reader.Read()) {
      const int type = static_cast<int>(std::trunc(reader["Type"]->AsDouble()));
      ItemDataPtr item = MakeItemData(reader, type);
      // With a repeated id the map keeps the first row, while the list keeps both.
      byId_.emplace(item->ID, item);
      itemDataDic.push_back(std::move(item));
    }
  }
  // Has to follow the loop, because it looks the two currencies up among the loaded items.
  AnnounceBalances();
  done();
}

void ItemModule::Destroy() {
  balanceEvents_.clear();
  byId_.clear();
  itemDataDic.clear();
}

// Screens listen for balance changes on the player's events.
void ItemModule::AnnounceBalances() {
  const std::pair<ItemType, const ClientEvent*> balances[] = {
      {ItemType::Coin, &PlayerModule::EventCoinChanged},
      {ItemType::Bamboo, &PlayerModule::EventBambooChanged},
  };
  for (const auto& [type, event] : balances) {
    if (const ItemDataPtr item = FindItemByType(type)) {
      // The lambda copies a pointer to a static event, so it does not depend on the local array.
      // Keeping the subscription lets Destroy end it.
      balanceEvents_.push_back(item->OnAmountChange.Subscribe([event] { event->Trigger(); }));
    }
  }
}

ItemDataPtr ItemModule::operator[](int id) const {
  const auto found = byId_.find(id);
  return found == byId_.end() ? nullptr : found->second;
}

ItemDataPtr ItemModule::FindItemByType(ItemType type) const {
  for (const ItemDataPtr& item : itemDataDic) {
    if (item->ItemType == type) return item;
  }
  return nullptr;
}

ItemDataPtr ItemModule::FindSeasonSkinItem(std::optional<ItemType> skinType, int season) const {
  if (!skinType) return nullptr;
  const std::string wanted = "2|" + std::to_string(season);
  for (const ItemDataPtr& item : itemDataDic) {
    if (item->ItemType != *skinType) continue;
    const std::string& param = item->ItemParam;
    // The search starts behind the leading "2|", so it finds the bar that ends the season part.
    // For "2|5|x" it returns 3, and the first three characters equal "2|5". Comparing the whole
    // part keeps season 1 from matching "2|15".
    const size_t second = param.find('|', 2);
    if (param.compare(0, second == std::string::npos ? param.size() : second, wanted) == 0)
      return item;
  }
  return nullptr;
}

void ItemModule::SetAmount(const JObjectPtr& item) const {
  const int id = item["id"]->AsInt();
  const int amount = item["amount"]->AsInt();
  if (BagModule* bag = Bag()) {
    if (const ItemInfoPtr record = bag->AcquireItemInfo(id)) record->SetAmount(amount);
  }
}

void ItemModule::SetAmount(const ItemInfo& info) const {
  if (!info.Data) return;
  if (BagModule* bag = Bag()) {
    if (const ItemInfoPtr record = bag->AcquireItemInfo(info.Data->ID))
      record->SetAmount(info.Amount);
  }
}

void ItemModule::AddAmount(const JObjectPtr& item) const {
  const int id = item["id"]->AsInt();
  const int amount = item["amount"]->AsInt();
  BagModule* bag = Bag();
  // A zero leaves before the bag is asked, so it does not create a record.
  if (amount == 0 || !bag) return;
  if (const ItemInfoPtr record = bag->AcquireItemInfo(id)) record->ChangeAmount(amount);
}

void ItemModule::MergeLocalItemInfo(std::function<void(bool ok)> onDone) {
  const JArrayPtr counts = JArray::New();
  for (const LocalCount& count : kLocalCounts) {
    const ItemDataPtr item = FindItemByType(count.type);
    if (!item) continue;  // nothing in this catalogue to merge it into
    const JObjectPtr entry = JObject::New();
    entry->Add("id", item->ID);
    entry->Add("amount", PlayerPrefsAES::GetInt(count.key, 0));
    counts->Add(entry);
  }
  const JObjectPtr param = JObject::New();
  param->Add("param", counts);
  SendItemRequest("User.MergeLocalItem", param, [onDone = std::move(onDone)](const RPCResp& resp) {
    if (resp.Success()) {
      // The bag is looked up when the reply arrives, not when the request is sent, and merged
      // before the callback so that the callback can read the new totals.
      if (BagModule* bag = Bag()) bag->MergeInfo(resp.Ret->OptObject());
    }
    if (onDone) onDone(resp.Success());
  });
}

}  // namespace xq
