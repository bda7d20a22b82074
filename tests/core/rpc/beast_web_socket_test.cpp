/*
 * Runs the WebSocket client against a loopback server over real sockets: plain and TLS traffic,
 * closes from either side, failed opens and certificate checks. Listener events arrive on a
 * network thread, so RecordingListener stores them under a mutex while the test thread blocks in
 * WaitFor until a named event is there or the limit passes. Several tests then compare the whole
 * event list, which also catches extra or misordered events.
 */
#include "core/rpc/beast_web_socket.h"

#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/support/ws/loopback_ws_server.h"
#include "tests/support/ws/test_pki.h"

namespace xq {
namespace {

using namespace std::chrono_literals;
using test::LoopbackWsServer;

// Upper bound for a wait. The condition variable wakes the waiter early, so the full five seconds
// pass only when the awaited event does not come.
constexpr auto kWait = 5s;

// Collects a socket's events as they arrive on the network thread.
class RecordingListener final : public IWebSocketListener {
 public:
  void OnOpen() override { Add("open"); }
  void OnMessage(std::string text) override { Add("message:" + text); }
  // The reason is stored under the same lock as the event, so a test that has seen "close" can
  // read CloseReason at once. The event itself leaves the reason out, which keeps the event lists
  // comparable as exact text.
  void OnClose(std::string reason) override {
    std::lock_guard lock(mutex_);
    closeReason_ = reason;
    events_.push_back("close");
    changed_.notify_all();
  }

  // Waits (bounded) until `event` has arrived; true when it did.
  bool WaitFor(const std::string& event, std::chrono::milliseconds limit = kWait) {
    std::unique_lock lock(mutex_);
    // The whole history is searched, and before sleeping too, so an event that came earlier
    // counts. For the same reason a second wait for the same event returns immediately.
    return changed_.wait_for(lock, limit, [&] {
      return std::find(events_.begin(), events_.end(), event) != events_.end();
    });
  }

  std::vector<std::string> Events() {
    // Returns a copy made under the lock, since the network thread may still be adding events
    // while the test compares.
    std::lock_guard lock(mutex_);
    return events_;
  }

  std::string CloseReason() {
    std::lock_guard lock(mutex_);
    return closeReason_;
  }

