#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace xq {

// The parts of a "ws://" or "wss://" address that opening a connection needs.
struct WsUrl {
  bool secure = false;  // wss://
  std::string host;     // without the brackets of an IPv6 literal
  std::string port;     // the given one, else 80 or 443
  std::string target;   // path and query, at least "/"
};

// Parses an absolute WebSocket address (scheme in any letter case); none when it is not one.
std::optional<WsUrl> ParseWsUrl(std::string_view url);

// True for the host names and literals that stay on this machine.
bool IsLoopbackHost(std::string_view host);

}  // namespace xq
