#include "shop/store/shop_module.h"

#include <utility>

#include "core/client/client.h"
#include "core/client/system_module.h"
#include "core/player/icon_module.h"
#include "core/player/item_module.h"
#include "framework/storage/player_prefs_aes.h"
#include "framework/ui/widgets/tv_mode.h"
#include "framework/util/time_util.h"

namespace xq {
namespace {

constexpr const char* kCoinTimeKey = "FreeAdCoinGetTime";
constexpr const char* kBambooTimeKey = "FreeAdBambooGetTime";
constexpr const char* kClickTimeKey = "FreeAdClickTime";
constexpr const char* kClickTimesKey = "FreeAdClickTimes";

ItemDataPtr ItemOf(int id) {
  const Client* client = Client::Ins();
  return client && client->Item ? (*client->Item)[id] : nullptr;
}

std::string Localized(const std::string& key) {
  const Client* client = Client::Ins();
  return client && client->System ? client->System->GetLocalization(key) : key;
}

SpriteData IconOf(int id) {
  const Client* client = Client::Ins();
  return client && client->Icon ? (*client->Icon)[id] : SpriteData();
}

int64_t Interval() {
  const Client* client = Client::Ins();
  return client && client->System ? client->System->FreeAdGetTimeInterval : 0;
}

}  // namespace

ShopItemData::ShopItemData(const JsonLiteDB::TableReader& row)
    : ShopType(static_cast<xq::ShopType>(row["ShopType"]->AsInt())),
      Item(ItemOf(row["ItemID"]->AsInt())),
      ItemAmount(row["ItemAmount"]->AsInt()),
      Currency(ItemOf(row["CurrencyID"]->AsInt())),
      CurrencyAmount(row["CurrencyAmount"]->AsInt()),
      OrderID(row["OrderID"]->AsInt()),
      Title(Localized(row["Title"]->OptString())),
      Sprite(IconOf(row["Icon"]->OptInt(0))) {}

bool ShopItemData::IsAdBuy() const {
  return Currency && Currency->ItemType == ItemType::Ad;
}

std::string_view ShopModule::ModuleName() const {
  return "ShopModule";
}

void ShopModule::Init(const JsonLiteDB& db, std::function<void()> done) {
  if (auto table = db["Shop"]) {
    for (auto row = table->GetReader(); row.Read();) {
      auto entry = std::make_shared<const ShopItemData>(row);
      switch (entry->ShopType) {
        case ShopType::Coin:
          CoinShopDataList.push_back(entry);
          break;
        case ShopType::Bamboo:
          BambooShopDataList.push_back(entry);
          break;
        case ShopType::Prop:
          PropShopDataList.push_back(entry);
          break;
        case ShopType::BackSkin:
          SkinShopDataList[ItemType::BackgroundSkin].push_back(entry);
          break;
        case ShopType::ChessSkin:
          SkinShopDataList[ItemType::ChessSkin].push_back(entry);
          break;
        case ShopType::PieceSkin:
          SkinShopDataList[ItemType::PieceSkin].push_back(entry);
          break;
      }
    }
  }
  Client* client = Client::Ins();
  if (!TvMode::IsOn() && client && client->Timer) {
    tick_ = client->Timer->AddUpdateTimer(1, [this] { TickTimer(); });
    ticking_ = true;
  }
  Load();
  done();
}

void ShopModule::Destroy() {
  CoinShopDataList.clear();
  BambooShopDataList.clear();
  PropShopDataList.clear();
  SkinShopDataList.clear();
  Client* client = Client::Ins();
  if (ticking_ && client && client->Timer) client->Timer->RemoveUpdateTimer(1, tick_);
  ticking_ = false;
}

void ShopModule::Load() {
  FreeAdTargetTime = PlayerPrefsAES::GetLong(kCoinTimeKey, 0);
  FreeAdTargetTimeBamboo = PlayerPrefsAES::GetLong(kBambooTimeKey, 0);
  FreeAdClickTime = PlayerPrefsAES::GetLong(kClickTimeKey, 0);
  FreeAdClickTimes = PlayerPrefsAES::GetInt(kClickTimesKey, 0);
}

void ShopModule::Save() const {
  PlayerPrefsAES::SetLong(kClickTimeKey, FreeAdClickTime);
  PlayerPrefsAES::SetInt(kClickTimesKey, FreeAdClickTimes);
}

void ShopModule::Reset() {
  for (const char* key : {kCoinTimeKey, kBambooTimeKey, kClickTimeKey, kClickTimesKey}) {
    PlayerPrefsAES::SetLong(key, 0);
  }
}

ShopItemDataPtr ShopModule::GetPropByType(ItemType itemType) const {
  for (const ShopItemDataPtr& entry : PropShopDataList) {
    if (entry->Item && entry->Item->ItemType == itemType) return entry;
  }
  return nullptr;
}

bool ShopModule::CanFreeCoin() const {
  return TimeUtil::Timestamp() >= FreeAdTargetTime;
}

bool ShopModule::CanBamboo() const {
  return TimeUtil::Timestamp() >= FreeAdTargetTimeBamboo;
}

int64_t ShopModule::GetRemainFreeCoinTime() const {
  return FreeAdTargetTime - TimeUtil::Timestamp();
}

int64_t ShopModule::GetRemainFreeBamboonTime() const {
  return FreeAdTargetTimeBamboo - TimeUtil::Timestamp();
}

void ShopModule::SetTarget(int64_t& target, const char* key) {
  const int64_t now = TimeUtil::Timestamp();
  target = now + Interval();
  PlayerPrefsAES::SetLong(key, target);
  NotifyMark.ChangeNotify(now >= target);
}

void ShopModule::SetFreeCoinTime() {
  SetTarget(FreeAdTargetTime, kCoinTimeKey);
}

void ShopModule::SetFreeBambooTime() {
  SetTarget(FreeAdTargetTimeBamboo, kBambooTimeKey);
}

void ShopModule::TickTimer() {
  NotifyMark.ChangeNotify(CanFreeCoin() || CanBamboo());
}

}  // namespace xq
