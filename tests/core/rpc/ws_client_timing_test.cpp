// The link's clocks: pings, the heartbeat, request time-outs and the reconnect schedule.
#include "tests/core/rpc/ws_client_fixture.h"

namespace xq {
namespace {

class WsClientTiming : public WsClientTest {
 protected:
  // Creation times of the link's sockets while every attempt fails at once.
  std::vector<int64_t> FailEveryAttempt(int64_t duration) {
    std::vector<int64_t> created;
    const int64_t end = clock.now() + duration;
    int seen = factory.count();
    while (clock.now() < end) {
      Frame();
      while (seen < factory.count()) {
        created.push_back(clock.now());
        factory.at(seen++).Drop("connection refused");
        link.Update();  // the failed open is reported within the same instant
      }
    }
    return created;
  }
};

std::vector<int64_t> PingTimes(test::FakeWebSocket& socket) {
  std::vector<int64_t> times;
  for (const JObjectPtr& frame : socket.SentFrames())
    if (frame && frame["T"]->OptString() == "Ping") times.push_back(frame["P"]->AsLong());
  return times;
}

TEST_F(WsClientTiming, PingsEveryTwoSecondsWhileAnsweredAndMeasuresTheRoundTrip) {
  test::FakeWebSocket& socket = OpenLink();
  EXPECT_EQ(link.Ping(), 0);
  RunFor(1400);  // to 1900 ms since start: the first ping waits for 2 s since start
  EXPECT_TRUE(PingTimes(socket).empty());
  Frame();
  ASSERT_EQ(PingTimes(socket), std::vector<int64_t>{2000});
  Frame();
  EXPECT_EQ(link.Ping(), 100);  // unanswered so far: the time since it was sent
  socket.Receive(R"({"T":"Pong","P":2000})");
  Frame();
  EXPECT_EQ(link.Ping(), 200);
  answerPings = true;
  RunFor(4000);
  EXPECT_EQ(PingTimes(socket), (std::vector<int64_t>{2000, 4000, 6000}));
}

TEST_F(WsClientTiming, ClocksPastTheThirtyTwoBitRangeKeepPingsAndTimeOutsRight) {
  const int64_t start = (int64_t{1} << 32) + 500;  // about 50 days after the application start
  clock.Set(start);
  test::FakeWebSocket& socket = OpenLink();  // the first ping goes out with the open
  std::vector<RPCResp> answers;
  link.Req("Desk.Join", nullptr, Into(answers));
  ASSERT_EQ(PingTimes(socket), std::vector<int64_t>{start});
  Frame();
  socket.Receive(R"({"T":"Pong","P":)" + std::to_string(start) + "}");
  Frame();
  EXPECT_EQ(link.Ping(), 2 * kFrameMs);

  answerPings = true;
  RunFor(19700);
  EXPECT_TRUE(answers.empty());
  Frame();  // 20 s after sending
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].Error, WsClient::ERR_TIMEOUT);
}

TEST_F(WsClientTiming, AnUnansweredPingStopsPingsAndTheHeartbeatDropsAtFifteenSeconds) {
  test::FakeWebSocket& first = OpenLink();  // at 500 ms: last receipt
  RunFor(14900);                            // to 15400 ms
  EXPECT_EQ(PingTimes(first), std::vector<int64_t>{2000});
  EXPECT_EQ(link.Ping(), 13400);
  EXPECT_EQ(factory.count(), 1);
  EXPECT_FALSE(Logged("心跳超时"));

  Frame();  // 15500 ms: 15 s without receiving anything
  EXPECT_TRUE(Logged("[WS] 心跳超时，连接断开", rt::LogLevel::Error));
  EXPECT_TRUE(first.closedByClient());
  EXPECT_EQ(factory.count(), 2);  // connecting again at once
  EXPECT_EQ(events, (std::vector<std::string>{"connected", "closed"}));
  EXPECT_EQ(link.Ping(), -1);
}

// A frame that holds the main thread (a big screen loading) is the client's silence, not the
// server's: after it the link still counts 15 s of listening before it drops, and a request's
// 20 s run only over frames it could have been answered in.
TEST_F(WsClientTiming, ALongFrameOfTheClientsOwnIsNotCountedAsTheServersSilence) {
  test::FakeWebSocket& first = OpenLink();  // at 500 ms: last receipt
  std::vector<RPCResp> answers;
  link.Req("Desk.Join", nullptr, Into(answers));
  answerPings = true;
  RunFor(1500);  // the ping of 2000 ms answered
  Frame(30000);  // one frame of 30 s
  EXPECT_EQ(factory.count(), 1);
  EXPECT_FALSE(Logged("心跳超时"));
  EXPECT_TRUE(answers.empty());

  answerPings = false;
  RunFor(12900);  // the pong to the ping sent after the long frame came at 32100 ms
  EXPECT_EQ(factory.count(), 1);
  RunFor(2300);  // 47100 ms: 15 s after it
  EXPECT_TRUE(Logged("[WS] 心跳超时，连接断开", rt::LogLevel::Error));
  EXPECT_TRUE(first.closedByClient());
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].Error, WsClient::ERR_OFFLINE) << "dropped with the link, not timed out";
}

