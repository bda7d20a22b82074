/*
 * Splits a WebSocket address into the parts a connection needs and recognises loopback hosts.
 * ParseWsUrl shortens a view of the input from the left: scheme, then authority up to the first
 * '/', '?' or '#', then the rest, giving nullopt at the first malformed part. No state is kept
 * between calls.
 */
#include "core/rpc/ws_url.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>

namespace xq {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool IsPort(std::string_view text) {
  // Five characters at most keep std::stoi within range; "99999" converts and is then refused by
  // the bound below.
  if (text.empty() || text.size() > 5) return false;
  if (!std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
    return false;
  const int value = std::stoi(std::string(text));
  return value > 0 && value <= 65535;
}

bool IsHostChar(unsigned char c) {
  return std::isalnum(c) || c == '-' || c == '.' || c == '_';
}

}  // namespace

std::optional<WsUrl> ParseWsUrl(std::string_view url) {
  WsUrl out;
  // Only the scheme is lowered, since letter case in the path and query matters.
  const std::string lower = Lower(url.substr(0, std::min<size_t>(url.size(), 6)));
  if (lower.starts_with("wss://")) {
    out.secure = true;
    url.remove_prefix(6);
  } else if (lower.starts_with("ws://")) {
    url.remove_prefix(5);
  } else {
    return std::nullopt;
  }

  const size_t authorityEnd = url.find_first_of("/?#");
  std::string_view authority = url.substr(0, authorityEnd);
  std::string_view rest = authorityEnd == std::string_view::npos ? "" : url.substr(authorityEnd);
  if (authority.find('@') != std::string_view::npos) return std::nullopt;

  std::string_view host;
  std::optional<std::string_view> port;
  // Brackets keep an IPv6 literal's colons apart from the port's: "[::1]:8080" gives host "::1"
  // and port "8080".
  if (authority.starts_with('[')) {
    const size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = authority.substr(1, close - 1);
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after[0] != ':') return std::nullopt;
      port = after.substr(1);
    }
    if (host.empty() ||
        host.find_first_not_of("0123456789abcdefABCDEF:.") != std::string_view::npos)
      return std::nullopt;
  } else {
    const size_t colon = authority.find(':');
    host = authority.substr(0, colon);
    // A colon with nothing after it gives an empty port, which IsPort refuses, rather than the
    // default.
    if (colon != std::string_view::npos) port = authority.substr(colon + 1);
    if (host.empty() ||
        !std::all_of(host.begin(), host.end(), [](unsigned char c) { return IsHostChar(c); }))
      return std::nullopt;
  }
  if (port && !IsPort(*port)) return std::nullopt;
  if (rest.find_first_of(" \t\r\n") != std::string_view::npos) return std::nullopt;

  out.host = std::string(host);
  out.port = port ? std::string(*port) : (out.secure ? "443" : "80");
  const std::string_view target = rest.substr(0, rest.find('#'));
  if (!target.starts_with('/')) out.target.push_back('/');
  out.target += target;
  return out;
}

bool IsLoopbackHost(std::string_view host) {
  const std::string lower = Lower(host);
  if (lower == "localhost") return true;
  // Only an address literal counts: a name such as "127.0.0.1.example" may lead anywhere.
  in_addr v4{};
  if (inet_pton(AF_INET, lower.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  return inet_pton(AF_INET6, lower.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

}  // namespace xq
