#pragma once

#include <string>

namespace xq {

// The kinds of items. The member names form stored keys, so they are part of the data.
enum class ItemType {
  Coin = 1,
  Bamboo = 2,
  BackCard = 3,
  TipCard = 4,
  ChangeNameCard = 5,
  ResetCard = 6,
  Season = 7,
  Vip = 8,
  Ad = 9,
  BackgroundSkin = 101,
  ChessSkin = 201,
  PieceSkin = 301
};

// The member name, or the decimal text of a value without one.
std::string ItemTypeName(ItemType type);

}  // namespace xq
