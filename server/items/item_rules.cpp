/*
 * Builds the item rules from the packaged JSON tables and answers simple lookups on them.
 * LoadItemRules reads the file once, fills the catalogue, checks the default skins against it, and
 * then lets the tuning, shop and flash sale tables replace the built-in defaults. A broken
 * catalogue stops the load with an exception, while a missing optional table leaves its defaults
 * standing.
 */
#include "server/items/item_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "framework/tabledb/json_lite_db.h"

namespace xq::server {
namespace {

// Binary mode keeps the bytes as they are, with no newline translation.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("items: cannot read " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A "MiscConfig" whole number, or `fallback` when its row is missing or not a number.
int64_t Tuning(const JsonLiteDB& db, std::string_view key, int64_t fallback) {
  const auto table = db["MiscConfig"];
  if (!table) return fallback;
  auto reader = table->GetReader();
  while (reader.Read()) {
    // The first row with the key decides, even when its value is unusable; later rows with the
    // same key are not looked at.
    if (reader["Key"]->OptString() != key) continue;
    const std::string value = reader["Value"]->OptString();
    int64_t number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The whole text has to be a number that fits: "12" is taken, while "12x", "1.5", an empty
    // text or one too large for 64 bits gives the fallback.
    return error == std::errc() && end == value.data() + value.size() ? number : fallback;
  }
  return fallback;
}

// No table means an empty shop. OrderID is the key, so a repeated one is an error rather than a
// silently lost row.
std::map<int, ShopRow> ShopRows(const JsonLiteDB& db) {
  std::map<int, ShopRow> rows;
  const auto table = db["Shop"];
  if (!table) return rows;
  auto reader = table->GetReader();
  while (reader.Read()) {
    const ShopRow row{reader["ShopType"]->AsInt(), reader["ItemID"]->AsInt(),
                      reader["ItemAmount"]->AsLong(), reader["CurrencyID"]->AsInt(),
                      reader["CurrencyAmount"]->AsLong()};
    const int order = reader["OrderID"]->AsInt();
    if (!rows.emplace(order, row).second)
      throw std::runtime_error("items: shop order " + std::to_string(order) + " is listed twice");
  }
  return rows;
}

FlashSaleRules FlashSales(const JsonLiteDB& db) {
  FlashSaleRules rules;
  const auto table = db["FlashSales"];
  if (!table) return rules;
  // Cells are read as doubles and cut toward zero, so both 10 and 10.9 become 10.
  auto whole = [](const auto& cell) { return static_cast<int64_t>(std::trunc(cell->AsDouble())); };
  auto reader = table->GetReader();
  while (reader.Read()) {
    // Each row overwrites the one before it, so the table acts as a single record.
    rules.showInterval = whole(reader["ShowInterval"]);
    rules.buyInterval = whole(reader["BuyInterval"]);
    rules.skinCount = static_cast<int>(whole(reader["SkinCount"]));
    rules.initProb = static_cast<int>(whole(reader["InitProb"]));
    rules.increaseProb = static_cast<int>(whole(reader["IncreaseProb"]));
  }
  return rules;
}

}  // namespace

// Takes the raw "Type" number, which may be one that ItemKind does not list; such a kind is simply
// no skin.
bool IsSkin(int kind) {
  return kind == static_cast<int>(ItemKind::BackgroundSkin) ||
         kind == static_cast<int>(ItemKind::ChessSkin) ||
         kind == static_cast<int>(ItemKind::PieceSkin);
}

// Empty for an id outside the catalogue, which callers use to test whether an item exists.
std::optional<int> ItemRules::KindOf(int id) const {
  const auto found = kindOf.find(id);
  return found == kindOf.end() ? std::nullopt : std::optional<int>(found->second);
}

// Relies on firstOfKind, so with several items of one kind the answer depends on the order of the
// table's rows.
int ItemRules::ItemOf(ItemKind kind) const {
  const auto found = firstOfKind.find(static_cast<int>(kind));
  if (found == firstOfKind.end())
    throw std::runtime_error("items: the catalogue has no item of type " +
                             std::to_string(static_cast<int>(kind)));
  return found->second;
}

bool ItemRules::IsDefaultSkin(int id) const {
  return std::find(defaultSkins.begin(), defaultSkins.end(), id) != defaultSkins.end();
}

ItemRules LoadItemRules(const std::filesystem::path& assetsFolder, const ServerSettings& settings) {
  const std::filesystem::path file = assetsFolder / "Data.json";
  JsonLiteDB db;
  try {
    db.Load(ReadText(file));
  } catch (const JsonException& e) {
    // Parse errors are rethrown with the file's name, so that callers deal with one exception
    // type.
    throw std::runtime_error("items: " + file.string() + ": " + e.what());
  }
  const auto table = db["Item"];
  if (!table) throw std::runtime_error("items: " + file.string() + " has no \"Item\" table");
  ItemRules rules;
  rules.settings = settings;
  auto reader = table->GetReader();
  while (reader.Read()) {
    const int id = reader["ID"]->AsInt();
    const int kind = static_cast<int>(std::trunc(reader["Type"]->AsDouble()));
    // emplace does not replace an existing key, so a false `second` reveals a duplicate id.
    if (!rules.kindOf.emplace(id, kind).second)
      throw std::runtime_error("items: item " + std::to_string(id) + " is listed twice");
    // Here the same behaviour is wanted: if ids 5 and 9 share a type and 5 comes first, 9 leaves
    // the entry at 5.
    rules.firstOfKind.emplace(kind, id);
  }
  // Has to follow the loop above, since KindOf looks in the map that loop fills.
  for (const int skin : rules.defaultSkins) {
    if (!rules.KindOf(skin))
      throw std::runtime_error("items: the default skin " + std::to_string(skin) +
                               " is not in the catalogue");
  }
  // Each field's present value is passed as its own fallback, so a missing or malformed row keeps
  // the default from the struct.
  rules.nameLengthLimit = static_cast<int>(Tuning(db, "NameLengthLimit", rules.nameLengthLimit));
  rules.reviewReward = Tuning(db, "ReviewReward", rules.reviewReward);
  rules.unlockChapterCost = Tuning(db, "UnlockChapterCost", rules.unlockChapterCost);
  rules.freeAdInterval = Tuning(db, "FreeAdGetTimeInterval", rules.freeAdInterval);
  rules.endGameTicketPrice = Tuning(db, "EndGameTicketPrice", rules.endGameTicketPrice);
  rules.endGameBuyTimes = Tuning(db, "EndGameBuyTimes", rules.endGameBuyTimes);
  rules.dailyEndGameWin = Tuning(db, "DailyEndGameWin", rules.dailyEndGameWin);
  rules.shop = ShopRows(db);
  rules.flashSales = FlashSales(db);
  return rules;
}

}  // namespace xq::server
