/*
 * Tests how addresses are split and when the program starts a server of its own, using real
 * sockets on the loopback address. Listeners on ports picked by the system play the other
 * programs, so no fixed port has to be free.
 */
#include "app/embedded_server.h"

#include <gtest/gtest.h>

#include <boost/asio.hpp>

#include "tests/support/files/temp_folder.h"

namespace xq {
namespace {

TEST(EmbeddedServer, SplitsAddressesWithAPort) {
  const auto ws = SplitUrl("ws://127.0.0.1:10000");
  ASSERT_TRUE(ws);
  EXPECT_EQ(ws->scheme, "ws");
  EXPECT_EQ(ws->host, "127.0.0.1");
  EXPECT_EQ(ws->port, 10000);
  EXPECT_EQ(ws->rest, "");
  EXPECT_EQ(SplitUrl("http://h:8080/feedback?x=1")->rest, "/feedback?x=1");
  // In turn: no port, no scheme, no host, port 0, a port above 65535, and a port with a letter
  // after its digits.
  for (const char* bad :
       {"ws://127.0.0.1", "127.0.0.1:5", "ws://:5", "ws://h:0", "ws://h:70000", "ws://h:5x"}) {
    EXPECT_FALSE(SplitUrl(bad)) << bad;
  }
}

// A port that something on this machine listens on for the length of a test.
struct Listener {
  boost::asio::io_context io;
  // Port 0 lets the system pick a free one, which port() reads back. The acceptor uses io, so io
  // has to be declared before it.
  boost::asio::ip::tcp::acceptor acceptor{io, {boost::asio::ip::make_address("127.0.0.1"), 0}};
  int port() const { return acceptor.local_endpoint().port(); }
};

TEST(EmbeddedServer, ServesOnlyWhereNobodyAnswers) {
  test::TempFolder data;
  // Nothing calls accept here: the system completes connections to a listening socket by itself.
  Listener taken;
  const std::string busy = "ws://127.0.0.1:" + std::to_string(taken.port());
  EXPECT_TRUE(AcceptsConnection("127.0.0.1", taken.port(), 300));
  EXPECT_FALSE(StartEmbeddedServer(busy, "http://127.0.0.1:1", data.path()));
  // A host that is not this machine is refused as well.
  EXPECT_FALSE(StartEmbeddedServer("ws://example.org:10000", "http://127.0.0.1:1", data.path()));
}

TEST(EmbeddedServer, TakesOtherPortsWhenThePackagedOnesAreTaken) {
  test::TempFolder data;
  Listener http;  // the HTTP port is someone else's; the WebSocket port is free
  int freePort = 0;
  {
    // The probe closes at the end of the block, leaving a port number that was free a moment ago.
    Listener probe;
    freePort = probe.port();
  }
  const std::string http_url = "http://127.0.0.1:" + std::to_string(http.port());
  auto embedded =
      StartEmbeddedServer("ws://127.0.0.1:" + std::to_string(freePort), http_url, data.path());
  ASSERT_TRUE(embedded);
  EXPECT_NE(embedded->httpUrl, http_url);
  // The port is taken from the returned address, not from the one asked for.
  const auto ws = SplitUrl(embedded->wsUrl);
  ASSERT_TRUE(ws);
  EXPECT_TRUE(AcceptsConnection("127.0.0.1", ws->port, 300));
  embedded->server->Stop();
  EXPECT_FALSE(AcceptsConnection("127.0.0.1", ws->port, 300));
}

}  // namespace
}  // namespace xq
