/*
 * Builds the desk rules from the packaged "MiscConfig" table and answers questions about modes
 * from them. FromPackagedData gathers the table's rows into a key-to-text map, and IntList parses
 * the values it needs. A missing required key or a malformed list throws, so half-filled rules are
 * not returned. Admits and Reward need those loaded fields, while ModeOf and Clock work without
 * them.
 */
#include "server/desk/desk_rules.h"

#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include "framework/tabledb/json_lite_db.h"

namespace xq::server {
namespace {

// A tuning value: whole numbers separated by ",".
std::vector<int> IntList(const std::map<std::string, std::string>& values, const std::string& key) {
  // Cuts at each comma, so "10,20" gives 10 and 20. A returned list holds at least one number,
  // which lets callers take front() unchecked.
  const auto found = values.find(key);
  if (found == values.end()) throw std::runtime_error("packaged data: \"" + key + "\" is missing");
  std::vector<int> list;
  std::string_view rest = found->second;
  for (;;) {
    const size_t comma = rest.find(',');
    const std::string_view piece = rest.substr(0, comma);
    int value = 0;
    const auto [end, fault] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // from_chars stops quietly at the first odd character, so the end check is what rejects "12x".
    // An empty piece, as after the comma in "10,", and a number too large for int also throw.
    if (fault != std::errc() || end != piece.data() + piece.size() || piece.empty())
      throw std::runtime_error("packaged data: \"" + key + "\" is not a list of numbers");
    list.push_back(value);
    if (comma == std::string_view::npos) return list;
    rest.remove_prefix(comma + 1);
  }
}

}  // namespace

DeskRules DeskRules::FromPackagedData(const std::filesystem::path& dataFile) {
  std::ifstream in(dataFile, std::ios::binary);
  if (!in) throw std::runtime_error("packaged data: cannot read " + dataFile.string());
  std::ostringstream text;
  text << in.rdbuf();
  JsonLiteDB db;
  db.Load(text.str());
  const auto table = db["MiscConfig"];
  if (!table) throw std::runtime_error("packaged data: no \"MiscConfig\" table");
  std::map<std::string, std::string> values;
  auto reader = table->GetReader();
  while (reader.Read()) {
    const auto key = reader["Key"]->GetString();
    const auto value = reader["Value"]->GetString();
    // Rows without a key or value are skipped; of duplicate keys the last row wins.
    if (key && value) values[*key] = *value;
  }
  const std::vector<int> rewards = IntList(values, "ModeEnterReward");
  const std::vector<int> mins = IntList(values, "ModeEnterCostMin");
  const std::vector<int> maxes = IntList(values, "ModeEnterCostMax");
  // The lists are parallel: entry i of each one together makes field i.
  if (rewards.size() != mins.size() || rewards.size() != maxes.size())
    throw std::runtime_error("packaged data: the coin field lists differ in length");
  DeskRules rules;
  for (size_t i = 0; i < rewards.size(); ++i)
    rules.fields.push_back({rewards[i], mins[i], maxes[i]});
  rules.rankCost = IntList(values, "RankModeCost").front();
  // Optional: without the key the default stays, but a malformed value still throws.
  if (values.contains("ReadyCountDownFrom"))
    rules.readyCountDownSeconds = IntList(values, "ReadyCountDownFrom").front();
  return rules;
}

std::optional<DeskMode> DeskRules::ModeOf(int64_t number) {
  // Works because Rank to Normal20 run without a gap from 1 to 4; Stall, 7, falls outside and
  // gives none.
  if (number < static_cast<int>(DeskMode::Rank) || number > static_cast<int>(DeskMode::Normal20))
    return std::nullopt;
  return static_cast<DeskMode>(number);
}

TimeOption DeskRules::Clock(DeskMode mode) {
  switch (mode) {
    case DeskMode::Normal5:
      return {300, 30, 30, 0};
    case DeskMode::Normal10:
      return {600, 60, 30, 0};
    case DeskMode::Rank:
    case DeskMode::Normal20:
    case DeskMode::Stall:
      break;
  }
  return {1200, 90, 30, 0};
}

bool DeskRules::Admits(DeskMode mode, int field, int64_t coins) const {
  if (mode == DeskMode::Rank) return field == 0 && coins >= rankCost;
  if (field < 0 || field >= static_cast<int>(fields.size())) return false;
  const CoinField& f = fields[field];
  // Both bounds are inclusive: with 100 and 500, a balance of 500 enters and 501 does not; with
  // 100 and 0, everything from 100 up enters.
  return coins >= f.minCoins && (f.maxCoins <= 0 || coins <= f.maxCoins);
}

int64_t DeskRules::Reward(DeskMode mode, int field) const {
  if (mode == DeskMode::Rank) return 0;
  // Unlike Admits, which answers false, at() throws std::out_of_range for a field that does not
  // exist.
  return fields.at(field).reward;
}

}  // namespace xq::server
