/*
 * Fills the module's fields from two database tables and looks texts up afterwards. Tuning rows
 * are first gathered into a map, then the loader walks kMiscKeys, whose member pointers tell
 * Assign which field to write and which parser to use; rows left in the map are reported as
 * unknown. A parse failure travels as std::invalid_argument up to the loop in LoadMiscConfig, so
 * one bad row costs only its own field.
 */
#include "core/client/system_module.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

#include "framework/localization/language.h"
#include "framework/localization/localization.h"
#include "framework/tabledb/json_lite_db.h"
#include "framework/util/utils.h"
#include "runtime/core/log.h"

namespace xq {
namespace {

// A list whose first element is the value.
struct FirstOfList {
  // The wrapper is needed because a bare int member pointer would select the single-number parser.
  // With it, a value such as "30,60" sets the field to 30.
  int SystemModule::*field;
};
using Target = std::variant<int SystemModule::*, float SystemModule::*,
                            std::vector<int> SystemModule::*, FirstOfList>;

struct MiscKey {
  std::string_view key;
  Target target;
};

using S = SystemModule;
// Ties each table key, matched by exact spelling and case, to its field. The field's declared type
// selects the parser, so changing an int to a float in the header needs no edit here. Key and
// field names may differ: "VipSignExtraRate" fills VipSign. A key must be listed once, because the
// loader removes a row after using it. MaxTicket has no entry and is not loaded from the table.
const MiscKey kMiscKeys[] = {
    {"CreateCostCoin", &S::CreateCostCoin},
    {"ModeEnterCost", &S::ModeEnterCost},
    {"ModeEnterReward", &S::ModeEnterReward},
    {"ModeEnterCostMin", &S::ModeEnterCostMin},
    {"ModeEnterCostMax", &S::ModeEnterCostMax},
    {"BuyDeskCoin", &S::BuyDeskCoin},
    {"RankModeCost", FirstOfList{&S::RankModeCost}},
    {"RankTicketCost", FirstOfList{&S::RankTicketCost}},
    {"ReviewReward", &S::ReviewReward},
    {"ReviewDays", &S::ReviewDays},
    {"NeedGameCount", &S::NeedGameCount},
    {"ContinueWinCount", &S::ContinueWinCount},
    {"limitShowTimes", &S::LimitShowTimes},
    {"UnlockChapterCost", &S::UnlockChapterCost},
    {"ReadyCountDownFrom", &S::ReadyCountDownFrom},
    {"NameLengthLimit", &S::NameLengthLimit},
    {"ShowCDLimit", &S::ShowCDLimit},
    {"ChatInputLimit", &S::ChatInputLimit},
    {"ChatIdleTime", &S::ChatIdleTime},
    {"RemoveAdsPropId", &S::RemoveAdsPropId},
    {"BookBoardWatchRefreshInterval", &S::BookBoardWatchRefreshInterval},
    {"GetCoinLimit", &S::GetCoinLimit},
    {"EndGameTicketPrice", &S::EndGameTicketPrice},
    {"EndGameBuyTimes", &S::EndGameBuyTimes},
    {"VipRewardCoin", &S::VipRewardCoin},
    {"VipSignExtraRate", &S::VipSign},
    {"LuckyTurnFreeTurnTimes", &S::LuckyTurnFreeTurnTimes},
    {"LuckyTurnDailyTurnTimes", &S::LuckyTurnDailyTurnTimes},
    {"LuckyTurnAdTurnInterval", &S::LuckyTurnAdTurnInterval},
    {"OnlineGameOverScoreShowAd", &S::OnlineGameOverScoreShowAd},
    {"OnlineGameOverScoreResetDailyTimes", &S::OnlineGameOverScoreResetDailyTimes},
    {"FreeAdGetTimeInterval", &S::FreeAdGetTimeInterval},
    {"FreeAdTimesFlashSales", &S::FreeAdTimesFlashSales},
    {"VipAdTimes", &S::VipAdTimes},
    {"TVModeLuckyTurnCostCoin", &S::TVModeLuckyTurnCostCoin},
    {"CNStallNameLimit", &S::CNStallNameLimit},
    {"StallNameLimit", &S::StallNameLimit},
    {"CNStallDescLimit", &S::CNStallDescLimit},
    {"StallDescLimit", &S::StallDescLimit},
    {"DailyEndGameWin", &S::DailyEndGameWin},
    {"DailyEndGameLose", &S::DailyEndGameLose},
};

// Strips spaces and tabs only, so a line break stays and makes the number parsers fail. The result
// is a view into the caller's text; a blank text gives an empty view.
std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A decimal int with an optional sign; std::invalid_argument otherwise.
int ParseSignedInt(std::string_view text) {
  std::string_view digits = Trimmed(text);
  // A leading plus is dropped, "+5" becoming "5", but "+-5" is left whole so that it is not taken
  // for -5. A lone "+" stays as well.
  if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') digits.remove_prefix(1);
  return Utils::ParseInt(digits);
}

std::vector<int> ParseIntList(std::string_view text) {
  return Utils::Str2Arr(text, ParseSignedInt, ',');
}

// A finite decimal fraction written with "." (never the C locale's separator).
float ParseFloat(std::string_view text) {
  std::string_view number = Trimmed(text);
  // std::from_chars accepts a minus but no plus, so the plus has to go first.
  if (number.size() > 1 && number.front() == '+' && number[1] != '-') number.remove_prefix(1);
  float value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // Comparing the end pointer rejects trailing characters, as in "0.5x", which from_chars would
  // otherwise read as 0.5. The finite check is needed because from_chars also accepts "inf" and
  // "nan".
  if (number.empty() || error != std::errc{} || end != number.data() + number.size() ||
      !std::isfinite(value)) {
    throw std::invalid_argument("not a number: \"" + std::string(text) + "\"");
  }
  return value;
}

// Sets the field from the text; throws std::invalid_argument (the field unchanged) when the
// text does not parse.
void Assign(SystemModule& module, const Target& target, std::string_view text) {
  // In each branch the parser finishes before the assignment starts, which is why a throw leaves
  // the old value in place.
  std::visit(
      [&](auto member) {
        using M = decltype(member);
        if constexpr (std::is_same_v<M, int SystemModule::*>) {
          module.*member = ParseSignedInt(text);
        } else if constexpr (std::is_same_v<M, float SystemModule::*>) {
          module.*member = ParseFloat(text);
        } else if constexpr (std::is_same_v<M, std::vector<int> SystemModule::*>) {
          module.*member = ParseIntList(text);
        } else {
          module.*(member.field) = ParseIntList(text).front();
        }
      },
      target);
}

void Warn(std::string_view key, std::string_view problem) {
  rt::Log::Warning("MiscConfig: \"" + std::string(key) + "\" " + std::string(problem));
}

}  // namespace

// The callback runs before Init returns, and also when either table is missing.
void SystemModule::Init(const JsonLiteDB& db, std::function<void()> done) {
  LoadLocalization(db);
  LoadMiscConfig(db);
  done();
}

void SystemModule::LoadLocalization(const JsonLiteDB& db) {
  Localization.clear();
  const auto table = db["Localization"];
  if (!table) return;
  auto reader = table->GetReader();
  while (reader.Read()) {
    const std::optional<std::string> key = reader["Key"]->GetString();
    if (!key) continue;
    // A repeated key merges into the same row: the later one replaces the columns it has text for
    // and leaves the others.
    auto& texts = Localization[*key];
    for (const std::string& column : reader.Columns()) {
      if (column == "Key") continue;
      // A cell without text is left out of the map rather than stored empty, so GetLocalization
      // falls back to the key for that language.
      if (auto text = reader[column]->GetString()) texts[column] = std::move(*text);
    }
  }
}

void SystemModule::LoadMiscConfig(const JsonLiteDB& db) {
  const auto table = db["MiscConfig"];
  if (!table) {
    rt::Log::Warning("MiscConfig: the table is missing; every tuning value keeps its default");
    return;
  }
  // The optional keeps a row whose value is not a text apart from a row that is absent; the two
  // get different warnings below.
  std::map<std::string, std::optional<std::string>, std::less<>> values;
  auto reader = table->GetReader();
  while (reader.Read()) {
    const std::optional<std::string> key = reader["Key"]->GetString();
    if (!key) {
      rt::Log::Warning("MiscConfig: a row without a text key is skipped: " + reader.ToString());
      continue;
    }
    if (values.contains(*key)) Warn(*key, "is given twice; the later row is used");
    // The later row wins even when its value is not a text, in which case the earlier text is lost
    // and the field keeps its default.
    values[*key] = reader["Value"]->GetString();
  }
  for (const MiscKey& entry : kMiscKeys) {
    const auto found = values.find(entry.key);
    if (found == values.end()) {
      Warn(entry.key, "is missing; the default is kept");
      continue;
    }
    const std::optional<std::string>& text = found->second;
    try {
      // Thrown here so that a non-text value takes the same warning path as one that does not
      // parse. Other exception types are not caught and would end the loading.
      if (!text) throw std::invalid_argument("the value is not a text");
      Assign(*this, entry.target, *text);
    } catch (const std::invalid_argument& e) {
      Warn(entry.key, std::string("does not parse (") + e.what() + "); the default is kept");
    }
    // Reached after a failed parse too, so that a known key with a bad value is not reported again
    // as unknown. It has to come last, since text refers into the erased element.
    values.erase(found);
  }
  for (const auto& [key, text] : values) Warn(key, "is not a tuning value; it is ignored");
}

std::string SystemModule::GetLocalization(std::string_view key) const {
  const auto row = Localization.find(key);
  if (row == Localization.end()) return std::string(key);
  // The xq:: qualifier is required: inside this class, plain Localization means the member map.
  const auto text = row->second.find(LanguageName(xq::Localization::Language()));
  return text == row->second.end() ? std::string(key) : text->second;
}

}  // namespace xq
