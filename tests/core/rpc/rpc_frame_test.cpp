/*
 * Fixes the JSON form of RPC requests and answers in both directions: written from objects, read
 * from received frames, and produced when a handler answers through OnResp. Written frames are
 * compared as exact text, so the key order and the absence of unset keys are part of what is
 * checked.
 */
#include <gtest/gtest.h>

#include "core/rpc/rpc_req.h"
#include "core/rpc/rpc_resp.h"

namespace xq {
namespace {

JObjectPtr Obj(const std::string& text) {
  return JObject::Parse(text);
}

TEST(RPCFrames, RequestsAndPushesAreWrittenInKeyOrder) {
  // The frame type follows from OnResp and is decided at writing time: the same object is a "Push"
  // without the callback and a "Req" once it is set.
  auto req = std::make_shared<RPCReq>(7, "Game.AddMove", Obj(R"({"mv":4660,"v":2})"));
  EXPECT_EQ(req->ToJson()->ToString(),
            R"({"T":"Push","ID":7,"A":"Game.AddMove","P":{"mv":4660,"v":2}})");
  req->OnResp = [](const RPCResp&) {};
  EXPECT_EQ(req->ToJson()->ToString(),
            R"({"T":"Req","ID":7,"A":"Game.AddMove","P":{"mv":4660,"v":2}})");

  // A null parameter leaves the "P" key out instead of writing a null.
  const auto bare = std::make_shared<RPCReq>(8, "User.ClearRewardCoin", nullptr);
  EXPECT_EQ(bare->ToJson()->ToString(), R"({"T":"Push","ID":8,"A":"User.ClearRewardCoin"})");
}

TEST(RPCFrames, AnswersAreWrittenInKeyOrderWithOnlyTheKeysThatAreSet) {
  const auto req = std::make_shared<RPCReq>(3, "Desk.Join", nullptr);
  struct Case {
    std::optional<std::string> error;
    JTokenPtr ret;
    JObjectPtr extra;
    const char* json;
  };
  // The ID is taken from the request, hence 3 in each row. Error and result do not exclude each
  // other: the third row writes both "E" and "P".
  const Case cases[] = {
      {std::nullopt, nullptr, nullptr, R"({"T":"Resp","ID":3})"},
      {"full", nullptr, nullptr, R"({"T":"Resp","ID":3,"E":"full"})"},
      {"x", JToken::Create(5), Obj(R"({"k":1})"),
       R"({"T":"Resp","ID":3,"E":"x","P":5,"EX":{"k":1}})"},
      {std::nullopt, Obj(R"({"desk":{}})"), nullptr, R"({"T":"Resp","ID":3,"P":{"desk":{}}})"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RPCResp(req, c.error, c.ret, c.extra).ToJson()->ToString(), c.json);
  }
  // Without a request there is no ID to repeat, so only the type remains.
  EXPECT_EQ(RPCResp(nullptr, std::nullopt, nullptr, nullptr).ToJson()->ToString(),
            R"({"T":"Resp"})");
}

TEST(RPCFrames, IncomingRequestRoundTrips) {
  const std::string text =
      R"({"T":"Req","ID":41,"A":"Game.RequestAIMove","P":{"fen":"9/9 w","depth":3}})";
  auto req = std::make_shared<RPCReq>(Obj(text));
  EXPECT_EQ(req->ID, 41);
  EXPECT_EQ(req->Action, "Game.RequestAIMove");
  EXPECT_EQ(req->Param["depth"]->AsInt(), 3);
  // The frame says "Req", but no callback is attached yet that could carry an answer. Once one is
  // set, the request is written back as exactly the text it was read from.
  EXPECT_FALSE(req->NeedResp());
  req->OnResp = [](const RPCResp&) {};
  EXPECT_EQ(req->ToJson()->ToString(), text);
}

TEST(RPCFrames, IncomingRequestNeedsAnIntIdAndATextAction) {
  // In order: no ID, an ID that is text, no action, and an action that is a number.
  for (const char* text : {R"({"T":"Req","A":"Game.X"})", R"({"T":"Req","ID":"1","A":"Game.X"})",
                           R"({"T":"Req","ID":1})", R"({"T":"Req","ID":1,"A":5})"}) {
    EXPECT_THROW(RPCReq{Obj(text)}, JsonException) << text;
  }
  // Parameters of the wrong kind are no error: the array is dropped and Param is null, while ID
  // and action are still accepted.
  const RPCReq noObject(Obj(R"({"T":"Push","ID":1,"A":"Desk.OnStart","P":[1,2]})"));
  EXPECT_EQ(noObject.Param, nullptr);
}

TEST(RPCFrames, IncomingAnswerReadsErrorResultAndExtra) {
  const auto req = std::make_shared<RPCReq>(1, "A.B", nullptr);
  struct Case {
    const char* frame;
    std::optional<std::string> error;
    const char* ret;  // JSON text of Ret, or "none"
    bool hasExtra;
  };
  // A missing "P" and a "P" of null are different results, and an "EX" that is not an object
  // counts as no extra at all.
  const Case cases[] = {
      {R"({"T":"Resp","ID":1,"P":{"a":1}})", std::nullopt, R"({"a":1})", false},
      {R"({"T":"Resp","ID":1,"E":"no coins"})", "no coins", "none", false},
      // An error that is not text is no error.
      {R"({"T":"Resp","ID":1,"E":404,"P":[1]})", std::nullopt, "[1]", false},
      {R"({"T":"Resp","ID":1,"E":{"why":1}})", std::nullopt, "none", false},
      {R"({"T":"Resp","ID":1,"P":null,"EX":{"t":2}})", std::nullopt, "null", true},
      {R"({"T":"Resp","ID":1,"EX":[1]})", std::nullopt, "none", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    const RPCResp resp(req, Obj(c.frame));
    EXPECT_EQ(resp.Error, c.error);
    EXPECT_EQ(resp.Success(), !c.error);
    EXPECT_FALSE(resp.IsNetErr);
    EXPECT_EQ(resp.Req, req);
    // "none" stands for a frame without "P"; the frame with "P":null takes the other branch and
    // must give a Ret that reports IsNull.
    if (std::string(c.ret) == "none")
      EXPECT_TRUE(resp.Ret->IsNone());
    else
      EXPECT_EQ(resp.Ret->IsNull() ? "null" : resp.Ret->ToString(), c.ret);
    EXPECT_EQ(resp.Extra != nullptr, c.hasExtra);
  }
}

TEST(RPCFrames, RetAnswersRequestsAndIgnoresPushes) {
  auto req = std::make_shared<RPCReq>(Obj(R"({"T":"Req","ID":9,"A":"Game.RequestAIMove"})"));
  std::vector<std::string> answers;
  // For a received request this callback is the way out: the three Ret calls below each hand it a
  // finished answer carrying the request's ID 9.
  req->OnResp = [&](const RPCResp& resp) {
    EXPECT_FALSE(resp.IsNetErr);
    answers.push_back(resp.ToJson()->ToString());
  };
  req->RetSuccess(JToken::Create(4660));
  req->RetError("busy");
  // Neither error nor result still gives an answer, just a bare one, which a caller can read as
  // success.
  req->Ret(std::nullopt, nullptr);
  EXPECT_EQ(answers, (std::vector<std::string>{R"({"T":"Resp","ID":9,"P":4660})",
                                               R"({"T":"Resp","ID":9,"E":"busy"})",
                                               R"({"T":"Resp","ID":9})"}));

  auto push = std::make_shared<RPCReq>(Obj(R"({"T":"Push","ID":9,"A":"Game.OnAddMove"})"));
  push->RetSuccess(JToken::Create(1));  // nothing to answer to, nothing happens
}

}  // namespace
}  // namespace xq
