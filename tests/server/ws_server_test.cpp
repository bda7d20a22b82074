// The server over its WebSocket port: frames, errors, limits and the login actions.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <thread>

#include "tests/server/server_fixture.h"

namespace xq::test {
namespace {

using namespace std::chrono_literals;

// Drives a server over real client connections and checks the exact frame, error text or close
// code that comes back. StartServer has to run before Connect, and changed limits or extra
// handlers are passed to it at that point. Tests send raw text where the frame itself is in
// question, and go through Call, Online and Reconnect where only the reply matters. Error takes
// the text under E and returns a marker for a null reply, so a lost answer shows up as a failed
// comparison and not as a null access.
std::string Error(const JObjectPtr& answer) {
  return answer ? answer["E"]->OptString() : "<no answer>";
}

class WsServerTest : public ServerFixture {};

TEST_F(WsServerTest, BadInputIsAnsweredWithItsFaultAndTheConnectionGoesOn) {
  StartServer();
  const auto client = Connect();
  struct Case {
    std::string text;
    int id;
    std::string error;
  };
  // The expected id is 0 while the frame gives no usable ID, and the sent one as soon as it can be
  // read, even if another field is at fault: the row without T still expects 5. The TimeBox.Query
  // row depends on this client not being logged in, so no row before it may log in successfully.
  const Case cases[] = {
      {"this is not JSON", 0, "帧格式错误: 不是JSON对象"},
      {"[1,2,3]", 0, "帧格式错误: 不是JSON对象"},
      {R"({"T":"Req","A":"User.Online","P":{"udid":"d"}})", 0, "帧格式错误: ID"},
      {R"({"T":"Req","ID":4,"A":["User.Online"]})", 4, "帧格式错误: A"},
      {R"({"ID":5,"A":"User.Online"})", 5, "帧格式错误: T"},
      {R"({"T":"Req","ID":6,"A":"User.Online","P":{"udid":5}})", 6, "参数错误: udid"},
      {R"({"T":"Req","ID":7,"A":"User.Online","P":{"udid":""}})", 7, "参数错误: udid"},
      {R"({"T":"Req","ID":8,"A":"User.Online","P":{"udid":"d","tv":"yes"}})", 8, "参数错误: tv"},
      {R"({"T":"Req","ID":9,"A":"User.Login","P":{"data":"visitor"}})", 9, "参数错误: data"},
      {R"({"T":"Req","ID":10,"A":"User.Login","P":{"data":{"type":"visitor"}}})", 10,
       "参数错误: data.deviceid"},
      {R"({"T":"Req","ID":11,"A":"User.Login","P":{"data":{"type":"other"}}})", 11,
       "不支持的登录方式: other"},
      {R"({"T":"Req","ID":12,"A":"User.Reconnect","P":{"id":"1","token":"t"}})", 12,
       "参数错误: id"},
      {R"({"T":"Req","ID":13,"A":"TimeBox.Query"})", 13, "请先登录"},
      {R"({"T":"Req","ID":14,"A":"No.Such"})", 14, "RPC请求不支持"},
      {R"({"T":"Req","ID":15,"A":"NoDot"})", 15, "RPC请求不支持"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(client->Send(c.text));
    const JObjectPtr answer = client->ReceiveFrame();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer["T"]->OptString(), "Resp");
    // The fallback of -1 keeps a missing ID apart from an ID of 0, which three rows expect.
    EXPECT_EQ(answer["ID"]->OptInt(-1), c.id);
    EXPECT_EQ(Error(answer), c.error);
    EXPECT_TRUE(answer["P"]->IsNone());
  }
  // This login runs on the connection that sent all the faulty frames, which shows that none of
  // them closed it.
  const JObjectPtr login = Online(*client, "device-after-bad-input");
  ASSERT_TRUE(login);
  EXPECT_TRUE(login["E"]->IsNone());
}

TEST_F(WsServerTest, APingGetsAPongWithTheSameValueAndPushesGetNoAnswer) {
  StartServer();
  const auto client = Connect();
  // The push names an unknown action, which as a request would be answered with an error. The ping
  // behind it works as a marker: if the push had an answer, Receive would return that first and
  // the comparison with the pong would fail.
  ASSERT_TRUE(client->Send(R"({"T":"Push","ID":1,"A":"No.Such"})"));
  ASSERT_TRUE(client->Send(R"({"T":"Ping","P":1234567})"));
  EXPECT_EQ(client->Receive(), R"({"T":"Pong","P":1234567})");
}

TEST_F(WsServerTest, ANewDeviceGetsANewPlayerAndTheSameDeviceTheSamePlayer) {
  StartServer();
  const auto client = Connect();
  const JObjectPtr first = Online(*client, "device-a");
  ASSERT_TRUE(first);
  ASSERT_TRUE(first["E"]->IsNone()) << Error(first);
  const JTokenPtr p = first["P"];
  EXPECT_TRUE(p["newAccount"]->AsBool());
  EXPECT_EQ(p["nScore"]->AsInt(), 0);
  EXPECT_EQ(p["rScore"]->AsInt(), 0);
  EXPECT_GE(p["avatar"]->AsInt(), 1);
  EXPECT_LE(p["avatar"]->AsInt(), 15);
  EXPECT_FALSE(p["name"]->AsString().empty());
  // The comparison is on serialized text, so the order of the keys counts as well as their values.
  EXPECT_EQ(p["today"]->ToString(), R"({"TimeZone":8,"Friend":{},"OnlineGameOver":{"adTimes":0}})");
  // The starting coins and the default skins everyone owns.
  EXPECT_EQ(p["bag"]["10"]["amount"]->AsInt(), 10000);
  for (const char* skin : {"101", "201", "301"}) EXPECT_EQ(p["bag"][skin]["amount"]->AsInt(), 1);
  EXPECT_EQ(p["endGame"]->ToString(), "{}");
  EXPECT_EQ(p["removeAdv"]->AsInt(), 0);
  EXPECT_TRUE(p["location"]->IsNone());
  EXPECT_EQ(p["token"]->AsString().size(), 32u);

  // The visitor login data names the same device: the same player, a fresh token.
  const auto again = Connect();
  // This goes through another action than the first login but names the same device, so it must
  // find the stored player: equal id, newAccount false, and a token that differs from the first.
  const JObjectPtr second =
      again->Call("User.Login",
                  Object(R"({"udid":"device-a","data":{"type":"visitor","deviceid":"device-a"}})"));
  ASSERT_TRUE(second);
  ASSERT_TRUE(second["E"]->IsNone()) << Error(second);
  EXPECT_EQ(second["P"]["id"]->AsLong(), p["id"]->AsLong());
  EXPECT_FALSE(second["P"]["newAccount"]->AsBool());
  EXPECT_NE(second["P"]["token"]->AsString(), p["token"]->AsString());

  // The connection from Connect is a temporary that lives until the end of this statement, long
  // enough for the reply, and is gone afterwards.
  const JObjectPtr other = Online(*Connect(), "device-b");
  EXPECT_NE(other["P"]["id"]->AsLong(), p["id"]->AsLong());
}

TEST_F(WsServerTest, ReconnectNeedsTheNewestTokenOfThePlayer) {
  StartServer();
  const JObjectPtr login = Online(*Connect(), "device-r");
  const int64_t id = login["P"]["id"]->AsLong();
  const std::string token = login["P"]["token"]->AsString();

  const auto forged = Connect();
  // The made-up token has the 32 characters of an issued one, so its length cannot be the reason
  // for the refusal. The next line tries a real token under a different id. Both get the same
  // text, which does not tell whether the id or the token was wrong.
  EXPECT_EQ(Error(Reconnect(*forged, id, std::string(32, '0'))), "登录已失效，请重新登录");
  EXPECT_EQ(Error(Reconnect(*forged, id + 1000, token)), "登录已失效，请重新登录");
  // The failed attempts must not leave the connection half logged in, so an action that needs a
  // login is still refused.
  EXPECT_EQ(Error(forged->Call("TimeBox.Query")), "请先登录");

  const auto back = Connect();
  const JObjectPtr again = Reconnect(*back, id, token);
  ASSERT_TRUE(again);
  ASSERT_TRUE(again["E"]->IsNone()) << Error(again);
  EXPECT_EQ(again["P"]["id"]->AsLong(), id);
  // A successful reconnect counts as a login too and issues a token of its own, which is what
  // makes the first one stale for the last check.
  const std::string newer = again["P"]["token"]->AsString();
  EXPECT_NE(newer, token);
  // Each login replaces the token: the older one no longer reconnects.
  EXPECT_EQ(Error(Reconnect(*Connect(), id, token)), "登录已失效，请重新登录");
}

TEST_F(WsServerTest, TheFollowUpQueriesOfALoginGetTheirEmptyShapes) {
  StartServer();
  const auto client = Connect();
  ASSERT_TRUE(Online(*client, "device-q"));
  // The shapes are compared as text, so key order matters. They hold for a player who has done
  // nothing yet, hence the new device above.
  const std::pair<const char*, const char*> shapes[] = {
      {"User.ClearRewardCoin", "{}"},
      {"Activity.Query", "{}"},
      {"TimeBox.Query", R"({"middle":{"state":false},"evening":{"state":false}})"},
      {"OnlineGift.Query", R"({"onlineTime":0,"onlineGift":[]})"},
      {"Turn.Query", R"({"turnTimes":0,"lastTurnTime":0})"},
      {"SignIn.GetState", R"({"today":false,"double":false,"cur":0,"sign":[]})"},
  };
  for (const auto& [action, shape] : shapes) {
    const JObjectPtr answer = client->Call(action);
    ASSERT_TRUE(answer) << action;
    EXPECT_EQ(answer["P"]->ToString(), shape) << action;
  }
  const JObjectPtr endGame = client->Call("EndGame.Query");
  EXPECT_EQ(endGame["P"]["dailyTotal"]->AsInt(), 3);
  // The chessboard field is a string that holds JSON itself, so it is parsed a second time before
  // FEN can be read.
  EXPECT_FALSE(JObject::Parse(endGame["P"]["chessboard"]->AsString())["FEN"]->AsString().empty());
}

TEST_F(WsServerTest, ASecondLoginOfThePlayerKillsTheOlderConnection) {
  StartServer();
  const auto older = Connect();
  ASSERT_TRUE(Online(*older, "device-k"));
  const auto newer = Connect();
  ASSERT_TRUE(Online(*newer, "device-k"));

  const JObjectPtr kill = older->ReceiveFrame();
  ASSERT_TRUE(kill);
  // The expected frame is parsed and written out again so that both sides have the same
  // formatting.
  EXPECT_EQ(kill->ToString(),
            JObject::Parse(R"({"T":"Kill","R":"您的账号已在别处登录"})")->ToString());
  EXPECT_EQ(older->Receive(), std::nullopt);
  EXPECT_FALSE(older->IsOpen());
  // 1000 is the WebSocket code for a normal closure: the older client is told the reason in the
  // Kill frame and then closed in an orderly way.
  EXPECT_EQ(older->CloseCode(), 1000);
  EXPECT_TRUE(newer->Call("TimeBox.Query")["E"]->IsNone());
}

TEST_F(WsServerTest, ASecondServerOnTheSameFolderIsRefusedUntilTheFirstHasGone) {
  StartServer();
  server::ServerOptions options;
  options.dataFolder = folder_.path();
  options.wsPort = 0;
  options.httpPort = 0;
  // The constructor itself must throw, before Start is reached. Both ports are 0, which lets the
  // system choose, so a port clash cannot be the cause and only the shared folder is left.
  EXPECT_THROW(server::GameServer second(options), std::runtime_error);
  // Destroying the first server gives the folder up. Without this the next constructor would throw
  // like the one before.
  server_.reset();
  server::GameServer next(options);
  next.Start();
  EXPECT_NE(next.WsPort(), 0);
}

TEST_F(WsServerTest, AFailingHandlerIsAnsweredAsAnErrorAndLogged) {
  // The handler is registered with AddLogin, and the call below reaches it from a connection that
  // has not logged in.
  StartServer({}, [](server::GameServer& server) {
    server.Services().Service("Test").AddLogin(
        "Throw", [](const server::Call&) { throw std::logic_error("broken handler"); });
  });
  const auto client = Connect();
  // The client gets a general text, while the message of the exception appears in the log only.
  EXPECT_EQ(Error(client->Call("Test.Throw")), "服务器内部错误");
  EXPECT_TRUE(log_->Has("broken handler", rt::LogLevel::Error));
  EXPECT_TRUE(Online(*client, "device-t")["E"]->IsNone());
}

TEST_F(WsServerTest, RequestsBeyondTheRateAreRefusedAndTheConnectionLives) {
  server::ServerSettings settings;
  // At 0.001 a second one request takes 1000 seconds to come back, so the burst of 3 is the whole
  // budget. Of five requests the first three reach the action lookup and the last two are refused
  // for their rate.
  settings.requestsPerSecond = 0.001;  // nothing refills during the test
  settings.requestBurst = 3;
  StartServer(settings);
  const auto client = Connect();
  for (int i = 0; i < 5; ++i)
    ASSERT_TRUE(client->Send(R"({"T":"Req","ID":)" + std::to_string(i + 1) + R"(,"A":"No.Such"})"));
  std::vector<std::string> errors;
  for (int i = 0; i < 5; ++i) errors.push_back(Error(client->ReceiveFrame()));
  EXPECT_EQ(errors, (std::vector<std::string>{"RPC请求不支持", "RPC请求不支持", "RPC请求不支持",
                                              "请求过于频繁", "请求过于频繁"}));
  // The budget is used up here, yet the ping is answered: pings are not held back by the request
  // limit.
  ASSERT_TRUE(client->Send(R"({"T":"Ping","P":1})"));
  EXPECT_EQ(client->Receive(), R"({"T":"Pong","P":1})");
}

TEST_F(WsServerTest, ASilentConnectionIsClosed) {
  server::ServerSettings settings;
  settings.idleTimeout = 200ms;
  StartServer(settings);
  const auto silent = Connect();
  EXPECT_EQ(silent->Receive(), std::nullopt);  // the client's own wait is 10 s
  // An empty Receive could also mean that the client stopped waiting, so this check tells a close
  // by the server from a timeout.
  EXPECT_FALSE(silent->IsOpen());
}

TEST_F(WsServerTest, AFrameOverTheLimitClosesThatConnectionOnly) {
  StartServer();
  const auto other = Connect();
  ASSERT_TRUE(Online(*other, "device-other"));
  const auto big = Connect();
  // The udid alone has 1,048,576 characters, and the rest of the frame comes on top. The result of
  // Send is not checked, since the server may close while the text is still being written.
  big->Send(R"({"T":"Req","ID":1,"A":"User.Online","P":{"udid":")" + std::string(1 << 20, 'x') +
            "\"}}");
  EXPECT_EQ(big->Receive(), std::nullopt);
  EXPECT_FALSE(big->IsOpen());
  // 1009 is the WebSocket code for a message that is too big.
  EXPECT_EQ(big->CloseCode(), 1009);
  EXPECT_TRUE(other->Call("TimeBox.Query")["E"]->IsNone());
  EXPECT_TRUE(Online(*Connect(), "device-next")["E"]->IsNone());
}

TEST_F(WsServerTest, TheLogNamesTheRequestsButHoldsNoTokenOrDeviceId) {
  StartServer();
  const auto client = Connect();
  const JObjectPtr login = Online(*client, "secret-device-42");
  const std::string token = login["P"]["token"]->AsString();
  const JObjectPtr again = Reconnect(*Connect(), login["P"]["id"]->AsLong(), token);
  const std::string newer = again["P"]["token"]->AsString();
  Connect()->Call("User.Login",
                  Object(R"({"data":{"type":"visitor","deviceid":"secret-device-43"}})"));
  // The server is stopped before the log is read, so that lines written while it shuts down are
  // searched too.
  server_->Stop();
  // These three checks show that the requests were logged at all. Without them an empty log would
  // pass the searches below.
  EXPECT_TRUE(log_->Has("User.Online"));
  EXPECT_TRUE(log_->Has("User.Reconnect"));
  EXPECT_TRUE(log_->Has("User.Login"));
  for (const rt::LogLine& line : log_->Lines()) {
    // The shared prefix covers both device ids used above, the one sent as udid and the one inside
    // the visitor data.
    EXPECT_EQ(line.text.find("secret-device"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(newer), std::string::npos) << line.text;
  }
}

}  // namespace
}  // namespace xq::test
