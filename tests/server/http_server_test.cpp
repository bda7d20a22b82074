// The server's HTTP port: the route table, unknown paths and the body limit.
#include <gtest/gtest.h>

#include "tests/server/http_probe.h"
#include "tests/server/server_fixture.h"

namespace xq::test {
namespace {

// The echo route goes in through the prepare callback because StartServer runs it after the server
// is made and before it starts. The handler joins method, query and body with single spaces, so
// one string comparison shows how the request was split.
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
  // The path is looked up without its query: "/echo?a=1" reaches the "/echo" route, and the
  // handler sees "a=1" without the question mark.
  const HttpResult echo = HttpRequest(server_->HttpPort(), "POST", "/echo?a=1", "hello");
  EXPECT_EQ(echo.status, 200u);
  EXPECT_EQ(echo.body, "POST a=1 hello");
  EXPECT_EQ(HttpRequest(server_->HttpPort(), "GET", "/nowhere").status, 404u);
  // A route matches the whole path and not a prefix, so a longer path under "/echo" is unknown
  // too.
  EXPECT_EQ(HttpRequest(server_->HttpPort(), "GET", "/echo/more").status, 404u);
}

TEST_F(HttpServerTest, ABodyOverTheLimitIs413AndTheServerGoesOn) {
  // The default limit is 64 KiB (65536 bytes); this body has 66560. The oversized request comes
  // first so that the next one also shows the server still answering.
  EXPECT_EQ(HttpRequest(server_->HttpPort(), "POST", "/echo", std::string(65 * 1024, 'x')).status,
            413u);
  // A body of exactly the limit is accepted.
  EXPECT_EQ(HttpRequest(server_->HttpPort(), "POST", "/echo", std::string(64 * 1024, 'x')).status,
            200u);
}

}  // namespace
}  // namespace xq::test
