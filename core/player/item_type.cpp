/*
 * Maps an item type to the exact text used in stored keys, so changing a string here would orphan
 * data saved under the old one.
 */
#include "core/player/item_type.h"

namespace xq {

std::string ItemTypeName(ItemType type) {
  switch (type) {
    case ItemType::Coin:
      return "Coin";
    case ItemType::Bamboo:
      return "Bamboo";
    case ItemType::BackCard:
      return "BackCard";
    case ItemType::TipCard:
      return "TipCard";
    case ItemType::ChangeNameCard:
      return "ChangeNameCard";
    case ItemType::ResetCard:
      return "ResetCard";
    case ItemType::Season:
      return "Season";
    case ItemType::Vip:
      return "Vip";
    case ItemType::Ad:
      return "Ad";
    case ItemType::BackgroundSkin:
      return "BackgroundSkin";
    case ItemType::ChessSkin:
      return "ChessSkin";
    case ItemType::PieceSkin:
      return "PieceSkin";
  }
  // Reached by a number that matches no member, so 42 gives "42".
  return std::to_string(static_cast<int>(type));
}

}  // namespace xq
