#pragma once

#include <cstddef>

namespace xq {

// The link's timing, in seconds (ReqMaxRetry and ReconTry are counts), and its send bound.
struct WsConfig {
  double PingInterval = 2;     // least time between two pings
  double PingTimeout = 15;     // a connection that has received nothing this long is dead
  double ReqTimeout = 20;      // a request unanswered this long fails
  int ReqMaxRetry = 3;         // a retrying request is sent at most this many times
  double ReconInterval = 1;    // delay before a reconnect while fewer than ReconTry attempts
  int ReconTry = 90;           // attempts made at the short delay
  double ReconInterval2 = 30;  // delay before a reconnect from then on
  // Bytes that may wait to be written; past it the peer is taken as dead, as on heartbeat loss.
  std::size_t MaxUnsentBytes = 4 << 20;
};

}  // namespace xq
