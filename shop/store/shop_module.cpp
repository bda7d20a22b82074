/*
 * Loads the "Shop" table into lists by kind of goods and answers what a page may show at the
 * moment. It also keeps the times from which the free coin and free bamboo adverts are open again,
 * and a timer sets the notify mark from them. Init must follow the modules whose items, texts and
 * icons the rows refer to, because each row looks them up once while it is read. The advert times
 * and the click count outlast a run through player prefs.
 */
#include "shop/store/shop_module.h"

#include <charconv>
#include <optional>
#include <string>
#include <utility>

#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/client/date_time_ext.h"
#include "core/client/system_module.h"
#include "core/player/bag_module.h"
#include "core/player/icon_module.h"
#include "core/player/item_module.h"
#include "framework/storage/player_prefs_aes.h"
#include "framework/ui/widgets/tv_mode.h"
#include "framework/util/time_util.h"
#include "runtime/core/log.h"
#include "social/rank/season_module.h"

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

bool SupportsIap() {
  const Client* client = Client::Ins();
  // A missing configuration counts as purchases supported, so the paid entries stay listed.
  return !client || !client->Config || client->Config->SupportIAP;
}

int CurrentSeason() {
  const Client* client = Client::Ins();
  return client && client->Season ? client->Season->CurSeason : 0;
}

bool Owned(const ItemDataPtr& item) {
  Client* client = Client::Ins();
  if (!item || !client || !client->Bag) return false;
  const ItemInfoPtr held = client->Bag->AcquireItemInfo(item->ID);
  return held && held->Amount >= 1;
}

// The season a skin comes with: the second part of "x|season"; none without one.
std::optional<int> SkinSeason(const ItemDataPtr& item) {
  if (!item) return std::nullopt;
  const std::string& param = item->ItemParam;
  const size_t bar = param.find('|');
  if (bar == std::string::npos) return std::nullopt;
  const size_t end = param.find('|', bar + 1);
  // For "12|3|x" this cuts out "3"; without a second bar, npos as the length takes the rest.
  const std::string part = param.substr(bar + 1, end == std::string::npos ? end : end - bar - 1);
  int season = 0;
  const auto [last, error] = std::from_chars(part.data(), part.data() + part.size(), season);
  // The whole part must be a number: "3a" and an empty part give no season, and the skin is then
  // not held back.
  if (error != std::errc() || last != part.data() + part.size()) return std::nullopt;
  return season;
}

// This is the display order too, as GetSkinItemData uses the values as indexes into its groups; a
// further group needs a larger array there.
enum class SkinGroup { Owned, Plain, Vip, Season };

SkinGroup GroupOf(const ShopItemData& entry) {
  // Ownership is tested first, so an owned season skin is listed with the owned ones.
  if (Owned(entry.Item)) return SkinGroup::Owned;
  const ItemType currency = entry.Currency ? entry.Currency->ItemType : ItemType::Coin;
  if (currency == ItemType::Season) return SkinGroup::Season;
  if (currency == ItemType::Vip) return SkinGroup::Vip;
  return SkinGroup::Plain;
}

constexpr const char* kNoSkinType = "没有该皮肤ID";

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
  // There is no ticking in TV mode, where the coin list leaves adverts out.
  if (!TvMode::IsOn() && client && client->Timer) {
    tick_ = client->Timer->AddUpdateTimer(1, [this] { TickTimer(); });
    ticking_ = true;
  }
  // Stored times must be in place before done reports that the shop is ready.
  Load();
  done();
}

// Init appends to the lists, so they have to be emptied before it can run again.
void ShopModule::Destroy() {
  CoinShopDataList.clear();
  BambooShopDataList.clear();
  PropShopDataList.clear();
  SkinShopDataList.clear();
  Client* client = Client::Ins();
  // The callback holds this module, so it must not outlive it; the interval of 1 matches the one
  // it was added under.
  if (ticking_ && client && client->Timer) client->Timer->RemoveUpdateTimer(1, tick_);
  ticking_ = false;
}

void ShopModule::Load() {
  FreeAdTargetTime = PlayerPrefsAES::GetLong(kCoinTimeKey, 0);
  FreeAdTargetTimeBamboo = PlayerPrefsAES::GetLong(kBambooTimeKey, 0);
  FreeAdClickTime = PlayerPrefsAES::GetLong(kClickTimeKey, 0);
  FreeAdClickTimes = PlayerPrefsAES::GetInt(kClickTimesKey, 0);
}

