#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "server/net/connection_hub.h"
#include "server/net/frame_codec.h"
#include "server/net/rate_limiter.h"
#include "server/net/reply.h"
#include "server/net/server_context.h"

namespace xq::server {

// One client's WebSocket: reads frames, answers pings, hands requests to the handler tables
// and writes their answers in the order they come. Network thread only.
class WsSession final : public Connection, public std::enable_shared_from_this<WsSession> {
 public:
  WsSession(boost::asio::ip::tcp::socket socket, ServerContext& context);

  void Start();
  void Shutdown() override;
  void Kill(std::string_view reason) override;
  void Push(std::string text) override { Send(std::move(text)); }
  // An answer, back on the network thread.
  void Finish(const std::string& action, const JObjectPtr& params, Answer answer);

 private:
  void Read();
  void OnText(const std::string& text);
  void Dispatch(InFrame frame);
  void Send(std::string text);
  void WriteFront();
  void Closed();

  boost::beast::websocket::stream<boost::beast::tcp_stream> ws_;
  ServerContext& context_;
  const int id_;
  boost::beast::flat_buffer buffer_;
  std::deque<std::string> out_;
  RateLimiter limiter_;
  std::optional<int64_t> player_;
  bool open_ = false;
  bool killed_ = false;  // the Kill frame goes out, then the close
};

}  // namespace xq::server
