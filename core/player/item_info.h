#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/player/item_data.h"
#include "framework/json/jtoken.h"

namespace xq {

// An amount of one item: a bag record, or a reward shown from a reply.
class ItemInfo {
 public:
  // `Data` is the catalogue's definition of the id, none when it has none.
  ItemInfo(int id, int amount, int state);
  ItemInfo(ItemDataPtr data, int amount, int state);
  // From a reply's item object: "id" and "amount" strictly, "state" and "change" 0 when absent.
  explicit ItemInfo(const JObjectPtr& item);

  ItemDataPtr Data;
  int Amount = 0;  // the plain field stores without clamping or notifying
  int State = 0;   // skins: 2 in use, 1 owned and not in use
  int Change = 0;  // the change a reply reported

  // Stores the amount (a negative one as 0) and tells the item's listeners when it changed.
  void SetAmount(int amount);
  // Adds `delta` unless it is 0 or would go below 0.
  bool ChangeAmount(int delta);
  // Uses the item when at least `amount` is owned; the reply brings the new total. With too
  // few, `onDone(false)` and nothing is sent.
  void Use(int amount, const std::vector<std::string>& args, UseDone onDone) const;
};

}  // namespace xq
