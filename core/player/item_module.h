#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/client/base_module.h"
#include "core/player/item_type.h"

namespace xq {

// The item catalogue of the "Item" table, in table order.
class ItemModule : public BaseModule {
 public:
  std::string_view ModuleName() const override;
  void Init(const JsonLiteDB& db, std::function<void()> done) override;

  bool Has(int id) const;
  // The id of the first item of the type; none when the catalogue has none.
  std::optional<int> FindItemByType(ItemType type) const;

  // Sends what the older app version counted on the device ("User.MergeLocalItem") and merges
  // the reply into the bag; `onDone` gets the reply's success.
  void MergeLocalItemInfo(std::function<void(bool ok)> onDone);

 private:
  std::vector<std::pair<int, int>> idAndType_;
};

}  // namespace xq
