#pragma once

#include <map>
#include <string_view>

#include "core/client/base_module.h"
#include "core/player/item_info.h"
#include "framework/json/jtoken.h"

namespace xq {

// The owned items, by item id.
class BagModule : public BaseModule {
 public:
  std::string_view ModuleName() const override;

  // Replaces the bag with a login reply's "bag": entries {"id", "amount", "state"}; an amount
  // of 0 or less is skipped, an id that came already only sets its amount, an id the
  // catalogue lacks is dropped.
  void InitInfo(const JObjectPtr& bag);
  // The same, keeping the bag and giving new records state 0.
  void MergeInfo(const JObjectPtr& items);

  std::map<int, ItemInfo> itemInfoDic;

 private:
  void Fill(const JObjectPtr& items, bool withState);
};

}  // namespace xq
