#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "core/rpc/web_socket.h"

namespace xq {

// How the real sockets open their connections.
struct WebSocketOptions {
  // Name resolution and the TCP connect together.
  std::chrono::milliseconds connectTimeout{10000};
  // The TLS handshake (wss://) and the WebSocket upgrade together.
  std::chrono::milliseconds handshakeTimeout{10000};
  // PEM file of the certificate authorities trusted for wss://; empty trusts the system's.
  std::string caFile;
};

// Real WebSocket connections (ws:// and wss://). One network thread serves every socket made by
// the factory and runs the listeners' callbacks; the factory must outlive its sockets' use and
// stops that thread when destroyed. For wss:// the server's certificate chain must lead to a
// trusted authority and name the URL's host (a DNS name or an IP address); the host name also
// goes out as SNI.
class BeastWebSocketFactory final : public IWebSocketFactory {
 public:
  // Throws std::runtime_error when `caFile` cannot be loaded.
  explicit BeastWebSocketFactory(WebSocketOptions options = {});
  ~BeastWebSocketFactory() override;
  BeastWebSocketFactory(const BeastWebSocketFactory&) = delete;
  BeastWebSocketFactory& operator=(const BeastWebSocketFactory&) = delete;

  std::unique_ptr<IWebSocket> Open(const std::string& url,
                                   std::shared_ptr<IWebSocketListener> listener) override;

 private:
  struct Io;
  std::unique_ptr<Io> io_;
};

}  // namespace xq
