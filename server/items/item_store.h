#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/items/item_rules.h"
#include "server/store/database.h"

namespace xq::server {

// Refused because the player holds too few; nothing was changed.
class ShortOfItems : public std::runtime_error {
 public:
  ShortOfItems() : std::runtime_error("道具不足") {}
};

struct HeldItem {
  int id = 0;
  int64_t amount = 0;
  int state = 0;
};

// The item tables of one player. Each call runs inside the caller's transaction, on the
// writer thread.
class ItemStore {
 public:
  ItemStore(Database& db, const ItemRules& rules, int64_t player);

  int64_t Amount(int item);
  // Adds `delta` (may be negative) and gives the new total; below 0 throws ShortOfItems.
  int64_t Add(int item, int64_t delta);
  // Every item with an amount above 0, by id; the default skins with amount 1 (state 0 while
  // never used).
  std::vector<HeldItem> Owned();
  bool Owns(int item);
  // `skin` becomes state 2 and the skin of its kind in use before state 1.
  void UseSkin(int skin, int kind);

  // The progress row's columns (the row is made, with the starting coins, on first use).
  std::string EndGame();
  void SetEndGame(const std::string& json);
  // Sets the flag and tells whether it was clear before.
  bool ClaimOnce(const char* column);
  int64_t RewardCoin();
  void ClearRewardCoin();

 private:
  void EnsureProgress();
  int64_t ProgressInt(const char* column);

  Database& db_;
  const ItemRules& rules_;
  int64_t player_;
};

}  // namespace xq::server
