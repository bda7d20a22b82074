#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/json/jtoken.h"

namespace xq::test {

// A blocking WebSocket client for tests of servers on 127.0.0.1: every wait is bounded by
// the timeout given at connect, so a silent server fails the test instead of hanging it.
class WsTestClient {
 public:
  // Connects and upgrades; throws std::runtime_error on failure.
  explicit WsTestClient(uint16_t port,
                        std::chrono::milliseconds timeout = std::chrono::seconds(10));
  ~WsTestClient();
  WsTestClient(const WsTestClient&) = delete;
  WsTestClient& operator=(const WsTestClient&) = delete;

  // False when the connection is gone.
  bool Send(const std::string& text);
  // The next text frame; none once the connection closed or the timeout passed.
  std::optional<std::string> Receive();
  // The next frame as an object (null when none came or it is not an object).
  JObjectPtr ReceiveFrame();
  // Sends {"T":"Req","ID":next,"A":action,"P":params} and returns the "Resp" with that ID,
  // skipping other frames (kept for Skipped()); null when none came.
  JObjectPtr Call(const std::string& action, const JObjectPtr& params = nullptr);

  bool IsOpen() const;
  // The close code the server sent (0 when none was seen).
  int CloseCode() const;
  // Frames that Call passed over, oldest first; taking them empties the list.
  std::vector<JObjectPtr> TakeSkipped();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace xq::test
