// The server's HTTP port: the route table, unknown paths and the body limit.
#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "tests/server/server_fixture.h"

namespace xq::test {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
using tcp = boost::asio::ip::tcp;

struct HttpResult {
  unsigned status = 0;
  std::string body;
};

HttpResult Request(uint16_t port, http::verb verb, const std::string& target,
                   const std::string& body = "") {
  boost::asio::io_context io;
  tcp::socket socket(io);
  socket.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port));
  http::request<http::string_body> request(verb, target, 11);
  request.set(http::field::host, "127.0.0.1");
  request.body() = body;
  request.prepare_payload();
  boost::system::error_code ec;
  http::write(socket, request, ec);
  beast::flat_buffer buffer;
  http::response<http::string_body> response;
  http::read(socket, buffer, response, ec);
  if (ec) return {};
  return {response.result_int(), response.body()};
}

class HttpServerTest : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    StartServer({}, [](server::GameServer& server) {
      server.Routes().Add("/echo", [](const server::HttpCall& call) {
        return server::HttpAnswer{200, "text/plain",
                                  call.method + " " + call.query + " " + call.body};
      });
    });
  }
};

TEST_F(HttpServerTest, ARouteAnswersAndAnUnknownPathIs404) {
  const HttpResult echo = Request(server_->HttpPort(), http::verb::post, "/echo?a=1", "hello");
  EXPECT_EQ(echo.status, 200u);
  EXPECT_EQ(echo.body, "POST a=1 hello");
  EXPECT_EQ(Request(server_->HttpPort(), http::verb::get, "/nowhere").status, 404u);
  EXPECT_EQ(Request(server_->HttpPort(), http::verb::get, "/echo/more").status, 404u);
}

TEST_F(HttpServerTest, ABodyOverTheLimitIs413AndTheServerGoesOn) {
  EXPECT_EQ(
      Request(server_->HttpPort(), http::verb::post, "/echo", std::string(65 * 1024, 'x')).status,
      413u);
  EXPECT_EQ(
      Request(server_->HttpPort(), http::verb::post, "/echo", std::string(64 * 1024, 'x')).status,
      200u);
}

}  // namespace
}  // namespace xq::test
