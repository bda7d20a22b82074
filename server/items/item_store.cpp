/*
 * Reads and writes one player's rows in the items and player_progress tables. Building an
 * ItemStore makes sure the progress row exists, so the later UPDATEs of that table have a row to
 * change. Amounts are written only by Add, and the in-use state only by UseSkin. A default skin
 * may have no row at all, which is why ownership is judged from the rules as well as the table. No
 * transaction is opened here: the sequences that read and then write rely on the caller's.
 */
#include "server/items/item_store.h"

#include <algorithm>
#include <string_view>

namespace xq::server {
namespace {

// The flag and number columns of player_progress; SQL names never come from a request.
bool KnownColumn(std::string_view column) {
  // A column name cannot be bound as an SQL parameter and has to be joined into the text, so only
  // names from this fixed list are let through.
  for (const std::string_view known :
       {"review_rewarded", "local_items_merged", "reward_coin", "vip_seconds"}) {
    if (column == known) return true;
  }
  return false;
}

std::string_view Checked(const char* column) {
  if (!KnownColumn(column)) throw StoreError(std::string("unknown progress column ") + column);
  return column;
}

}  // namespace

ItemStore::ItemStore(Database& db, const ItemRules& rules, int64_t player)
    : db_(db), rules_(rules), player_(player) {
  EnsureProgress();
}

// The progress row doubles as the mark that the starting coins were paid: once it exists, later
// calls return early and pay nothing.
void ItemStore::EnsureProgress() {
  Statement query = db_.Prepare("SELECT 1 FROM player_progress WHERE player_id = ?1");
  query.Bind(1, player_);
  if (query.Step()) return;
  db_.Prepare("INSERT INTO player_progress (player_id) VALUES (?1)").Bind(1, player_).Run();
  Add(rules_.ItemOf(ItemKind::Coin), rules_.settings.newPlayerCoins);
}

// A missing row and a row with amount 0 both give 0, so callers cannot tell them apart.
int64_t ItemStore::Amount(int item) {
  Statement query = db_.Prepare("SELECT amount FROM items WHERE player_id = ?1 AND item_id = ?2");
  query.Bind(1, player_).Bind(2, item);
  return query.Step() ? query.Int(0) : 0;
}

// The new total is computed first and written whole. With 5 held and a delta of -7 the total is
// -2, and the throw comes before any write. On an existing row only the amount is replaced, so a
// skin keeps its state; a row that falls to 0 stays in the table.
int64_t ItemStore::Add(int item, int64_t delta) {
  const int64_t total = Amount(item) + delta;
  if (total < 0) throw ShortOfItems();
  db_.Prepare(
         "INSERT INTO items (player_id, item_id, amount) VALUES (?1, ?2, ?3) "
         "ON CONFLICT (player_id, item_id) DO UPDATE SET amount = excluded.amount")
      .Bind(1, player_)
      .Bind(2, item)
      .Bind(3, total)
      .Run();
  return total;
}

std::vector<HeldItem> ItemStore::Owned() {
  std::vector<HeldItem> owned;
  Statement query = db_.Prepare(
      "SELECT item_id, amount, state FROM items WHERE player_id = ?1 AND amount > 0 "
      "ORDER BY item_id");
  query.Bind(1, player_);
  while (query.Step())
    owned.push_back({static_cast<int>(query.Int(0)), query.Int(1), static_cast<int>(query.Int(2))});
  // Default skins not found by the query are appended after the sorted rows, with state 0. That
  // includes one whose row has amount 0, since the query skips such rows.
  for (const int skin : rules_.defaultSkins) {
    const bool listed = std::any_of(owned.begin(), owned.end(),
                                    [skin](const HeldItem& item) { return item.id == skin; });
    if (!listed) owned.push_back({skin, 1, 0});
  }
  return owned;
}

bool ItemStore::Owns(int item) {
  return rules_.IsDefaultSkin(item) || Amount(item) > 0;
}

// Does not check ownership; the caller must. Say a kind has default skin 10 and skins 11 and 12.
// Using 11 first gives 10 a row and moves it from 0 to 1, then sets 11 to 2. Using 12 next moves
// 11 from 2 to 1, leaves 10 at 1 and sets 12 to 2.
void ItemStore::UseSkin(int skin, int kind) {
  // The kind's skin in use before: the one in state 2, else its default (used implicitly).
  for (const auto& [id, itemKind] : rules_.kindOf) {
    if (itemKind != kind || id == skin) continue;
    const bool isDefault = rules_.IsDefaultSkin(id);
    // Without a row the UPDATE below would match nothing, and the default skin would not be marked
    // as used.
    if (isDefault && Amount(id) == 0) Add(id, 1);
    Statement demote = db_.Prepare(
        "UPDATE items SET state = 1 WHERE player_id = ?1 AND item_id = ?2 AND "
        "(state = 2 OR (?3 AND state = 0))");
    // State 0 is demoted only for a default skin, which counts as worn before the first change.
    // Other skins in state 0 were never used and stay so.
    demote.Bind(1, player_).Bind(2, id).Bind(3, isDefault ? 1 : 0);
    demote.Run();
  }
  if (Amount(skin) == 0) Add(skin, 1);  // a default skin gets its row
  db_.Prepare("UPDATE items SET state = 2 WHERE player_id = ?1 AND item_id = ?2")
      .Bind(1, player_)
      .Bind(2, skin)
      .Run();
}

std::string ItemStore::EndGame() {
  Statement query = db_.Prepare("SELECT end_game FROM player_progress WHERE player_id = ?1");
  query.Bind(1, player_);
  // The fallback is an empty JSON object, so the caller can parse the result either way.
  return query.Step() ? query.Text(0) : "{}";
}

void ItemStore::SetEndGame(const std::string& json) {
  db_.Prepare("UPDATE player_progress SET end_game = ?2 WHERE player_id = ?1")
      .Bind(1, player_)
      .Bind(2, json)
      .Run();
}

int64_t ItemStore::ProgressInt(const char* column) {
  Statement query = db_.Prepare("SELECT " + std::string(Checked(column)) +
                                " FROM player_progress WHERE player_id = ?1");
  query.Bind(1, player_);
  return query.Step() ? query.Int(0) : 0;
}

// The test and the UPDATE are separate statements, so both must run in the same transaction for
// the claim to succeed only once.
bool ItemStore::ClaimOnce(const char* column) {
  if (ProgressInt(column) != 0) return false;
  db_.Prepare("UPDATE player_progress SET " + std::string(Checked(column)) +
              " = 1 WHERE player_id = ?1")
      .Bind(1, player_)
      .Run();
  return true;
}

int64_t ItemStore::RewardCoin() {
  return ProgressInt("reward_coin");
}

// Only zeroes the pending amount; no coins are added to the items here.
void ItemStore::ClearRewardCoin() {
  db_.Prepare("UPDATE player_progress SET reward_coin = 0 WHERE player_id = ?1")
      .Bind(1, player_)
      .Run();
}

}  // namespace xq::server