// The two target times are not written here, as SetTarget stores them itself when they change.
void ShopModule::Save() const {
  PlayerPrefsAES::SetLong(kClickTimeKey, FreeAdClickTime);
  PlayerPrefsAES::SetInt(kClickTimesKey, FreeAdClickTimes);
}

void ShopModule::Reset() {
  for (const char* key : {kCoinTimeKey, kBambooTimeKey, kClickTimeKey, kClickTimesKey}) {
    PlayerPrefsAES::SetLong(key, 0);
  }
}

std::vector<ShopItemDataPtr> ShopModule::GetCoinShopDataList() {
  std::vector<ShopItemDataPtr> list;
  const bool tv = TvMode::IsOn();
  const bool iap = SupportsIap();
  // Only this mode looks at the click count, so only here is it cleared for a new day. A last
  // click at 23:50 yesterday lies before today's start and brings the advert back.
  if (!tv && iap) {
    const int64_t today = DateTimeExt::GetTodayStart(TimeUtil::Timestamp());
    if (DateTimeExt::GetTodayStart(FreeAdClickTime) < today) {
      FreeAdClickTimes = 0;
      Save();
    }
  }
  for (const ShopItemDataPtr& entry : CoinShopDataList) {
    const bool advert = entry->IsAdBuy();
    // TV mode lists no adverts, and a build without purchases lists nothing else. Otherwise paid
    // entries are all shown, and adverts only while no click is counted for the day.
    const bool shown = tv ? !advert : iap ? !advert || FreeAdClickTimes <= 0 : advert;
    if (shown) list.push_back(entry);
  }
  return list;
}

std::vector<ShopItemDataPtr> ShopModule::GetSkinItemData(ItemType itemType) const {
  const auto found = SkinShopDataList.find(itemType);
  if (found == SkinShopDataList.end()) {
    rt::Log::Info(kNoSkinType);
    return {};
  }
  const int season = CurrentSeason();
  std::vector<ShopItemDataPtr> groups[4];
  for (const ShopItemDataPtr& entry : found->second) {
    const std::optional<int> skinSeason = SkinSeason(entry->Item);
    // In season 3 a skin marked "x|3" is kept and "x|4" is hidden, even if owned. A skin without a
    // season passes.
    if (skinSeason && *skinSeason > season) continue;
    groups[static_cast<int>(GroupOf(*entry))].push_back(entry);
  }
  std::vector<ShopItemDataPtr> list;
  // Joined in enum order; within a group the table order remains.
  for (const auto& group : groups) list.insert(list.end(), group.begin(), group.end());
  return list;
}

// The first match wins and null means none. The season is not looked at, so this also finds skins
// that GetSkinItemData leaves out.
ShopItemDataPtr ShopModule::GetShopItemDataByTypeAndItemID(ItemType skinType, int itemID) const {
  const auto found = SkinShopDataList.find(skinType);
  if (found == SkinShopDataList.end()) {
    rt::Log::Info(kNoSkinType);
    return nullptr;
  }
  for (const ShopItemDataPtr& entry : found->second) {
    if (entry->Item && entry->Item->ID == itemID) return entry;
  }
  return nullptr;
}

ShopItemDataPtr ShopModule::GetPropByType(ItemType itemType) const {
  for (const ShopItemDataPtr& entry : PropShopDataList) {
    if (entry->Item && entry->Item->ItemType == itemType) return entry;
  }
  return nullptr;
}

bool ShopModule::CanFreeCoin() const {
  // A target of 0, the default in Load, is long past, so the first advert is open at once.
  return TimeUtil::Timestamp() >= FreeAdTargetTime;
}

bool ShopModule::CanBamboo() const {
  return TimeUtil::Timestamp() >= FreeAdTargetTimeBamboo;
}

int64_t ShopModule::GetRemainFreeCoinTime() const {
  // Zero or negative once the time has come.
  return FreeAdTargetTime - TimeUtil::Timestamp();
}

int64_t ShopModule::GetRemainFreeBamboonTime() const {
  return FreeAdTargetTimeBamboo - TimeUtil::Timestamp();
}

void ShopModule::SetTarget(int64_t& target, const char* key) {
  const int64_t now = TimeUtil::Timestamp();
  // With an interval of 600 at time 1000 the target is 1600 and the mark goes off. Without a
  // system module the interval is 0 and the target is due at once.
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
  // One open advert of the two is enough for the mark.
  NotifyMark.ChangeNotify(CanFreeCoin() || CanBamboo());
}

}  // namespace xq
