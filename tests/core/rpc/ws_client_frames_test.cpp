// Frames from the server: pings, requests and pushes for the router, malformed frames, and
// events of a socket that is no longer the current one.
#include "tests/core/rpc/ws_client_fixture.h"

namespace xq {
namespace {

using WsClientFrames = WsClientTest;

TEST_F(WsClientFrames, APingIsAnsweredAtOnceWithItsOwnValue) {
  test::FakeWebSocket& socket = OpenLink();
  Deliver(R"({"T":"Ping","P":123456})");
  // The count of one also depends on the link's own first ping not being due yet: it waits until
  // 2000 ms on the link's clock, and OpenLink leaves the clock at 500 ms.
  ASSERT_EQ(socket.sent().size(), 1u);
  EXPECT_EQ(socket.sent()[0], R"({"T":"Pong","P":123456})");
}

TEST_F(WsClientFrames, ServerRequestsAreDispatchedAndAnswered) {
  test::FakeWebSocket& socket = OpenLink();
  std::vector<std::string> handled;
  RPCReqPtr held;
  link.Router.Register("Game.RequestAIMove", [&](const RPCReqPtr& req) {
    handled.push_back(req->Param["fen"]->OptString());
    req->RetSuccess(JToken::Create(4660));
  });
  link.Router.Register("Game.OnAddMove", [&](const RPCReqPtr& req) {
    handled.push_back("push " + std::to_string(req->Param["mv"]->OptInt(0)));
    req->RetSuccess(JToken::Create(1));  // a push is never answered
  });
  link.Router.Register("Desk.Later", [&](const RPCReqPtr& req) { held = req; });

  Deliver(R"({"T":"Req","ID":70,"A":"Game.RequestAIMove","P":{"fen":"9/9 w"}})");
  Deliver(R"({"T":"Push","ID":71,"A":"Game.OnAddMove","P":{"mv":13090}})");
  // An action without a handler is treated by kind: request 72 gets an error reply, while push 73
  // gets nothing.
  Deliver(R"({"T":"Req","ID":72,"A":"Game.Unknown"})");
  Deliver(R"({"T":"Push","ID":73,"A":"Game.Unknown"})");
  Deliver(R"({"T":"Req","ID":74,"A":"Desk.Later"})");
  ASSERT_TRUE(held);
  held->RetError("later");

  EXPECT_EQ(handled, (std::vector<std::string>{"9/9 w", "push 13090"}));
  // Five frames came in and three replies go out. The raw strings keep the backslashes, so this
  // compares the escaped ASCII text on the wire; parsing it below gives back the readable message.
  EXPECT_EQ(socket.sent(), (std::vector<std::string>{
                               R"({"T":"Resp","ID":70,"P":4660})",
                               R"({"T":"Resp","ID":72,"E":"RPC\u8BF7\u6C42\u4E0D\u652F\u6301"})",
                               R"({"T":"Resp","ID":74,"E":"later"})"}));
  EXPECT_EQ(JObject::Parse(socket.sent()[1])["E"]->AsString(), "RPC请求不支持");
}

TEST_F(WsClientFrames, AnAnswerAfterTheConnectionChangedIsNotSentOnTheNewOne) {
  OpenLink();
  RPCReqPtr held;
  link.Router.Register("Desk.Later", [&](const RPCReqPtr& req) { held = req; });
  Deliver(R"({"T":"Req","ID":5,"A":"Desk.Later"})");
  factory.last().Drop();
  link.Update();
  RunFor(1000);
  test::FakeWebSocket& second = factory.last();
  second.Open();
  link.Update();
  // Request 5 belongs to the first socket. Its late answer must be discarded, since the new
  // connection never carried that request.
  held->RetSuccess(JObject::New());
  EXPECT_TRUE(second.sent().empty());
}

TEST_F(WsClientFrames, AHandlerThatThrowsIsLoggedUnansweredAndTheNextFrameStillRuns) {
  test::FakeWebSocket& socket = OpenLink();
  int after = 0;
  link.Router.Register("Desk.Bad", [](const RPCReqPtr&) { throw std::runtime_error("bad desk"); });
  link.Router.Register("Desk.Good", [&](const RPCReqPtr&) { ++after; });
  // Both frames are queued before the single Update, so the good push has to survive a throw
  // within the same pass.
  socket.Receive(R"({"T":"Req","ID":1,"A":"Desk.Bad"})");
  socket.Receive(R"({"T":"Push","ID":2,"A":"Desk.Good"})");
  link.Update();
  EXPECT_TRUE(Logged("RPC处理发生异常 bad desk", rt::LogLevel::Error));
  EXPECT_TRUE(socket.sent().empty());
  EXPECT_EQ(after, 1);
}

TEST_F(WsClientFrames, MalformedFramesAreLoggedWithoutTheirContentAndTheNextOneRuns) {
  // The cases are no JSON, an array instead of an object, a Resp with a missing or string ID, a
  // Pong with a missing or string P, a Req without an action and a Push without an ID. Each
  // carries s3cret to expose a leak.
  const char* malformed[] = {
      "not json s3cret",
      R"([{"T":"Resp","ID":1,"P":"s3cret"}])",
      R"({"T":"Resp","P":"s3cret"})",
      R"({"T":"Resp","ID":"1","P":"s3cret"})",
      R"({"T":"Pong","s3cret":1})",
      R"({"T":"Pong","P":"s3cret"})",
      R"({"T":"Req","ID":1,"P":"s3cret"})",
      R"({"T":"Push","A":"Desk.s3cret"})",
  };
  test::FakeWebSocket& socket = OpenLink();
  int answered = 0;
  int id = 0;
  for (const char* text : malformed) {
    SCOPED_TRACE(text);
    log->Clear();
    link.ReqNow("Desk.Info", nullptr, [&](const RPCResp& resp) {
      EXPECT_TRUE(resp.Success());
      ++answered;
    });
    // Follows the link's own numbering, which starts at 1 and advances by one per request here, so
    // the valid answer can name the request just sent.
    ++id;
    socket.Receive(text);
    socket.Receive(R"({"T":"Resp","ID":)" + std::to_string(id) + "}");
    link.Update();
    EXPECT_EQ(answered, id);
    EXPECT_TRUE(Logged("[WS] 收到数据格式异常：", rt::LogLevel::Error));
    EXPECT_FALSE(Logged("s3cret"));
  }
}

TEST_F(WsClientFrames, FramesOfOtherKindsAreIgnored) {
  test::FakeWebSocket& socket = OpenLink();
  Deliver(R"({"T":"Hello","ID":1})");
  Deliver(R"({"ID":1})");
  EXPECT_TRUE(socket.sent().empty());
  EXPECT_TRUE(log->Lines().empty());
}

TEST_F(WsClientFrames, EventsOfAReplacedSocketAreDropped) {
  test::FakeWebSocket& old = OpenLink();
  old.Receive(R"({"T":"Push","ID":1,"A":"Desk.OnStart"})");
  old.Drop();  // queued, not yet run
  int pushes = 0;
  // Registered before the next Update, so a count of zero means the queued push was dropped and
  // not merely without a handler.
  link.Router.Register("Desk.OnStart", [&](const RPCReqPtr&) { ++pushes; });

  link.Close();
  link.Connect();
  factory.last().Open();
  link.Update();
  EXPECT_EQ(pushes, 0);
  EXPECT_TRUE(link.IsConnected());
  // The single "closed" comes from Close itself; the old socket's queued drop would have added a
  // second one.
  EXPECT_EQ(events, (std::vector<std::string>{"connected", "closed", "connected"}));
  std::vector<RPCResp> answers;
  link.Req("Desk.Info", nullptr, Into(answers));
  EXPECT_EQ(SentActions(), std::vector<std::string>{"Desk.Info"});
  // Longer than the 1000 ms reconnect delay but below the 15 s heartbeat limit, which would open a
  // socket for another reason.
  RunFor(5000);
  EXPECT_EQ(factory.count(), 2);  // and no reconnect was scheduled by the stale close
}

TEST_F(WsClientFrames, ABadAddressSwitchesTheLinkOff) {
  link.URL = "http://127.0.0.1:9000/";
  link.Connect();
  EXPECT_TRUE(Logged("[WS] URL错误:http://127.0.0.1:9000/", rt::LogLevel::Error));
  EXPECT_FALSE(link.enabled());
  EXPECT_EQ(factory.count(), 0);
  RunFor(5000);
  EXPECT_EQ(factory.count(), 0);

  link.URL = "ws://127.0.0.1:9000/";
  // Connect enables the link again by itself once the address is valid, with no SetEnabled call.
  link.Connect();
  EXPECT_TRUE(link.enabled());
  EXPECT_EQ(factory.count(), 1);
  EXPECT_EQ(factory.last().url(), "ws://127.0.0.1:9000/");
}

}  // namespace
}  // namespace xq
