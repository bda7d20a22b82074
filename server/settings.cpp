/*
 * Turns a JSON file into ServerSettings, starting from the defaults and overwriting just the
 * members the file names. The small readers at the top check one kind of value each and throw with
 * the key in the message, so ReadSettings is a plain chain from key to reader to field. The first
 * bad value ends the reading, and the caller gets either a complete settings object or a
 * std::runtime_error.
 */
#include "server/settings.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "framework/json/jtoken.h"

namespace xq::server {
namespace {

double Positive(const std::string& key, const JTokenPtr& value) {
  // The kind is tested first, so a number written as a string, such as "50", is refused and not
  // converted.
  const std::optional<double> number = value->IsNumber() ? value->GetDouble() : std::nullopt;
  // Written as !(x > 0) so that a NaN, for which every comparison is false, is refused too. The
  // upper bound of 1e12 keeps the later casts to int64_t in range.
  if (!number || !(*number > 0) || *number > 1e12)
    throw std::runtime_error("settings: \"" + key + "\" must be a positive number");
  return *number;
}

int64_t Count(const std::string& key, const JTokenPtr& value) {
  const std::optional<int64_t> number = value->IsNumber() ? value->GetLong() : std::nullopt;
  // Unlike Positive this accepts 0, so a new player may start with no coins and a result may pay
  // nothing.
  if (!number || *number < 0 || *number > 1000000000000)
    throw std::runtime_error("settings: \"" + key + "\" must be a whole number from 0");
  return *number;
}

std::map<std::string, int64_t, std::less<>> Rewards(const std::string& key,
                                                    const JTokenPtr& value) {
  if (!value->IsObject()) throw std::runtime_error("settings: \"" + key + "\" must be an object");
  // The map starts empty, so the file's table replaces the default one: {"LocalAiWin": 50} leaves
  // that single key. A bad entry is reported by its path, for example
  // "localGameRewards.LocalAiWin".
  std::map<std::string, int64_t, std::less<>> rewards;
  for (const auto& [name, coins] : *value->AsObject())
    rewards[name] = Count(key + "." + name, coins);
  return rewards;
}

std::string Text(const std::string& key, const JTokenPtr& value) {
  const std::optional<std::string> text = value->IsString() ? value->GetString() : std::nullopt;
  if (!text || text->empty()) throw std::runtime_error("settings: \"" + key + "\" must be text");
  return *text;
}

std::string BizId(const std::string& key, const JTokenPtr& value) {
  std::string id = Text(key, value);
  // The id stays text, and comparing with '0' and '9' directly keeps the test independent of the
  // locale.
  if (id.size() != 10 ||
      !std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; }))
    throw std::runtime_error("settings: \"" + key + "\" must be 10 digits");
  return id;
}

bool IsDate(const std::string& text) {
  unsigned year = 0, month = 0, day = 0;
  char tail = 0;
  // Exactly three conversions are wanted: a fourth means %c found a character after the day. The
  // length test refuses short forms such as "2024-1-5", which the scan alone would take.
  if (text.size() != 10 ||
      std::sscanf(text.c_str(), "%4u-%2u-%2u%c", &year, &month, &day, &tail) != 3)
    return false;
  // The scan knows nothing of calendars: "2024-02-30" gives three numbers, and only ok() refuses
  // it, while "2024-02-29" passes as a leap day.
  return std::chrono::year_month_day(std::chrono::year(static_cast<int>(year)),
                                     std::chrono::month(month), std::chrono::day(day))
      .ok();
}

std::vector<std::string> Dates(const std::string& key, const JTokenPtr& value) {
  if (!value->IsArray()) throw std::runtime_error("settings: \"" + key + "\" must be an array");
  std::vector<std::string> dates;
  for (const JTokenPtr& date : *value->AsArray()) {
    const std::optional<std::string> text = date->IsString() ? date->GetString() : std::nullopt;
    if (!text || !IsDate(*text))
      throw std::runtime_error("settings: \"" + key + "\" holds a date that is not YYYY-MM-DD");
    dates.push_back(*text);
  }
  return dates;
}

}  // namespace

ServerSettings ReadSettings(const std::filesystem::path& file) {
  // Binary mode hands the bytes to the parser without newline translation.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("settings: cannot read " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  JObjectPtr object;
  try {
    object = JObject::Parse(text.str());
  } catch (const JsonException& e) {
    // Parser errors are rethrown as runtime_error with the file's name, so callers have one
    // exception type to handle for a bad file.
    throw std::runtime_error("settings: " + file.string() + " is not JSON: " + e.what());
  }
  if (!object) throw std::runtime_error("settings: " + file.string() + " is not a JSON object");
  ServerSettings settings;
  for (const auto& [key, value] : *object) {
    // The integer casts drop a fraction, so 1500.9 ms becomes 1500 ms. Two values are capped and
    // not refused when too large: a robotDepth of 50 becomes 10 and a scoreStep of 2000000 becomes
    // 1000000. A new setting needs its own branch here, because a key that matches none reaches
    // the final throw.
    if (key == "maxFrameBytes")
      settings.maxFrameBytes = static_cast<size_t>(Positive(key, value));
    else if (key == "maxHttpBodyBytes")
      settings.maxHttpBodyBytes = static_cast<size_t>(Positive(key, value));
    else if (key == "requestsPerSecond")
      settings.requestsPerSecond = Positive(key, value);
    else if (key == "requestBurst")
      settings.requestBurst = Positive(key, value);
    else if (key == "idleTimeoutMs")
      settings.idleTimeout = std::chrono::milliseconds(static_cast<int64_t>(Positive(key, value)));
    else if (key == "robotWaitMs")
      settings.robotWait = std::chrono::milliseconds(static_cast<int64_t>(Positive(key, value)));
    else if (key == "readyTimeoutMs")
      settings.readyTimeout = std::chrono::milliseconds(static_cast<int64_t>(Positive(key, value)));
    else if (key == "robotDepth")
      settings.robotDepth = static_cast<int>(std::min(Positive(key, value), 10.0));
    else if (key == "scoreStep")
      settings.scoreStep = static_cast<int>(std::min(Positive(key, value), 1e6));
    else if (key == "newPlayerCoins")
      settings.newPlayerCoins = Count(key, value);
    else if (key == "adRewardCap")
      settings.adRewardCap = static_cast<int64_t>(Positive(key, value));
    else if (key == "adBamboo")
      settings.adBamboo = static_cast<int64_t>(Positive(key, value));
    else if (key == "localGameRewards")
      settings.localGameRewards = Rewards(key, value);
    else if (key == "kavoAppId")
      settings.kavoAppId = Text(key, value);
    else if (key == "bizId")
      settings.bizId = BizId(key, value);
    else if (key == "playDates")
      settings.playDates = Dates(key, value);
    else
      throw std::runtime_error("settings: unknown key \"" + key + "\"");
  }
  return settings;
}

}  // namespace xq::server
