#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>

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
};

// Reads a JSON object whose members override the defaults: "maxFrameBytes",
// "maxHttpBodyBytes", "requestsPerSecond", "requestBurst", "idleTimeoutMs", "robotWaitMs",
// "readyTimeoutMs", "robotDepth" and "scoreStep" (positive numbers). An unknown key, a wrong kind
// or a value out of range throws std::runtime_error naming it.
ServerSettings ReadSettings(const std::filesystem::path& file);

}  // namespace xq::server
