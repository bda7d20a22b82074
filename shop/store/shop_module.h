#pragma once
// The shop's catalogue (the "Shop" table, filed by kind) and the free-by-advert timers with
// the shop's red-dot mark.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/client/base_module.h"
#include "core/client/notify_mark.h"
#include "core/client/timer_module.h"
#include "core/player/item_data.h"
#include "core/player/item_type.h"
#include "core/player/sprite_data.h"
#include "framework/tabledb/json_lite_db.h"

namespace xq {

enum class ShopType { Coin = 1, Bamboo = 2, Prop = 3, BackSkin = 4, ChessSkin = 5, PieceSkin = 6 };

// One row of "Shop".
class ShopItemData {
 public:
  explicit ShopItemData(const JsonLiteDB::TableReader& row);

  xq::ShopType ShopType;
  ItemDataPtr Item;  // none for an id that names no item
  int ItemAmount = 0;
  ItemDataPtr Currency;
  int CurrencyAmount = 0;
  int OrderID = 0;
  std::string Title;  // localized
  SpriteData Sprite;

  // Given for watching an advert.
  bool IsAdBuy() const;

  // Buys one from the game server, which takes the price and answers the new totals of the
  // currency and the item; `onDone` hears whether that worked. Too few coins or bamboo is a
  // tip and no request, and `onDone` is not called. Other currencies are the server's to judge.
  void Buy(std::function<void(bool success)> onDone) const;
};

using ShopItemDataPtr = std::shared_ptr<const ShopItemData>;

class ShopModule : public BaseModule {
 public:
  std::string_view ModuleName() const override;
  // Files the rows by kind; outside TV mode ticks the red dot once a second; loads the timers.
  void Init(const JsonLiteDB& db, std::function<void()> done) override;
  void Destroy() override;

  std::vector<ShopItemDataPtr> CoinShopDataList, BambooShopDataList, PropShopDataList;
  std::map<ItemType, std::vector<ShopItemDataPtr>> SkinShopDataList;

  int64_t FreeAdTargetTime = 0;        // Unix seconds: the next free coins
  int64_t FreeAdTargetTimeBamboo = 0;  // Unix seconds: the next free bamboo
  int64_t FreeAdClickTime = 0;         // the last free coins taken without an advert
  int FreeAdClickTimes = 0;            // how often on that day
  xq::NotifyMark NotifyMark;

  void Load();
  void Save() const;
  void Reset();

  // The coin entries to show: in TV mode those bought with coins or bamboo; on a build with
  // real-money products every one, but the advert ones only until the first free take of a
  // (UTC+8) day without an advert; otherwise only the advert ones.
  std::vector<ShopItemDataPtr> GetCoinShopDataList();
  const std::vector<ShopItemDataPtr>& GetFreeBamboo() const { return BambooShopDataList; }
  // One skin type's entries of seasons reached: owned ones first, then those for coins or
  // bamboo, then the VIP ones, then the season ones, each in table order.
  std::vector<ShopItemDataPtr> GetSkinItemData(ItemType itemType) const;
  // The entry of the skin type that sells the item; none without one.
  ShopItemDataPtr GetShopItemDataByTypeAndItemID(ItemType skinType, int itemID) const;
  // The first prop whose item has the type; none without one.
  ShopItemDataPtr GetPropByType(ItemType itemType) const;

  bool CanFreeCoin() const;
  bool CanBamboo() const;
  int64_t GetRemainFreeCoinTime() const;
  int64_t GetRemainFreeBamboonTime() const;
  // After a free take: the next one an interval from now, stored so that it survives a
  // restart; the mark shows whether it is due already.
  void SetFreeCoinTime();
  void SetFreeBambooTime();
  // The mark is on while free coins or free bamboo can be taken.
  void TickTimer();

 private:
  void SetTarget(int64_t& target, const char* key);

  TimerModule::Handle tick_ = 0;
  bool ticking_ = false;
};

}  // namespace xq
