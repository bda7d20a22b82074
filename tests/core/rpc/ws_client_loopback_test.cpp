// The link over real sockets against the scripted server on 127.0.0.1, updated in real time.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "core/rpc/beast_web_socket.h"
#include "core/rpc/ws_client.h"
#include "runtime/core/log.h"
#include "tests/support/ws/scripted_ws_server.h"
#include "tests/support/ws/test_pki.h"

namespace xq {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::ScriptedWsServer;

// A link on the real socket factory whose frames run every 2 ms until a condition holds.
class LiveLink {
 public:
  explicit LiveLink(const std::string& url, WebSocketOptions options = {})
      : factory_(std::move(options)), link(factory_, [this] { return NowMs(); }) {
    previousSink_ = rt::Log::SetSink(log);
    link.URL = url;
    link.AutoReconnect = true;
    link.AutoPing = true;
    link.OnConnected = [this] { Note("connected"); };
    link.OnClosed = [this] { Note("closed"); };
    link.OnServerKill = [this](const std::string& reason) { Note("kill " + reason); };
  }
  ~LiveLink() { rt::Log::SetSink(previousSink_); }

  // Starts 1 s after "application start", as a real client would be.
  int64_t NowMs() const {
    return 1000 +
           std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count();
  }

  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s) {
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
      link.Update();
      if (done()) return true;
      std::this_thread::sleep_for(2ms);
    }
    return false;
  }

  void RunFor(std::chrono::milliseconds span) {
    RunUntil([] { return false; }, span);
  }

  int Count(const std::string& event) const {
    int n = 0;
    for (const auto& [name, at] : events) n += name == event;
    return n;
  }

  // When the n-th (from 1) such event happened, in link milliseconds.
  int64_t TimeOf(const std::string& event, int n = 1) const {
    for (const auto& [name, at] : events)
      if (name == event && --n == 0) return at;
    return -1;
  }

  std::vector<std::pair<std::string, int64_t>> events;
  std::shared_ptr<rt::CaptureSink> log = std::make_shared<rt::CaptureSink>();

 private:
  void Note(const std::string& event) { events.emplace_back(event, NowMs()); }

  Clock::time_point start_ = Clock::now();
  BeastWebSocketFactory factory_;
  std::shared_ptr<rt::LogSink> previousSink_;

 public:
  WsClient link;  // after the factory it uses
};

std::string Url(const char* scheme, const std::string& host, std::uint16_t port) {
  return std::string(scheme) + "://" + host + ":" + std::to_string(port) + "/game";
}

TEST(WsClientLoopback, RequestsGetTheirAnswersAndPushesReachTheirHandlersOverWsAndWss) {
  const test::TestCertificate ca = test::MakeTestCa("test CA");
  const test::TestCertificate cert = test::MakeServerCertificate(ca, {"localhost"}, {});
  const test::TempTextFile caFile(ca.certPem);
  for (const bool secure : {false, true}) {
    SCOPED_TRACE(secure ? "wss" : "ws");
    ScriptedWsServer::Options options;
    if (secure) options.tls = test::LoopbackWsServer::Tls{cert.certPem, cert.keyPem};
    ScriptedWsServer server(R"({"rules": {
        "Desk.Join": {"result": {"desk": {"id": 3}}, "pushes": [{"A": "Game.OnAddMove", "P": {"mv": 13090}}]},
        "Desk.Full": {"error": "桌子已满"}}})",
                            options);
    WebSocketOptions socketOptions;
    socketOptions.caFile = caFile.path();
    LiveLink live(Url(secure ? "wss" : "ws", "localhost", server.port()), socketOptions);
    int moves = 0;
    live.link.Router.Register("Game.OnAddMove", [&](const RPCReqPtr& req) {
      moves += req->Param["mv"]->OptInt(0) == 13090;
    });
    std::vector<RPCResp> answers;
    live.link.Connect();
    ASSERT_TRUE(live.RunUntil([&] { return live.link.IsConnected(); }));
    live.link.Req("Desk.Join", JObject::Parse(R"({"mode":1,"index":0})"),
                  [&](const RPCResp& resp) { answers.push_back(resp); });
    live.link.Req("Desk.Full", nullptr, [&](const RPCResp& resp) { answers.push_back(resp); });
    live.link.Req("Desk.Unscripted", nullptr,
                  [&](const RPCResp& resp) { answers.push_back(resp); });
    ASSERT_TRUE(live.RunUntil([&] { return answers.size() == 3 && moves == 1; }));

    EXPECT_EQ(answers[0].Ret["desk"]["id"]->OptInt(0), 3);
    EXPECT_EQ(answers[1].Error, "桌子已满");
    EXPECT_FALSE(answers[1].IsNetErr);
    EXPECT_TRUE(answers[2].Success());
    EXPECT_EQ(answers[2].Ret->ToString(), "{}");
    const auto joins = server.Requests("Desk.Join");
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_EQ(joins[0].text, R"({"T":"Req","ID":1,"A":"Desk.Join","P":{"mode":1,"index":0}})");

    // A server request for an action nobody handles is refused.
    server.SendToAll(R"({"T":"Req","ID":500,"A":"Game.Nobody"})");
    ASSERT_TRUE(live.RunUntil([&] {
      for (const auto& record : server.Received())
        if (record.frame && record.frame["ID"]->OptInt(0) == 500) return true;
      return false;
    }));
    const auto received = server.Received();
    const auto refusal = std::find_if(received.begin(), received.end(), [](const auto& record) {
      return record.frame && record.frame["ID"]->OptInt(0) == 500;
    });
    EXPECT_EQ(refusal->frame->ToString(),
              R"({"T":"Resp","ID":500,"E":"RPC\u8BF7\u6C42\u4E0D\u652F\u6301"})");
  }
}

