#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/rpc/web_socket.h"
#include "framework/json/jtoken.h"

namespace xq::test {

// One connection made through FakeWebSocketFactory. The test plays the socket's own thread:
// it opens, delivers and drops, and the link sees that as the real socket's callbacks.
class FakeWebSocket {
 public:
  FakeWebSocket(std::string url, std::shared_ptr<IWebSocketListener> listener)
      : url_(std::move(url)), listener_(std::move(listener)) {}

  // Socket events; nothing happens once the client has closed the socket (it detached).
  void Open();
  void Receive(const std::string& text);
  void Receive(const JObjectPtr& frame) { Receive(frame->ToString()); }
  void Drop(const std::string& reason = "dropped");
  // From now on the peer reads nothing: what the client sends stays unsent.
  void StopReading() { reading_ = false; }

  const std::string& url() const { return url_; }
  // Every text the client sent, oldest first.
  const std::vector<std::string>& sent() const { return sent_; }
  // The sent texts parsed (null for text that is not a JSON object).
  std::vector<JObjectPtr> SentFrames() const;
  // The sent frames other than pings and pongs.
  std::vector<JObjectPtr> SentRequests() const;
  bool closedByClient() const { return closedByClient_; }
  bool isOpen() const { return open_; }
  std::size_t unsent() const { return unsent_; }

  // Called through the client's handle.
  void ClientSend(std::string text);
  void ClientClose();

 private:
  std::string url_;
  std::shared_ptr<IWebSocketListener> listener_;
  std::vector<std::string> sent_;
  std::size_t unsent_ = 0;
  bool reading_ = true;
  bool open_ = false;
  bool closedByClient_ = false;
};

// Makes FakeWebSockets and keeps each, so a test can still look at one the client forgot.
class FakeWebSocketFactory final : public IWebSocketFactory {
 public:
  std::unique_ptr<IWebSocket> Open(const std::string& url,
                                   std::shared_ptr<IWebSocketListener> listener) override;

  int count() const { return static_cast<int>(sockets_.size()); }
  FakeWebSocket& at(int index) { return *sockets_.at(static_cast<size_t>(index)); }
  FakeWebSocket& last() { return *sockets_.back(); }

 private:
  std::vector<std::shared_ptr<FakeWebSocket>> sockets_;
};

}  // namespace xq::test
