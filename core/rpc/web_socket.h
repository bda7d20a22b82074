#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace xq {

// Receives a socket's events. Called on the socket's own thread, never on the main thread,
// so an implementation only hands the event over (the link queues it under a lock).
class IWebSocketListener {
 public:
  virtual ~IWebSocketListener() = default;
  virtual void OnOpen() = 0;
  virtual void OnMessage(std::string text) = 0;
  // Also called when opening failed; `reason` is for the log only.
  virtual void OnClose(std::string reason) = 0;
};

// One WebSocket connection carrying text frames. Every method is called on the main thread.
class IWebSocket {
 public:
  virtual ~IWebSocket() = default;
  // Queues one text frame; dropped when the socket is not open.
  virtual void Send(std::string text) = 0;
  // Bytes of the frames handed to Send that are not yet written to the network: grows while
  // the peer reads nothing.
  virtual std::size_t Unsent() const = 0;
  // Detaches the listener (no callback runs once this returns) and closes the connection.
  virtual void Close() = 0;
};

class IWebSocketFactory {
 public:
  virtual ~IWebSocketFactory() = default;
  // Starts opening a socket to `url` (one that ParseWsUrl accepts) that reports to `listener`;
  // the outcome arrives as OnOpen or OnClose. Destroying the socket closes it.
  virtual std::unique_ptr<IWebSocket> Open(const std::string& url,
                                           std::shared_ptr<IWebSocketListener> listener) = 0;
};

}  // namespace xq
