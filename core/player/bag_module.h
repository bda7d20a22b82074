#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "core/client/base_module.h"
#include "core/player/item_info.h"
#include "core/player/item_type.h"
#include "framework/json/jtoken.h"

namespace xq {

// What the player owns: one record per item id, filled by each login and kept current in
// place by later replies, so screens may hold a record between logins.
class BagModule : public BaseModule {
 public:
  using SkinMap = std::vector<std::pair<int, ItemInfoPtr>>;

  std::string_view ModuleName() const override;
  void Destroy() override { itemInfoDic.clear(); }

  // The record, or none.
  ItemInfoPtr operator[](int id) const;
  // The record, made with amount 0 when absent; an id the catalogue lacks logs
  // "Item {id} not exist!" and gives none.
  ItemInfoPtr AcquireItemInfo(int id);
  // The same for the first item of the type; none when the catalogue has no such item.
  ItemInfoPtr AcquireItemInfo(ItemType type);

  // Replaces the bag with a login reply's "bag" ({"id", "amount", "state"} values): entries of
  // amount 0 or less are skipped, an id given twice only sets its amount, ids the catalogue
  // lacks are dropped. The login handling calls it with every login reply.
  void InitInfo(const JObjectPtr& bag);
  // The same without emptying first and with state 0 for new records (the local-item merge).
  void MergeInfo(const JObjectPtr& items);

  // The skin records, in bag order; the same object every time.
  const SkinMap& FindSkinItems();

  SkinMap itemInfoDic;  // in the order records were added

 private:
  void Fill(const JObjectPtr& items, bool withState);
  void Store(ItemInfoPtr record);

  SkinMap mySkins_;
};

}  // namespace xq