// Frames keep arriving, so the heartbeat never fires: only the send bound ends such a link.
TEST_F(WsClientTiming, APeerThatReadsNothingIsDroppedOnceTheUnsentBytesPassTheBound) {
  link.Config.MaxUnsentBytes = 1000;
  test::FakeWebSocket& first = OpenLink();
  std::vector<RPCResp> answers;
  link.Req("Desk.Join", nullptr, Into(answers));
  first.StopReading();
  const std::string ping = R"({"T":"Ping","P":")" + std::string(300, 'x') + R"("})";
  const size_t pong = ping.size();  // {"T":"Pong","P":...} is as long
  for (int i = 0; i < 3; ++i) first.Receive(ping);
  Frame();
  EXPECT_EQ(factory.count(), 1) << "under the bound the link stays";
  EXPECT_FALSE(first.closedByClient());

  for (int i = 0; i < 20; ++i) first.Receive(ping);
  Frame();
  EXPECT_LE(first.unsent(), 1000 + pong) << "frames past the bound are held back";
  EXPECT_TRUE(Logged("[WS] the server reads nothing", rt::LogLevel::Error));
  EXPECT_TRUE(first.closedByClient());
  EXPECT_EQ(factory.count(), 2);  // connecting again at once, as on heartbeat loss
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].Error, WsClient::ERR_OFFLINE);

  factory.last().Open();
  Frame();
  EXPECT_TRUE(link.IsConnected());
  link.Push("Desk.Ready", nullptr);
  EXPECT_EQ(SentActions(), std::vector<std::string>{"Desk.Ready"}) << "the new socket sends";
}

TEST_F(WsClientTiming, AnyFrameKeepsTheHeartbeat) {
  test::FakeWebSocket& socket = OpenLink();
  for (int i = 0; i < 4; ++i) {
    RunFor(10000);
    socket.Receive(R"({"T":"Push","ID":1,"A":"Desk.OnStart"})");
  }
  EXPECT_EQ(factory.count(), 1);
  EXPECT_FALSE(Logged("心跳超时"));
}

TEST_F(WsClientTiming, AnUnansweredRequestFailsAfterTwentySecondsAndItsLateAnswerIsUnknown) {
  answerPings = true;
  OpenLink();
  std::vector<RPCResp> answers;
  Frame();  // 600 ms
  link.Req("Desk.Join", nullptr, Into(answers));
  link.Req("Desk.Info", nullptr, Into(answers));
  RunFor(19900);  // 20500 ms
  EXPECT_TRUE(answers.empty());
  Frame();  // 20600 ms: 20 s after sending
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].Error, "请求超时");
  EXPECT_EQ(std::string(WsClient::ERR_TIMEOUT), "请求超时");
  EXPECT_TRUE(answers[0].IsNetErr);
  EXPECT_TRUE(link.IsConnected());
  EXPECT_EQ(SentActions().back(), "Desk.Info");  // the next request went out

  Answer(1);
  EXPECT_TRUE(Logged("收到未知请求ID 1 的回复", rt::LogLevel::Error));
  EXPECT_EQ(answers.size(), 1u);
  Answer(2);
  EXPECT_EQ(answers.size(), 2u);
}

TEST_F(WsClientTiming, ReconnectsNinetyTimesOneSecondApartThenEveryThirtySeconds) {
  OpenLink();
  factory.last().Drop();
  link.Update();
  const int64_t dropped = clock.now();
  const std::vector<int64_t> created = FailEveryAttempt(150000);
  ASSERT_EQ(created.size(), 92u);
  int64_t previous = dropped;
  for (size_t i = 0; i < created.size(); ++i) {
    EXPECT_EQ(created[i] - previous, i < 90 ? 1000 : 30000) << "attempt " << i + 1;
    previous = created[i];
  }

  // An open resets the count.
  RunFor(30000);
  ASSERT_EQ(factory.count(), 94);
  factory.last().Open();
  link.Update();
  factory.last().Drop();
  link.Update();
  const int64_t droppedAgain = clock.now();
  const std::vector<int64_t> again = FailEveryAttempt(2000);
  ASSERT_FALSE(again.empty());
  EXPECT_EQ(again[0] - droppedAgain, 1000);
}

struct EndCase {
  const char* name;
  void (*end)(WsClientTest& test);
  std::vector<std::string> events;
};

void PrintTo(const EndCase& endCase, std::ostream* out) {
  *out << endCase.name;
}

class WsClientEnd : public WsClientTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(WsClientEnd, DoesNotReconnect) {
  test::FakeWebSocket& socket = OpenLink();
  GetParam().end(*this);
  EXPECT_EQ(events, GetParam().events);
  RunFor(60000);
  EXPECT_EQ(factory.count(), 1);
  EXPECT_FALSE(socket.isOpen());
}

INSTANTIATE_TEST_SUITE_P(
    WsClientTiming, WsClientEnd,
    ::testing::Values(EndCase{"Close",
                              [](WsClientTest& fixture) { fixture.link.Close(); },
                              {"connected", "closed"}},
                      EndCase{"Kill",
                              [](WsClientTest& fixture) {
                                fixture.Deliver(R"({"T":"Kill","R":"账号在别处登录"})");
                              },
                              {"connected", "kill 账号在别处登录", "closed"}},
                      EndCase{"CloseWhileWaitingToReconnect",
                              [](WsClientTest& fixture) {
                                fixture.factory.last().Drop();
                                fixture.link.Update();
                                fixture.link.Close();  // a logout while the link is down
                              },
                              {"connected", "closed"}},
                      EndCase{"SwitchedOffAfterADrop",
                              [](WsClientTest& fixture) {
                                fixture.factory.last().Drop();
                                fixture.link.Update();
                                fixture.link.SetEnabled(false);
                              },
                              {"connected", "closed"}}),
    [](const ::testing::TestParamInfo<EndCase>& endCase) { return endCase.param.name; });

}  // namespace
}  // namespace xq
