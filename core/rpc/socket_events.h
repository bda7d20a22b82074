#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/rpc/web_socket.h"

namespace xq {

// What a socket reported, tagged with the socket it came from.
struct SocketEvent {
  enum class Kind { Open, Message, Close };
  uint64_t socket = 0;
  Kind kind = Kind::Open;
  std::string text;  // the frame of a message; the reason of a close
};

// The one structure the sockets' threads share with the main thread.
class SocketEventQueue {
 public:
  void Push(SocketEvent event);
  std::optional<SocketEvent> Pop();

 private:
  std::mutex mutex_;
  std::deque<SocketEvent> events_;
};

// Hands one socket's callbacks to the queue and does nothing else.
class QueueingListener final : public IWebSocketListener {
 public:
  QueueingListener(std::shared_ptr<SocketEventQueue> queue, uint64_t socket)
      : queue_(std::move(queue)), socket_(socket) {}

  void OnOpen() override { queue_->Push({socket_, SocketEvent::Kind::Open, {}}); }
  void OnMessage(std::string text) override {
    queue_->Push({socket_, SocketEvent::Kind::Message, std::move(text)});
  }
  void OnClose(std::string reason) override {
    queue_->Push({socket_, SocketEvent::Kind::Close, std::move(reason)});
  }

 private:
  std::shared_ptr<SocketEventQueue> queue_;
  uint64_t socket_;
};

}  // namespace xq
