/*
 * Checks the parsing of WebSocket addresses and the recognition of loopback hosts with tables of
 * input. Accepted addresses are compared part by part, refused ones must give an empty optional,
 * and host names are sorted into loopback and other.
 */
#include "core/rpc/ws_url.h"

#include <gtest/gtest.h>

namespace xq {
namespace {

TEST(WsUrl, ReadsTheWebSocketAddressForms) {
  struct Case {
    const char* url;
    bool secure;
    const char* host;
    const char* port;
    const char* target;
  };
  // The rows fix the defaults: port 80 for ws and 443 for wss, and a target of "/" when no path is
  // given. The scheme ignores case while the host keeps its own, IPv6 brackets are removed, and a
  // fragment is dropped, so "?token=1#frag" becomes "/?token=1".
  const Case cases[] = {
      {"ws://127.0.0.1:8080/game", false, "127.0.0.1", "8080", "/game"},
      {"WSS://Game.Example/", true, "Game.Example", "443", "/"},
      {"ws://localhost", false, "localhost", "80", "/"},
      {"wss://host:9443?token=1#frag", true, "host", "9443", "/?token=1"},
      {"ws://[::1]:7000/a/b", false, "::1", "7000", "/a/b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const auto url = ParseWsUrl(c.url);
    // Has to be an ASSERT, because the lines below dereference the optional.
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(url->secure, c.secure);
    EXPECT_EQ(url->host, c.host);
    EXPECT_EQ(url->port, c.port);
    EXPECT_EQ(url->target, c.target);
  }
}

TEST(WsUrl, RefusesWhatIsNotAnAbsoluteWebSocketAddress) {
  // Ports 0 and 65536 lie just outside the accepted range.
  for (const char* url :
       {"", "http://host/", "ws:/host", "ws://", "ws://:80/", "ws://host:/", "ws://host:0",
        "ws://host:65536", "ws://host:8a", "ws://user@host/", "ws://ho st/", "ws://[::1/",
        "ws://[::1]x/", "ws://host/a b", "wss//host"}) {
    EXPECT_FALSE(ParseWsUrl(url).has_value()) << url;
  }
}

TEST(WsUrl, KnowsTheLoopbackHosts) {
  for (const char* host :
       {"localhost", "LOCALHOST", "127.0.0.1", "127.1.2.3", "::1", "0:0:0:0:0:0:0:1"})
    EXPECT_TRUE(IsLoopbackHost(host)) << host;
  // A prefix is not enough: "127.example" and "localhost.example" are ordinary names.
  for (const char* host : {"game.example", "10.0.0.1", "128.0.0.1", "localhost.example",
                           "127.0.0.1.example", "127.example", "::2"})
    EXPECT_FALSE(IsLoopbackHost(host)) << host;
}

}  // namespace
}  // namespace xq
