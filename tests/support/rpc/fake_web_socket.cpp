/*
 * Stands in for a real socket, with the network side played by the test. FakeHandle is what the
 * client owns; it forwards to a FakeWebSocket that the factory also keeps, so the record outlives
 * the handle. A set listener_ means that neither side has closed yet; Drop and ClientClose release
 * it, and later events do nothing.
 */
#include "tests/support/rpc/fake_web_socket.h"

namespace xq::test {
namespace {

class FakeHandle final : public IWebSocket {
 public:
  explicit FakeHandle(std::shared_ptr<FakeWebSocket> socket) : socket_(std::move(socket)) {}
  ~FakeHandle() override { socket_->ClientClose(); }
  void Send(std::string text) override { socket_->ClientSend(std::move(text)); }
  std::size_t Unsent() const override { return socket_->unsent(); }
  void Close() override { socket_->ClientClose(); }

 private:
  std::shared_ptr<FakeWebSocket> socket_;
};

}  // namespace

void FakeWebSocket::Open() {
  if (!listener_) return;
  open_ = true;
  listener_->OnOpen();
}

void FakeWebSocket::Receive(const std::string& text) {
  if (listener_) listener_->OnMessage(text);
}

void FakeWebSocket::Drop(const std::string& reason) {
  if (!listener_) return;
  // Cleared before the callback, so text sent from inside OnClose is discarded.
  open_ = false;
  listener_->OnClose(reason);
  listener_.reset();
}

std::vector<JObjectPtr> FakeWebSocket::SentFrames() const {
  std::vector<JObjectPtr> frames;
  for (const std::string& text : sent_) frames.push_back(JObject::OptParse(text, nullptr));
  return frames;
}

std::vector<JObjectPtr> FakeWebSocket::SentRequests() const {
  std::vector<JObjectPtr> frames;
  for (const JObjectPtr& frame : SentFrames()) {
    // Text that did not parse is kept as well, so the result can hold null.
    const std::string kind = frame ? frame["T"]->OptString() : "";
    if (kind != "Ping" && kind != "Pong") frames.push_back(frame);
  }
  return frames;
}

void FakeWebSocket::ClientSend(std::string text) {
  if (!open_) return;
  if (!reading_) unsent_ += text.size();
  sent_.push_back(std::move(text));
}

void FakeWebSocket::ClientClose() {
  // After a Drop the listener is gone, so destroying the handle later does not count as a close by
  // the client.
  if (!listener_) return;
  closedByClient_ = true;
  open_ = false;
  listener_.reset();
}

std::unique_ptr<IWebSocket> FakeWebSocketFactory::Open(
    const std::string& url, std::shared_ptr<IWebSocketListener> listener) {
  sockets_.push_back(std::make_shared<FakeWebSocket>(url, std::move(listener)));
  return std::make_unique<FakeHandle>(sockets_.back());
}

}  // namespace xq::test
