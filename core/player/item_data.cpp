/*
 * Builds item definitions from table rows, choosing the class by the row's type. Names and sprites
 * are resolved and copied while a definition is built, so the system and icon modules must be
 * ready before the catalogue loads. What the player owns is not kept here but looked up in the
 * bag.
 */
#include "core/player/item_data.h"

#include <functional>
#include <map>

#include "core/client/client.h"
#include "core/client/system_module.h"
#include "core/player/bag_module.h"
#include "core/player/icon_module.h"
#include "core/player/item_uses.h"

namespace xq {
namespace {

std::string Localized(const std::string& key) {
  const Client* client = Client::Ins();
  // Without a client or system module the key itself serves as the text.
  return client && client->System ? client->System->GetLocalization(key) : key;
}

xq::SpriteData Icon(int id) {
  const Client* client = Client::Ins();
  return client && client->Icon ? (*client->Icon)[id] : xq::SpriteData();
}

template <class T>
ItemDataPtr Make(const JsonLiteDB::TableReader& row, ItemType type) {
  return std::make_shared<T>(row, type);
}

using Factory = ItemDataPtr (*)(const JsonLiteDB::TableReader&, ItemType);

const std::map<ItemType, Factory>& Factories() {
  // A type missing from this table becomes a plain ItemData, so a new kind needs its entry here.
  static const std::map<ItemType, Factory> factories = {
      {ItemType::BackCard, Make<BackCard>},
      {ItemType::TipCard, Make<TipCard>},
      {ItemType::ChangeNameCard, Make<ChangeNameCard>},
      {ItemType::ResetCard, Make<ResetCard>},
      {ItemType::BackgroundSkin, Make<BackgroundSkin>},
      {ItemType::ChessSkin, Make<ChessSkin>},
      {ItemType::PieceSkin, Make<PieceSkin>},
  };
  return factories;
}

}  // namespace

ItemData::ItemData(const JsonLiteDB::TableReader& row, xq::ItemType type)
    : ID(row["ID"]->AsInt()),
      Name(Localized(row["Name"]->AsString())),
      ItemType(type),
      SpriteData(Icon(row["Icon"]->OptInt(0))),
      ItemParam(row["Param"]->AsString()),
      FrameData(Icon(row["Frame"]->OptInt(0))) {}

ItemInfoPtr ItemData::MyInfo() const {
  const Client* client = Client::Ins();
  // Looked up anew each time, as a login replaces the bag's records.
  return client && client->Bag ? (*client->Bag)[ID] : nullptr;
}

void ItemData::OnUse(int /*amount*/, const std::vector<std::string>& /*args*/, UseDone onDone) {
  if (onDone) onDone(false);
}

ItemDataPtr MakeItemData(const JsonLiteDB::TableReader& row, int type) {
  const auto itemType = static_cast<ItemType>(type);
  const auto found = Factories().find(itemType);
  return found == Factories().end() ? std::make_shared<ItemData>(row, itemType)
                                    : found->second(row, itemType);
}

}  // namespace xq
