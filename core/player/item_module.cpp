#include "core/player/item_module.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/client/client.h"
#include "core/connection/network_module.h"
#include "core/player/bag_module.h"
#include "framework/storage/player_prefs_aes.h"
#include "framework/tabledb/json_lite_db.h"

namespace xq {
namespace {

// The older version's preference key of each counted item.
constexpr std::pair<ItemType, const char*> kLocalCounts[] = {
    {ItemType::Coin, "Coin"},
    {ItemType::BackCard, "UndoMove"},
    {ItemType::TipCard, "Hint"},
    {ItemType::ChangeNameCard, "EditName"},
    {ItemType::ResetCard, "ResetRecord"},
};

}  // namespace

std::string_view ItemModule::ModuleName() const {
  return "ItemModule";
}

void ItemModule::Init(const JsonLiteDB& db, std::function<void()> done) {
  idAndType_.clear();
  if (const auto table = db["Item"]) {
    auto reader = table->GetReader();
    while (reader.Read()) {
      const int type = static_cast<int>(std::trunc(reader["Type"]->AsDouble()));
      idAndType_.emplace_back(reader["ID"]->AsInt(), type);
    }
  }
  done();
}

bool ItemModule::Has(int id) const {
  return std::any_of(idAndType_.begin(), idAndType_.end(),
                     [id](const auto& entry) { return entry.first == id; });
}

std::optional<int> ItemModule::FindItemByType(ItemType type) const {
  for (const auto& [id, itemType] : idAndType_) {
    if (itemType == static_cast<int>(type)) return id;
  }
  return std::nullopt;
}

void ItemModule::MergeLocalItemInfo(std::function<void(bool ok)> onDone) {
  const JArrayPtr counts = JArray::New();
  for (const auto& [type, key] : kLocalCounts) {
    const std::optional<int> id = FindItemByType(type);
    if (!id) continue;  // not in this catalogue: nothing to merge it into
    const JObjectPtr entry = JObject::New();
    entry->Add("id", *id);
    entry->Add("amount", PlayerPrefsAES::GetInt(key, 0));
    counts->Add(entry);
  }
  const JObjectPtr param = JObject::New();
  param->Add("param", counts);
  Client::Ins()->Network->Req("User.MergeLocalItem", param, true,
                              [onDone = std::move(onDone)](const RPCResp& resp) {
                                if (resp.Success()) {
                                  if (BagModule* bag = Client::Ins()->Bag) {
                                    bag->MergeInfo(resp.Ret->OptObject());
                                  }
                                }
                                if (onDone) onDone(resp.Success());
                              });
}

}  // namespace xq
