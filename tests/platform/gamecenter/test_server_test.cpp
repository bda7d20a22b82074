/*
 * Tests the scripted server used by the other game center tests, with a small HTTP client of its
 * own in place of the game's. Post sends one request and waits a bounded time for the reply; the
 * tests then compare what came back with the script, and what the server recorded with what was
 * sent.
 */
#include <gtest/gtest.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <utility>

#include "platform/gamecenter/raw_deflate.h"
#include "tests/support/gamecenter/gamecenter_test_server.h"

namespace xq::test {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

struct Outcome {
  beast::error_code error;
  std::string body;
};

// One POST on a fresh connection; an answer that does not come within `limit` is a timeout.
Outcome Post(uint16_t port, const std::string& target, const std::string& body,
             std::chrono::milliseconds limit = std::chrono::milliseconds(2000)) {
  asio::io_context io;
  beast::tcp_stream stream(io);
  stream.connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
  http::request<http::string_body> req(http::verb::post, target, 11);
  req.set(http::field::host, "127.0.0.1");
  req.set(http::field::content_type, "application/json");
  req.set(http::field::content_encoding, "deflate");
  req.body() = body;
  // Sets Content-Length from the body, so it must come after the body is assigned; a test below
  // reads that header back.
  req.prepare_payload();
  http::write(stream, req);
  Outcome out;
  // Stands until the read handler replaces it, so a wait that runs out reports a timeout.
  out.error = beast::error::timeout;
  beast::flat_buffer buffer;
  http::response<http::string_body> res;
  http::async_read(stream, buffer, res, [&](beast::error_code ec, std::size_t) {
    out.error = ec;
    out.body = res.body();
  });
  // The handler runs inside this call or not at all, which keeps its references to the locals
  // valid.
  io.run_for(limit);
  return out;
}

TEST(GameCenterTestServer, RecordsCompressedBodiesAndFollowsItsScript) {
  GameCenterTestServer server;
  server.Script("/api/report/upload", {GameCenterReply::Json("{\"P\":{\"hbTime\":2}}"),
                                       GameCenterReply::ServiceError("busy")});
  const std::string packed = RawDeflate("{\"P\":{\"logs\":[]}}");

  // The query does not keep the target from matching its script, yet the recorded target still
  // holds it.
  EXPECT_EQ(Post(server.Port(), "/api/report/upload?x=1", packed).body, "{\"P\":{\"hbTime\":2}}");
  EXPECT_EQ(Post(server.Port(), "/api/report/upload", packed).body, "{\"E\":\"busy\"}");
  // Past the end of the script the last reply is repeated; a target without a script gets an empty
  // P.
  EXPECT_EQ(Post(server.Port(), "/api/report/upload", packed).body, "{\"E\":\"busy\"}");
  EXPECT_EQ(Post(server.Port(), "/api/other", "").body, "{\"P\":{}}");

  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].target, "/api/report/upload?x=1");
  EXPECT_EQ(requests[0].headers.at("content-encoding"), "deflate");
  EXPECT_EQ(requests[0].headers.at("content-length"), std::to_string(packed.size()));
  EXPECT_FALSE(requests[0].chunked);
  EXPECT_EQ(RawInflate(requests[0].body), "{\"P\":{\"logs\":[]}}");
}

TEST(GameCenterTestServer, DropsAndHangsWhenScripted) {
  GameCenterTestServer server;
  server.Script("/api/drop", {GameCenterReply::Drop()});
  server.Script("/api/hang", {GameCenterReply::Hang()});
  server.Script("/api/text", {GameCenterReply::NotJson()});

  EXPECT_TRUE(Post(server.Port(), "/api/drop", "x").error);
  EXPECT_EQ(Post(server.Port(), "/api/hang", "x", std::chrono::milliseconds(200)).error,
            beast::error::timeout);
  EXPECT_EQ(Post(server.Port(), "/api/text", "x").body.front(), '<');
  // The dropped and the hanging request are recorded too, which makes three.
  EXPECT_TRUE(server.WaitForRequests(3, std::chrono::milliseconds(100)));
  EXPECT_FALSE(server.WaitForRequests(4, std::chrono::milliseconds(50)));
}

}  // namespace
}  // namespace xq::test
