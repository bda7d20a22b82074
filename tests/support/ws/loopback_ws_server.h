#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace xq::test {

// A WebSocket server on 127.0.0.1 for tests: plain or TLS, one thread, text frames. It stops by
// itself once `lifetime` has passed, so a test that forgets it cannot hang.
class LoopbackWsServer {
 public:
  using ConnectionId = int;

  // Run on the server's thread.
  struct Handlers {
    std::function<void(ConnectionId)> onOpen;
    std::function<void(ConnectionId, std::string)> onMessage;
    std::function<void(ConnectionId)> onClose;
  };

  struct Tls {
    std::string certPem;  // the server's certificate (chain), PEM
    std::string keyPem;
  };

  struct Options {
    std::uint16_t port = 0;  // 0 picks a free one; a fixed one allows a restart on the same port
    std::optional<Tls> tls;
    std::chrono::milliseconds lifetime{30000};
    // False: once open, a connection reads nothing (its peer's frames pile up unsent) and so
    // reports no close.
    bool reads = true;
  };

  // Starts listening at once; throws when the port cannot be bound.
  LoopbackWsServer(Handlers handlers, Options options);
  ~LoopbackWsServer();
  LoopbackWsServer(const LoopbackWsServer&) = delete;
  LoopbackWsServer& operator=(const LoopbackWsServer&) = delete;

  std::uint16_t port() const;

  // Each may be called from any thread.
  void Send(ConnectionId id, std::string text);
  // To every open connection.
  void Broadcast(std::string text);
  // Cuts the TCP connection without a WebSocket close.
  void Drop(ConnectionId id);
  void DropAll();
  // Runs `action` on the server's thread after `delay` (unless the server stops first).
  void After(std::chrono::milliseconds delay, std::function<void()> action);
  // Closes the listener and every connection and waits for the thread; idempotent.
  void Stop();

  // The host names that TLS clients asked for (SNI), in arrival order.
  std::vector<std::string> ServerNames() const;

  struct State;  // the server's thread and everything it serves

 private:
  std::shared_ptr<State> state_;
};

}  // namespace xq::test
