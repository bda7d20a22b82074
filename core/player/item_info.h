#pragma once

namespace xq {

// One owned item.
struct ItemInfo {
  int ID = 0;
  int Amount = 0;
  int State = 0;  // for skins: 2 in use, 1 owned; 0 when a reply gives none
};

}  // namespace xq
