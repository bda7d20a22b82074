#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace xq::server {

// Every limit of the server, in one place.
struct ServerSettings {
  size_t maxFrameBytes = 64 * 1024;              // a larger frame closes the connection (1009)
  size_t maxHttpBodyBytes = 64 * 1024;           // a larger body is answered 413
  double requestsPerSecond = 50;                 // per connection, on average ...
  double requestBurst = 100;                     // ... and at once
  std::chrono::milliseconds idleTimeout{60000};  // a silent connection is closed
  std::chrono::milliseconds robotWait{10000};    // a desk alone this long gets a robot
  std::chrono::milliseconds readyTimeout{0};     // 0: the packaged ready countdown
  int robotDepth = 2;                            // asked of the client for a robot's move
  int scoreStep = 20;                            // won and lost per game
  int64_t newPlayerCoins = 10000;                // the coins a new player starts with
  int64_t adRewardCap = 1000000;                 // the most an advert reward may pay
  int64_t adBamboo = 100;                        // the bamboo of one watched advert
  // The coins each local game result pays; other keys are refused.
  std::map<std::string, int64_t, std::less<>> localGameRewards = {
      {"LocalAiWin", 100}, {"LocalAiLose", 20}, {"LocalEndGameWin", 100}};
  std::string kavoAppId = "xiangqi-desktop";  // the app the account pass serves (the host's)
  std::string bizId = "1100000001";           // that app at the anti-addiction service
  // "YYYY-MM-DD" days (UTC+8) on which minors may play in the evening hour, beside weekends.
  std::vector<std::string> playDates;
};

// Reads a JSON object whose members override the defaults: "maxFrameBytes",
// "maxHttpBodyBytes", "requestsPerSecond", "requestBurst", "robotWaitMs", "readyTimeoutMs",
// "robotDepth", "scoreStep" (positive numbers) and "idleTimeoutMs", "newPlayerCoins" (0 or
// more), "adRewardCap", "adBamboo", "localGameRewards" (an object of result keys to coins, 0
// or more, replacing the table), "kavoAppId" (non-empty text), "bizId" (10 digits) and
// "playDates" (an array of "YYYY-MM-DD" dates). An unknown key, a wrong kind or a value out of
// range throws std::runtime_error naming it.
ServerSettings ReadSettings(const std::filesystem::path& file);

}  // namespace xq::server
