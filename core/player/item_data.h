#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/client/multicast.h"
#include "core/player/item_type.h"
#include "core/player/sprite_data.h"
#include "framework/tabledb/json_lite_db.h"

namespace xq {

class ItemInfo;
using ItemInfoPtr = std::shared_ptr<ItemInfo>;

using UseDone = std::function<void(bool ok)>;

// One row of the "Item" table: what an item is. The card and skin kinds derive from it, each
// using itself through the game server. Always held by a shared pointer (MakeItemData), so
// that a reply arriving after the catalogue is gone finds nothing to apply.
class ItemData : public std::enable_shared_from_this<ItemData> {
 public:
  ItemData(const JsonLiteDB::TableReader& row, ItemType type);
  virtual ~ItemData() = default;
  ItemData(const ItemData&) = delete;
  ItemData& operator=(const ItemData&) = delete;

  int ID = 0;
  std::string Name;  // localized when the catalogue was built
  xq::ItemType ItemType;
  xq::SpriteData SpriteData;
  std::string ItemParam;
  xq::SpriteData FrameData;
  // Raised when the amount owned of this item changes.
  Multicast<> OnAmountChange;

  // The bag's record of this item; none while the bag has none.
  ItemInfoPtr MyInfo() const;
  void OnNowAmountChange() const { OnAmountChange.Invoke(); }

  // Uses `amount` of the item; a plain item cannot be used: `onDone(false)`, nothing sent.
  virtual void OnUse(int amount, const std::vector<std::string>& args, UseDone onDone);
};

using ItemDataPtr = std::shared_ptr<ItemData>;

// The definition of a row: the class named like its type's member, a plain ItemData for every
// other type.
ItemDataPtr MakeItemData(const JsonLiteDB::TableReader& row, int type);

}  // namespace xq
