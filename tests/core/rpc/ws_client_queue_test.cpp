// Sending discipline of the link: the request queue, requests sent at once, drops.
#include "tests/core/rpc/ws_client_fixture.h"

namespace xq {
namespace {

using WsClientQueue = WsClientTest;

TEST_F(WsClientQueue, RequestsWaitWhileClosedAndAfterOpenUntilASendAttempt) {
  std::vector<RPCResp> answers;
  link.Req("Desk.Join", nullptr, Into(answers));
  link.Req("Desk.Info", nullptr, Into(answers));
  EXPECT_EQ(factory.count(), 0);  // queueing does not connect
  EXPECT_TRUE(answers.empty());

  test::FakeWebSocket& socket = OpenLink();
  RunFor(1000);
  EXPECT_TRUE(SentActions().empty());
  EXPECT_EQ(events, std::vector<std::string>{"connected"});

  // The login's answer is the first send attempt; the queue then goes one request at a time.
  link.ReqNow("User.Online", nullptr, Into(answers));
  EXPECT_EQ(SentActions(), std::vector<std::string>{"User.Online"});
  Answer(3);
  EXPECT_EQ(SentActions(), (std::vector<std::string>{"User.Online", "Desk.Join"}));
  Answer(1);
  EXPECT_EQ(SentActions(), (std::vector<std::string>{"User.Online", "Desk.Join", "Desk.Info"}));
  Answer(2);
  ASSERT_EQ(answers.size(), 3u);
  for (const RPCResp& resp : answers) EXPECT_TRUE(resp.Success());
  EXPECT_EQ(socket.SentRequests()[1]->ToString(), R"({"T":"Req","ID":1,"A":"Desk.Join"})");
}

TEST_F(WsClientQueue, PushesInFrontOfARequestGoWithItAndThoseBehindWait) {
  OpenLink();
  std::vector<RPCResp> answers;
  link.Req("Game.AddMove", nullptr, Into(answers));      // 1, in flight
  link.Push("Desk.Chat", nullptr);                       // 2
  link.Push("Desk.Emote", nullptr);                      // 3
  link.Req("Game.RequestDraw", nullptr, Into(answers));  // 4
  link.Push("Desk.Bye", nullptr);                        // 5
  EXPECT_EQ(SentActions(), std::vector<std::string>{"Game.AddMove"});

  Answer(1);
  EXPECT_EQ(SentActions(), (std::vector<std::string>{"Game.AddMove", "Desk.Chat", "Desk.Emote",
                                                     "Game.RequestDraw"}));
  Answer(4);
  EXPECT_EQ(SentActions().back(), "Desk.Bye");
  const auto frames = factory.last().SentRequests();
  EXPECT_EQ(frames[1]["T"]->OptString(), "Push");
  EXPECT_EQ(frames[1]["ID"]->OptInt(0), 2);
}

TEST_F(WsClientQueue, ARequestSentAtOnceAlsoHoldsTheQueue) {
  OpenLink();
  std::vector<RPCResp> answers;
  link.ReqNow("User.Reconnect", nullptr, Into(answers));
  link.Req("Desk.Join", nullptr, Into(answers));
  link.ReqNow("User.Online", nullptr, Into(answers));  // past the queue and the one in flight
  EXPECT_EQ(SentActions(), (std::vector<std::string>{"User.Reconnect", "User.Online"}));
  Answer(1);
  EXPECT_EQ(SentActions().size(), 2u);  // User.Online is still unanswered
  Answer(3);
  EXPECT_EQ(SentActions().back(), "Desk.Join");
}

TEST_F(WsClientQueue, SendingOnAClosedLinkFailsAtOnceAndConnects) {
  std::vector<RPCResp> answers;
  link.ReqNow("User.Online", nullptr, Into(answers));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].Error, "与服务器的连接已断开");
  EXPECT_TRUE(answers[0].IsNetErr);
  EXPECT_FALSE(answers[0].Success());
  EXPECT_TRUE(answers[0].Ret->IsNone());
  EXPECT_EQ(answers[0].Req->Action, "User.Online");
  EXPECT_EQ(factory.count(), 1);

  link.PushNow("User.Bye", nullptr);  // a second connect is not started while one is opening
  EXPECT_EQ(factory.count(), 1);
}

TEST_F(WsClientQueue, ADropFailsWhatIsInFlightAndKeepsWhatIsQueued) {
  OpenLink();
  std::vector<RPCResp> answers;
  link.Req("Desk.Join", nullptr, Into(answers));  // 1, in flight
  link.Req("Desk.Info", nullptr, Into(answers));  // 2, queued
  factory.last().Drop();
  link.Update();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].Req->ID, 1);
  EXPECT_EQ(answers[0].Error, WsClient::ERR_OFFLINE);
  EXPECT_TRUE(answers[0].IsNetErr);
  EXPECT_EQ(events, (std::vector<std::string>{"connected", "closed"}));
  EXPECT_EQ(link.Ping(), -1);
  EXPECT_FALSE(link.IsConnected());

  RunFor(1000);
  ASSERT_EQ(factory.count(), 2);
  factory.last().Open();
  link.Update();
  // The login's answer comes first; a query made in its receiver waits behind the old request.
  link.ReqNow("User.Reconnect", nullptr, [this, &answers](const RPCResp&) {
    link.Req("Friend.List", nullptr, Into(answers));
  });
  Answer(3);
  EXPECT_EQ(SentActions(), (std::vector<std::string>{"User.Reconnect", "Desk.Info"}));
  Answer(2);
  EXPECT_EQ(SentActions().back(), "Friend.List");
  // Numbers went on counting across the reconnect.
  EXPECT_EQ(factory.last().SentRequests().back()["ID"]->OptInt(0), 4);
}

TEST_F(WsClientQueue, RetryingRequestsGoBackToTheFrontUntilTheirLastTry) {
  OpenLink();
  std::vector<RPCResp> answers;
  link.Req("Shop.Buy", nullptr, Into(answers), /*allowRetry=*/true);
  link.Req("Desk.Info", nullptr, Into(answers));
  for (int attempt = 1; attempt <= 3; ++attempt) {
    EXPECT_EQ(SentActions().back(), "Shop.Buy") << attempt;
    factory.last().Drop();
    link.Update();
    RunFor(1000);
    factory.last().Open();
    link.Update();
    link.ReqNow("User.Reconnect", nullptr, [](const RPCResp&) {});  // its answer sends
    Answer(2 + attempt);
  }
  // The third loss reached the receiver; the request behind it went out.
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].Req->SendTimes, 3);
  EXPECT_EQ(SentActions(), (std::vector<std::string>{"User.Reconnect", "Desk.Info"}));
}

TEST_F(WsClientQueue, AReceiverThatThrowsIsLoggedAndTheQueueGoesOn) {
  OpenLink();
  link.Req("Desk.Join", nullptr, [](const RPCResp&) { throw std::runtime_error("boom"); });
  link.Req("Desk.Info", nullptr, nullptr);
  Answer(1);
  EXPECT_TRUE(Logged("RPC回调发生异常 boom", rt::LogLevel::Error));
  EXPECT_EQ(SentActions().back(), "Desk.Info");
}

}  // namespace
}  // namespace xq
