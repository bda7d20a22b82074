#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/client/base_module.h"
#include "core/client/multicast.h"
#include "core/player/item_data.h"
#include "core/player/item_info.h"
#include "framework/json/jtoken.h"

namespace xq {

// The item catalogue of the "Item" table. Every walk over it goes in table order, so the first
// item of a type is the first such row.
class ItemModule : public BaseModule {
 public:
  std::string_view ModuleName() const override;
  void Init(const JsonLiteDB& db, std::function<void()> done) override;
  void Destroy() override;

  // The definition, or none.
  ItemDataPtr operator[](int id) const;
  ItemDataPtr FindItemById(int id) const { return (*this)[id]; }
  ItemDataPtr FindItemByType(ItemType type) const;
  // The first skin of the type whose parameter is "2|<season>" (more parts may follow).
  ItemDataPtr FindSeasonSkinItem(std::optional<ItemType> skinType, int season) const;

  // Applies a reply's new total {"id", "amount"} (both strictly) to the bag record, made on
  // demand; an id the catalogue lacks is logged by the bag.
  void SetAmount(const JObjectPtr& item) const;
  void SetAmount(const ItemInfo& info) const;
  // Adds a reply's {"id", "amount"} unless it is 0 or would take the record below 0.
  void AddAmount(const JObjectPtr& item) const;

  // Sends what the older app version counted on the device ("User.MergeLocalItem", five
  // entries even when 0) and merges the reply into the bag; `onDone` gets the reply's success.
  // The login handling calls it after every login.
  void MergeLocalItemInfo(std::function<void(bool ok)> onDone);

  std::vector<ItemDataPtr> itemDataDic;  // in table order

 private:
  void AnnounceBalances();

  std::unordered_map<int, ItemDataPtr> byId_;
  std::vector<Multicast<>::Subscription> balanceEvents_;
};

}  // namespace xq