TEST(WsClientLoopback, ADroppedConnectionIsReportedAndReconnectsOnScheduleAfterARestart) {
  auto server = std::make_unique<ScriptedWsServer>(ScriptedWsServer::Options{});
  const std::uint16_t port = server->port();
  LiveLink live(Url("ws", "127.0.0.1", port));
  std::vector<RPCResp> answers;
  live.link.Connect();
  ASSERT_TRUE(live.RunUntil([&] { return live.link.IsConnected(); }));
  test::ScriptRule silent;
  silent.noAnswer = true;
  server->SetRule("Game.Slow", silent);
  live.link.Req("Game.Slow", nullptr, [&](const RPCResp& resp) { answers.push_back(resp); });
  ASSERT_TRUE(server->WaitUntil([&] { return !server->Requests("Game.Slow").empty(); }));

  server->DropAll();
  server.reset();  // the port is closed until the restart
  ASSERT_TRUE(live.RunUntil([&] { return live.Count("closed") == 1; }));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].Error, WsClient::ERR_OFFLINE);

  // The attempt a second later finds the port closed; the next, a second after that, opens.
  ASSERT_TRUE(live.RunUntil([&] { return live.Count("closed") == 2; }));
  EXPECT_EQ(live.Count("connected"), 1);
  ScriptedWsServer::Options again;
  again.port = port;
  ScriptedWsServer restarted(again);
  ASSERT_TRUE(live.RunUntil([&] { return live.Count("connected") == 2; }));
  // Each step is timed from the one before, so a stall of a busy machine does not add up;
  // the upper bound still tells the one-second schedule from the 30-second one.
  const int64_t retried = live.TimeOf("closed", 2) - live.TimeOf("closed");
  const int64_t reopened = live.TimeOf("connected", 2) - live.TimeOf("closed", 2);
  for (const int64_t gap : {retried, reopened}) {
    EXPECT_GE(gap, 1000);
    EXPECT_LT(gap, 3000);
  }
  // The client can see the open before the server's thread has recorded the connection.
  ASSERT_TRUE(restarted.WaitUntil([&] { return !restarted.Connections().empty(); }));
  EXPECT_EQ(restarted.Connections().size(), 1u);
}

TEST(WsClientLoopback, AKillClosesForGood) {
  ScriptedWsServer server(R"({"rules": {"User.Bye": {"kill": "账号在别处登录"}}})", {});
  LiveLink live(Url("ws", "127.0.0.1", server.port()));
  live.link.Connect();
  ASSERT_TRUE(live.RunUntil([&] { return live.link.IsConnected(); }));
  live.link.Req("User.Bye", nullptr, [](const RPCResp&) {});
  ASSERT_TRUE(live.RunUntil([&] { return live.Count("closed") == 1; }));
  EXPECT_EQ(live.Count("kill 账号在别处登录"), 1);

  live.RunFor(5s);
  EXPECT_EQ(server.Connections().size(), 1u);
  EXPECT_EQ(live.Count("connected"), 1);
  EXPECT_EQ(server.OpenConnections(), 0);
}

// A server that floods the link with large pings and reads nothing: every pong piles up in
// the client until the send bound drops the link, which then connects again.
TEST(WsClientLoopback, AServerThatReadsNothingIsDroppedAtTheSendBound) {
  std::atomic<int> opened = 0;
  test::LoopbackWsServer* floodFrom = nullptr;
  const std::string ping = R"({"T":"Ping","P":")" + std::string(256 << 10, 'x') + R"("})";
  std::function<void(int, int)> flood = [&](int id, int left) {
    if (left == 0 || opened > 1) return;
    floodFrom->Send(id, ping);
    floodFrom->After(1ms, [&flood, id, left] { flood(id, left - 1); });
  };
  test::LoopbackWsServer::Options options;
  options.reads = false;
  test::LoopbackWsServer::Handlers handlers;
  handlers.onOpen = [&](int id) {
    if (++opened == 1) flood(id, 400);
  };
  test::LoopbackWsServer server(handlers, options);
  floodFrom = &server;
  LiveLink live(Url("ws", "127.0.0.1", server.port()));
  live.link.Config.MaxUnsentBytes = 1 << 20;
  live.link.Connect();
  ASSERT_TRUE(live.RunUntil([&] { return live.Count("connected") == 2; }, 20s));
  EXPECT_TRUE(live.log->Has("[WS] the server reads nothing", rt::LogLevel::Error));
  EXPECT_FALSE(live.log->Has("心跳超时"));
  server.Stop();
}

TEST(WsClientLoopback, AClosedPortFailsTheOpenQuicklyAndIsTriedAgainASecondLater) {
  std::uint16_t port = 0;
  {
    ScriptedWsServer probe(ScriptedWsServer::Options{});
    port = probe.port();
  }
  // The refusal must come well before either time-out could end the open.
  WebSocketOptions options;
  options.connectTimeout = 5s;
  options.handshakeTimeout = 5s;
  LiveLink live(Url("ws", "127.0.0.1", port), options);
  const int64_t started = live.NowMs();
  live.link.Connect();
  ASSERT_TRUE(live.RunUntil([&] { return live.Count("closed") == 2; }, 10s));
  EXPECT_EQ(live.Count("connected"), 0);
  EXPECT_LT(live.TimeOf("closed") - started, 5000);
  const int64_t gap = live.TimeOf("closed", 2) - live.TimeOf("closed");
  EXPECT_GE(gap, 1000);
  EXPECT_LT(gap, 3000);
}

}  // namespace
}  // namespace xq
