#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "server/settings.h"

namespace xq::server {

// The item kinds the server tells apart (the values of the "Item" table's "Type" column).
enum class ItemKind {
  Coin = 1,
  Bamboo = 2,
  BackCard = 3,
  TipCard = 4,
  ChangeNameCard = 5,
  ResetCard = 6,
  Season = 7,  // shop currencies that cannot be spent: season and VIP rewards
  Vip = 8,
  Ad = 9,  // the shop's "price" of what a watched advert gives
  BackgroundSkin = 101,
  ChessSkin = 201,
  PieceSkin = 301
};

bool IsSkin(int kind);

// One row of the packaged "Shop" table.
struct ShopRow {
  int shopType = 0;
  int item = 0;
  int64_t itemAmount = 0;
  int currency = 0;
  int64_t price = 0;
};

// The packaged "FlashSales" table (its last row): seconds between two sales and after a claim,
// how many skins, the percent chance of a sale and its rise after each miss.
struct FlashSaleRules {
  int64_t showInterval = 86400;
  int64_t buyInterval = 0;
  int skinCount = 3;
  int initProb = 10;
  int increaseProb = 10;
};

// What the item handlers go by: the client's own catalogue (the packaged "Item" table, so that
// ids agree), two of its tuning numbers and the server's settings.
struct ItemRules {
  std::map<int, int> kindOf;       // item id -> "Type"
  std::map<int, int> firstOfKind;  // "Type" -> the first id of that type in table order
  std::vector<int> defaultSkins{101, 201, 301};  // owned by everyone
  int nameLengthLimit = 8;                       // "MiscConfig" "NameLengthLimit"
  int64_t reviewReward = 1000;                   // "MiscConfig" "ReviewReward"
  int64_t unlockChapterCost = 4000;              // "MiscConfig" "UnlockChapterCost"
  int64_t freeAdInterval = 1800;                 // "MiscConfig" "FreeAdGetTimeInterval"
  int64_t endGameTicketPrice = 150;              // "MiscConfig" "EndGameTicketPrice", each
  int64_t endGameBuyTimes = 3;                   // "MiscConfig" "EndGameBuyTimes"
  int64_t dailyEndGameWin = 100;                 // "MiscConfig" "DailyEndGameWin"
  std::map<int, ShopRow> shop;                   // "Shop" by "OrderID"
  FlashSaleRules flashSales;
  ServerSettings settings;

  std::optional<int> KindOf(int id) const;
  // The first item of the kind; throws when the catalogue has none.
  int ItemOf(ItemKind kind) const;
  bool IsDefaultSkin(int id) const;
};

// Reads "Data.json" of the assets folder; throws std::runtime_error naming what is wrong.
ItemRules LoadItemRules(const std::filesystem::path& assetsFolder, const ServerSettings& settings);

}  // namespace xq::server