 private:
  void Add(std::string event) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
    changed_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> events_;
  std::string closeReason_;
};

// A server that sends every text back, prefixed.
LoopbackWsServer::Handlers EchoHandlers(LoopbackWsServer*& server) {
  LoopbackWsServer::Handlers handlers;
  // Holds the caller's pointer by reference, because the handlers must exist before the server
  // they send through. The caller sets the pointer once the server is built and before a client
  // connects, and the pointer variable must outlive the server.
  handlers.onMessage = [&server](LoopbackWsServer::ConnectionId id, std::string text) {
    server->Send(id, "echo " + text);
  };
  return handlers;
}

TEST(BeastWebSocket, PlainSocketCarriesTextBothWaysAndReportsTheServerDrop) {
  LoopbackWsServer* self = nullptr;
  LoopbackWsServer server(EchoHandlers(self), {});
  self = &server;
  BeastWebSocketFactory factory;
  auto listener = std::make_shared<RecordingListener>();
  auto socket =
      factory.Open("ws://127.0.0.1:" + std::to_string(server.port()) + "/game?x=1", listener);

  ASSERT_TRUE(listener->WaitFor("open"));
  // The key is a non-ASCII character, so this also shows that multi-byte UTF-8 text survives both
  // directions.
  socket->Send("{\"中\":1}");
  ASSERT_TRUE(listener->WaitFor("message:echo {\"中\":1}"));
  server.DropAll();
  ASSERT_TRUE(listener->WaitFor("close"));
  EXPECT_EQ(listener->Events(),
            (std::vector<std::string>{"open", "message:echo {\"中\":1}", "close"}));
}

TEST(BeastWebSocket, CloseDetachesTheListenerAndTheServerSeesTheClose) {
  // Declared before the server, so these outlive it and the references in its close handler stay
  // valid while it shuts down.
  std::mutex mutex;
  std::condition_variable changed;
  bool serverSawClose = false;
  LoopbackWsServer::Handlers handlers;
  handlers.onClose = [&](LoopbackWsServer::ConnectionId) {
    std::lock_guard lock(mutex);
    serverSawClose = true;
    changed.notify_all();
  };
  LoopbackWsServer server(handlers, {});
  BeastWebSocketFactory factory;
  auto listener = std::make_shared<RecordingListener>();
  auto socket = factory.Open("ws://127.0.0.1:" + std::to_string(server.port()), listener);
  ASSERT_TRUE(listener->WaitFor("open"));

  socket->Close();
  std::unique_lock lock(mutex);
  EXPECT_TRUE(changed.wait_for(lock, kWait, [&] { return serverSawClose; }));
  // The client's own close is not reported to its listener: the server has seen the connection
  // end, yet the list still holds "open" alone.
  EXPECT_EQ(listener->Events(), std::vector<std::string>{"open"});
}

TEST(BeastWebSocket, ACloseWhileOpeningLeavesNoConnectionBehind) {
  std::mutex mutex;
  std::condition_variable changed;
  int opened = 0;
  int closed = 0;
  LoopbackWsServer::Handlers handlers;
  // An open puts the opened count ahead of the closed one and so cannot complete the wait below;
  // only onClose needs to notify.
  handlers.onOpen = [&](LoopbackWsServer::ConnectionId) {
    std::lock_guard lock(mutex);
    ++opened;
  };
  handlers.onClose = [&](LoopbackWsServer::ConnectionId) {
    std::lock_guard lock(mutex);
    ++closed;
    changed.notify_all();
  };
  LoopbackWsServer server(handlers, {});
  BeastWebSocketFactory factory;
  // Closes at a spread of moments, so that some land while the host name is being looked up.
  for (int attempt = 0; attempt < 40; ++attempt) {
    auto listener = std::make_shared<RecordingListener>();
    auto socket = factory.Open("ws://localhost:" + std::to_string(server.port()), listener);
    // The delay grows by 25 microseconds per round: attempt 0 closes at once, attempt 39 after at
    // least 975 microseconds.
    std::this_thread::sleep_for(std::chrono::microseconds(25 * attempt));
    socket->Close();
  }
  // Every connection the server saw open must be closed again by the client.
  std::unique_lock lock(mutex);
  // How many attempts get as far as a connection depends on timing, so the two counts are compared
  // with each other and not with a fixed number.
  changed.wait_for(lock, kWait, [&] { return opened > 0 && closed == opened; });
  EXPECT_EQ(closed, opened) << opened << " opened";
}

TEST(BeastWebSocket, FailedOpensAreReportedAsClose) {
  // A port that was just free: nothing listens there.
  boost::asio::io_context io;
  // Port 0 asks the system for a free port. The number is read before the close, because a closed
  // acceptor has no endpoint to ask.
  boost::asio::ip::tcp::acceptor probe(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
  const auto closedPort = probe.local_endpoint().port();
  probe.close();
  // A listener that never answers the upgrade: the kernel accepts the TCP connection.
  boost::asio::ip::tcp::acceptor silent(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
  const auto silentPort = silent.local_endpoint().port();

  WebSocketOptions options;
  // Short enough for the silent case to end well within the 3 s checked in the loop.
  options.handshakeTimeout = 300ms;
  BeastWebSocketFactory factory(options);
  struct Case {
    std::string url;
    std::string reasonPart;
  };
  const std::vector<Case> cases = {
      {"ws://127.0.0.1:" + std::to_string(closedPort), "connect"},
      {"ws://127.0.0.1:" + std::to_string(silentPort), "handshake timed out"},
      {"http://127.0.0.1:1", "not a WebSocket address"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto listener = std::make_shared<RecordingListener>();
    const auto started = std::chrono::steady_clock::now();
    auto socket = factory.Open(c.url, listener);
    ASSERT_TRUE(listener->WaitFor("close"));
    // Tighter than the 5 s that WaitFor allows, so a close that does arrive but takes too long
    // also fails the test.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
    EXPECT_EQ(listener->Events(), std::vector<std::string>{"close"});
    // The reason tells the stages apart: no connection, no answer to the upgrade, or an address
    // that is refused for its scheme.
    EXPECT_NE(listener->CloseReason().find(c.reasonPart), std::string::npos)
        << listener->CloseReason();
  }
}

TEST(BeastWebSocket, SecureSocketOpensOnlyForATrustedCertificateNamingTheHost) {
  const test::TestCertificate ca = test::MakeTestCa("test CA");
  const test::TestCertificate otherCa = test::MakeTestCa("other CA");
  const test::TempTextFile caFile(ca.certPem);
  struct Case {
    const char* name;
    test::TestCertificate serverCert;
    std::string host;
    bool opens;
  };
  const std::vector<Case> cases = {
      {"trusted, IP entry", test::MakeServerCertificate(ca, {}, {"127.0.0.1"}), "127.0.0.1", true},
      {"trusted, DNS entry", test::MakeServerCertificate(ca, {"localhost"}, {}), "localhost", true},
      {"untrusted authority", test::MakeServerCertificate(otherCa, {"localhost"}, {"127.0.0.1"}),
       "127.0.0.1", false},
      {"other host name", test::MakeServerCertificate(ca, {"game.example"}, {}), "localhost",
       false},
      {"other IP", test::MakeServerCertificate(ca, {"localhost"}, {"127.0.0.2"}), "127.0.0.1",
       false},
  };
  WebSocketOptions options;
  options.caFile = caFile.path();
  BeastWebSocketFactory factory(options);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackWsServer* self = nullptr;
    LoopbackWsServer::Options serverOptions;
    // The certificate is part of the server's options, so each case gets a server of its own.
    serverOptions.tls = LoopbackWsServer::Tls{c.serverCert.certPem, c.serverCert.keyPem};
    LoopbackWsServer server(EchoHandlers(self), serverOptions);
    self = &server;
    auto listener = std::make_shared<RecordingListener>();
    auto socket =
        factory.Open("wss://" + c.host + ":" + std::to_string(server.port()) + "/", listener);
    if (c.opens) {
      ASSERT_TRUE(listener->WaitFor("open"));
      socket->Send("hi");
      EXPECT_TRUE(listener->WaitFor("message:echo hi"));
    } else {
      ASSERT_TRUE(listener->WaitFor("close"));
      EXPECT_EQ(listener->Events(), std::vector<std::string>{"close"});
      // Shows that the open failed in the TLS step and not, for example, because nothing was
      // listening.
      EXPECT_NE(listener->CloseReason().find("TLS"), std::string::npos) << listener->CloseReason();
    }
  }
}

TEST(BeastWebSocket, HostNameGoesOutAsServerNameButAnAddressDoesNot) {
  const test::TestCertificate ca = test::MakeTestCa("test CA");
  // Carries both a DNS and an IP entry, so that both opens succeed and the only difference left is
  // the name sent.
  const test::TestCertificate cert = test::MakeServerCertificate(ca, {"localhost"}, {"127.0.0.1"});
  const test::TempTextFile caFile(ca.certPem);
  LoopbackWsServer::Options serverOptions;
  serverOptions.tls = LoopbackWsServer::Tls{cert.certPem, cert.keyPem};
  LoopbackWsServer server({}, serverOptions);
  WebSocketOptions options;
  options.caFile = caFile.path();
  BeastWebSocketFactory factory(options);
  for (const std::string host : {"localhost", "127.0.0.1"}) {
    auto listener = std::make_shared<RecordingListener>();
    auto socket = factory.Open("wss://" + host + ":" + std::to_string(server.port()), listener);
    // Waiting here means the TLS handshake is over before the server's recorded names are read.
    ASSERT_TRUE(listener->WaitFor("open")) << host;
  }
  // Two connections but one name: the TLS server name extension carries DNS host names and does
  // not permit literal IP addresses.
  EXPECT_EQ(server.ServerNames(), std::vector<std::string>{"localhost"});
}

TEST(BeastWebSocket, UnreadableTrustFileIsRefused) {
  WebSocketOptions options;
  options.caFile = "/nonexistent/ca.pem";
  // The constructor itself throws, so a bad path shows up at set-up, before any socket is opened.
  EXPECT_THROW(BeastWebSocketFactory factory(options), std::runtime_error);
}

}  // namespace
}  // namespace xq
