// What the link writes to the log, and frames enciphered on the wire.
#include "framework/storage/aes_util.h"
#include "tests/core/rpc/ws_client_fixture.h"
#include "tests/support/storage/test_cipher_keys.h"

namespace xq {
namespace {

using WsClientLog = WsClientTest;

std::string AllLines(const rt::CaptureSink& log) {
  std::string all;
  for (const rt::LogLine& line : log.Lines()) all += line.text + "\n";
  return all;
}

TEST_F(WsClientLog, FramesAreLoggedWithCredentialsMasked) {
  link.WriteLog = true;
  test::FakeWebSocket& socket = OpenLink();
  link.Router.Register("Friend.OnRecvChat", [](const RPCReqPtr&) {});
  link.Router.Register("User.Check", [](const RPCReqPtr& req) {
    req->RetSuccess(JObject::Parse(R"({"token":"tok-answer","ok":true})"));
  });

  link.ReqNow("User.Login",
              JObject::Parse(R"({"pkgType":"tv","udid":"dev-42","data":{"openid":"o-77"}})"),
              [](const RPCResp&) {});
  Answer(1, R"({"token":"tok-99","id":5,"name":"li"})");
  link.Req("User.Merge", JObject::Parse(R"({"user":"old","pwd":"pw-old"})"), [](const RPCResp&) {});
  Answer(2, R"({"bag":{"passwd":"pw-nested"}})");
  link.Push("Desk.Chat", JObject::Parse(R"({"token":"tok-push"})"));
  Deliver(R"({"T":"Push","ID":9,"A":"Friend.OnRecvChat","P":{"passwd":"pw-in"}})");
  Deliver(R"({"T":"Req","ID":10,"A":"User.Check","P":{"pwd":"pw-ask"}})");
  socket.Drop();
  link.Update();

  const std::string all = AllLines(*log);
  // Absence alone would also hold for an empty log, so the loop after this one checks that the
  // masked lines are really there.
  for (const char* secret : {"dev-42", "o-77", "tok-99", "pw-old", "pw-nested", "tok-push", "pw-in",
                             "pw-ask", "tok-answer"})
    EXPECT_EQ(all.find(secret), std::string::npos) << secret << " in\n" << all;
  // Masking goes by key and at depth: the whole data object becomes one mask, while bag stays and
  // just the passwd inside it is hidden. Fields such as user, id and name remain readable. A
  // request and its answer share one line, with E empty on success; a push has no arrow part.
  for (
      const char* line : {
          "[WS] 已连接到服务器",
          R"([WS] >> User.Login P:{"pkgType":"tv","udid":"******","data":"******"} -> E: R:{"token":"******","id":5,"name":"li"})",
          R"([WS] >> User.Merge P:{"user":"old","pwd":"******"} -> E: R:{"bag":{"passwd":"******"}})",
          R"([WS] >> Desk.Chat P:{"token":"******"})",
          R"([WS] << Friend.OnRecvChat P:{"passwd":"******"})",
          R"([WS] << User.Check P:{"pwd":"******"} -> E: R:{"token":"******","ok":true})",
          "[WS] 连接已断开",
      })
    EXPECT_NE(all.find(line), std::string::npos) << line << " not in\n" << all;
}

TEST_F(WsClientLog, FailedAnswersAreErrorLinesAndNothingIsLoggedWithLogOff) {
  link.WriteLog = true;
  OpenLink();
  link.Req("Desk.Join", nullptr, [](const RPCResp&) {});
  Deliver(R"({"T":"Resp","ID":1,"E":"full"})");
  // A missing parameter and a missing result are both written as null, and an error text after E:
  // raises the line to Error.
  EXPECT_TRUE(Logged("[WS] >> Desk.Join P:null -> E:full R:null", rt::LogLevel::Error));

  link.WriteLog = false;
  log->Clear();
  link.Req("Desk.Join", nullptr, [](const RPCResp&) {});
  Answer(2);
  link.Close();
  EXPECT_TRUE(log->Lines().empty());
}

TEST_F(WsClientLog, AFailedOpenIsLoggedAsSuch) {
  link.WriteLog = true;
  link.Connect();
  // Dropped without ever being opened, which is what separates a failed connect from a lost
  // connection in the log.
  factory.last().Drop("refused");
  link.Update();
  EXPECT_TRUE(Logged("[WS] 连接失败"));
  EXPECT_FALSE(Logged("[WS] 连接已断开"));
}

TEST_F(WsClientLog, PlainTextToAnotherMachineIsWarnedOnce) {
  struct Case {
    const char* url;
    bool warns;
  };
  const Case cases[] = {
      {"ws://game.example/", true},       {"ws://10.0.0.2:9000/", true},
      {"ws://127.0.0.1:9000/", false},    {"ws://localhost/", false},
      {"wss://game.example/game", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // The warning is given once per client, so each address needs a new one.
    WsClient fresh(factory, clock.Source());
    fresh.URL = c.url;
    log->Clear();
    fresh.Connect();
    // Close ends the first attempt so that the second Connect starts over; the count must still be
    // 1 for an address that warns.
    fresh.Close();
    fresh.Connect();
    int warnings = 0;
    for (const rt::LogLine& line : log->Lines()) warnings += line.level == rt::LogLevel::Warning;
    EXPECT_EQ(warnings, c.warns ? 1 : 0);
  }
}

TEST_F(WsClientLog, FramesAreEncipheredWhenKeyAndIvAreSet) {
  const CipherKey& key = test::kTestAesKey;
  link.EncryptKey = key.key;
  link.EncryptIV = key.iv;
  test::FakeWebSocket& socket = OpenLink();
  std::vector<RPCResp> answers;
  link.ReqNow("Desk.Join", JObject::Parse(R"({"mode":1})"), Into(answers));
  ASSERT_EQ(socket.sent().size(), 1u);
  // Deciphering must give the same JSON that would go out in the clear, so encryption wraps the
  // finished frame.
  EXPECT_EQ(AESUtil::Decrypt(socket.sent()[0], key),
            R"({"T":"Req","ID":1,"A":"Desk.Join","P":{"mode":1}})");

  Deliver(R"({"T":"Resp","ID":1,"P":{}})");  // plain text is not a frame here
  // The rejected frame leaves request 1 pending, which is why the enciphered answer with the same
  // ID can still complete it.
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(Logged("[WS] 收到数据格式异常：", rt::LogLevel::Error));
  Deliver(*AESUtil::Encrypt(R"({"T":"Resp","ID":1,"P":{"desk":7}})", key));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].Ret["desk"]->OptInt(0), 7);
}

}  // namespace
}  // namespace xq
