#pragma once

#include <array>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <memory>
#include <optional>

#include "server/net/connection_hub.h"
#include "server/net/server_context.h"

namespace xq::server {

// One HTTP client: requests answered one after the other by the route table (404 for an
// unknown path, 413 for a body over the limit). Network thread only.
class HttpSession final : public Connection, public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(boost::asio::ip::tcp::socket socket, ServerContext& context);

  void Start();
  void Shutdown() override;
  void Kill(std::string_view) override { Shutdown(); }

 private:
  using Request = boost::beast::http::request<boost::beast::http::string_body>;
  using Response = boost::beast::http::response<boost::beast::http::string_body>;

  void Read();
  void Answer(const Request& request);
  void Refuse(boost::beast::http::status status);
  void Write(std::shared_ptr<Response> response);
  void Drain();

  boost::beast::tcp_stream stream_;
  ServerContext& context_;
  boost::beast::flat_buffer buffer_;
  std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
  std::array<char, 4096> drain_{};
  size_t drained_ = 0;
};

}  // namespace xq::server
