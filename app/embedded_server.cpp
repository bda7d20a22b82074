/*
 * Decides whether the program must host its own game server and, if so, starts it and reports the
 * addresses to use. StartEmbeddedServer splits both addresses, probes the WebSocket one and starts
 * a server only when that address is loopback and silent. The caller has to keep the returned
 * object, which owns the server, and use its addresses, because the ports may differ from those
 * asked for.
 */
#include "app/embedded_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <stdexcept>

#include "runtime/core/log.h"

namespace xq {
namespace {

constexpr int kProbeMs = 300;

bool IsLoopback(const std::string& host) {
  return host == "127.0.0.1" || host == "localhost";
}

std::string Address(const std::string& scheme, uint16_t port) {
  return scheme + "://127.0.0.1:" + std::to_string(port);
}

}  // namespace

std::optional<UrlParts> SplitUrl(const std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return std::nullopt;
  const size_t hostStart = scheme + 3;
  const size_t slash = url.find('/', hostStart);
  const std::string authority = url.substr(hostStart, slash - hostStart);
  const size_t colon = authority.rfind(':');
  // A missing port or an empty host is refused.
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  UrlParts parts{url.substr(0, scheme), authority.substr(0, colon), 0,
                 slash == std::string::npos ? "" : url.substr(slash)};
  const std::string port = authority.substr(colon + 1);
  // The whole text after the colon must be digits in range: "80a", an empty port, 0 and 70000 all
  // give nothing.
  const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), parts.port);
  if (error != std::errc() || end != port.data() + port.size() || parts.port < 1 ||
      parts.port > 65535)
    return std::nullopt;
  return parts;
}

bool AcceptsConnection(const std::string& host, int port, int limitMs) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
  bool accepted = false;
  for (addrinfo* a = found; a && !accepted; a = a->ai_next) {
    // Non-blocking, so that connect returns at once and the poll below sets the length of the
    // wait.
    const int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) continue;
    if (connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
      accepted = true;
    } else if (errno == EINPROGRESS) {
      pollfd wait{fd, POLLOUT, 0};
      int error = 0;
      socklen_t length = sizeof error;
      // A socket also turns writable when the connection fails, so SO_ERROR has to confirm
      // success.
      accepted = poll(&wait, 1, limitMs) == 1 &&
                 getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
    }
    close(fd);
  }
  freeaddrinfo(found);
  return accepted;
}

std::optional<EmbeddedServer> StartEmbeddedServer(const std::string& wsUrl,
                                                  const std::string& httpUrl,
                                                  const std::filesystem::path& folder) {
  const auto ws = SplitUrl(wsUrl);
  const auto http = SplitUrl(httpUrl);
  if (!ws || !IsLoopback(ws->host)) return std::nullopt;
  if (AcceptsConnection(ws->host, ws->port, kProbeMs)) return std::nullopt;

  server::ServerOptions options;
  options.dataFolder = folder;
  options.wsPort = static_cast<uint16_t>(ws->port);
  // Port 0 lets the system choose, used when the HTTP address is unreadable or not loopback.
  options.httpPort = static_cast<uint16_t>(http && IsLoopback(http->host) ? http->port : 0);
  EmbeddedServer embedded;
  embedded.server = std::make_unique<server::GameServer>(options);
  try {
    embedded.server->Start();
  } catch (const std::exception& taken) {
    // A port of the packaged address is someone else's: any free ports will do, since the
    // client is told where they are.
    rt::Log::Warning(std::string("embedded server: ") + taken.what() + "; using other ports");
    // The first server goes before the second is built on the same data folder, so the two never
    // hold it together.
    embedded.server.reset();
    options.wsPort = 0;
    options.httpPort = 0;
    embedded.server = std::make_unique<server::GameServer>(options);
    // A failure here is not caught and reaches the caller.
    embedded.server->Start();
  }
  // The ports are read after the start, when a requested 0 has become a real number.
  embedded.wsUrl = Address("ws", embedded.server->WsPort());
  embedded.httpUrl = Address("http", embedded.server->HttpPort());
  rt::Log::Info("embedded server " + embedded.wsUrl + " " + embedded.httpUrl);
  return embedded;
}

}  // namespace xq
