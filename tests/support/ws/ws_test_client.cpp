/*
 * Turns Beast's asynchronous WebSocket operations into blocking calls with a time limit. The
 * handshake, each send and each receive go through Impl::Await, which runs the io_context on the
 * calling thread until the operation ends or is cut off. A failed send or receive marks the client
 * as not open, and later ones then return at once. Call is built on Send and ReceiveFrame and
 * keeps the frames it passes over until TakeSkipped collects them.
 */
#include "tests/support/ws/ws_test_client.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <stdexcept>
#include <vector>

namespace xq::test {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

struct WsTestClient::Impl {
  net::io_context io;
  // Declared after the context, so the stream is destroyed before the context it depends on.
  websocket::stream<tcp::socket> ws{io};
  std::chrono::milliseconds timeout{0};
  bool open = false;
  int closeCode = 0;
  int lastId = 0;
  std::vector<JObjectPtr> skipped;

  // Runs one asynchronous operation to its end, cutting the socket when the timeout passes
  // first (the operation then ends with an error).
  template <class Start>
  boost::system::error_code Await(Start start) {
    boost::system::error_code result;
    bool done = false;
    start([&](boost::system::error_code ec, auto&&...) {
      result = ec;
      done = true;
    });
    // A context that ran out of work stays stopped; without the restart, the next run would return
    // at once and the operation would look timed out.
    io.restart();
    io.run_for(timeout);
    if (!done) {
      boost::system::error_code ignored;
      // Closing the socket aborts the pending operation. The second run then lets its handler
      // finish, which is required because the handler writes to locals of this function by
      // reference.
      ws.next_layer().close(ignored);
      io.restart();
      io.run();
    }
    return result;
  }
};

WsTestClient::WsTestClient(uint16_t port, std::chrono::milliseconds timeout)
    : impl_(std::make_unique<Impl>()) {
  // Set before the handshake, since Await with the initial zero timeout would cut it off
  // immediately.
  impl_->timeout = timeout;
  boost::system::error_code ec;
  impl_->ws.next_layer().connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port), ec);
  if (ec) throw std::runtime_error("connect: " + ec.message());
  const std::string host = "127.0.0.1:" + std::to_string(port);
  ec = impl_->Await([&](auto done) { impl_->ws.async_handshake(host, "/", done); });
  if (ec) throw std::runtime_error("handshake: " + ec.message());
  impl_->ws.text(true);
  impl_->open = true;
}

WsTestClient::~WsTestClient() {
  boost::system::error_code ignored;
  impl_->ws.next_layer().close(ignored);
}

bool WsTestClient::Send(const std::string& text) {
  if (!impl_->open) return false;
  const auto ec = impl_->Await([&](auto done) { impl_->ws.async_write(net::buffer(text), done); });
  if (ec) impl_->open = false;
  return !ec;
}

std::optional<std::string> WsTestClient::Receive() {
  if (!impl_->open) return std::nullopt;
  beast::flat_buffer buffer;
  const auto ec = impl_->Await([&](auto done) { impl_->ws.async_read(buffer, done); });
  if (ec) {
    impl_->open = false;
    // Only a completed WebSocket close gives a code; a timeout or a broken connection leaves it at
    // 0.
    if (ec == websocket::error::closed) impl_->closeCode = impl_->ws.reason().code;
    return std::nullopt;
  }
  return beast::buffers_to_string(buffer.data());
}

JObjectPtr WsTestClient::ReceiveFrame() {
  const std::optional<std::string> text = Receive();
  return text ? JObject::OptParse(*text, nullptr) : nullptr;
}

JObjectPtr WsTestClient::Call(const std::string& action, const JObjectPtr& params) {
  const int id = ++impl_->lastId;
  const JObjectPtr request = JObject::New();
  request->Add("T", "Req");
  request->Add("ID", id);
  request->Add("A", action);
  if (params) request->Add("P", params);
  if (!Send(request->ToString())) return nullptr;
  while (const JObjectPtr frame = ReceiveFrame()) {
    // IDs start at 1, so a response without an ID reads as -1 and cannot match. A late answer to
    // an earlier call is kept as skipped. Each wait has its own timeout, so a stream of other
    // frames can make the whole call last longer.
    if (frame["T"]->OptString() == "Resp" && frame["ID"]->OptInt(-1) == id) return frame;
    impl_->skipped.push_back(frame);
  }
  return nullptr;
}

bool WsTestClient::IsOpen() const {
  return impl_->open;
}

int WsTestClient::CloseCode() const {
  return impl_->closeCode;
}

std::vector<JObjectPtr> WsTestClient::TakeSkipped() {
  return std::exchange(impl_->skipped, {});
}

}  // namespace xq::test
