#pragma once
// Stands in for the game server behind the table's requests: each request waits until the
// test answers it, and the table's screen side of a desk is recorded.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/rpc/rpc_resp.h"
#include "framework/json/jobject.h"
#include "table/game/cchess.h"
#include "table/game/online_table.h"
#include "table/game/table_services.h"

namespace xq::testing {

class FakeGameServer {
 public:
  struct Call {
    std::string action;
    JObjectPtr params;
    bool block = false;
    OnRPCResp done;
  };

  FakeGameServer() {
    TableServices::Call = [this](const std::string& action, JObjectPtr params, bool block,
                                 OnRPCResp done) {
      calls.push_back({action, std::move(params), block, std::move(done)});
    };
  }
  ~FakeGameServer() { TableServices::Call = nullptr; }

  // The oldest unanswered request, taken off the list.
  Call Take() {
    if (calls.empty()) throw std::runtime_error("no request waits");
    Call call = calls.front();
    calls.erase(calls.begin());
    return call;
  }
  static void Succeed(const Call& call, const std::string& result = "{}") {
    if (call.done) call.done(RPCResp(Req(call), std::nullopt, JToken::Parse(result), nullptr));
  }
  static void Refuse(const Call& call, const std::string& error = "refused") {
    if (call.done) call.done(RPCResp(Req(call), error, nullptr, nullptr));
  }
  static void Drop(const Call& call) {
    RPCResp lost(Req(call), "与服务器的连接已断开", nullptr, nullptr);
    lost.IsNetErr = true;
    if (call.done) call.done(lost);
  }
  std::vector<std::string> Actions() const {
    std::vector<std::string> out;
    for (const Call& c : calls) out.push_back(c.action);
    return out;
  }

  std::vector<Call> calls;

 private:
  static RPCReqPtr Req(const Call& call) {
    return std::make_shared<RPCReq>(1, call.action, call.params);
  }
};

// The table screen's side of a desk as the game object sees it.
class RecordingTable : public OnlineTable {
 public:
  RecordingTable() { CChess::DeskTable = this; }
  ~RecordingTable() override { CChess::DeskTable = nullptr; }
  void ShowWaiting() override { ++shown; }
  void HideWaiting() override { ++hidden; }
  void RefreshOnline(std::shared_ptr<DeskInfo> desk) override { resumed.push_back(desk); }
  std::string ModeName() const override { return "Normal5"; }

  int shown = 0, hidden = 0;
  std::vector<std::shared_ptr<DeskInfo>> resumed;
};

// A push or a server request as the router hands it to a handler; `answers` receives the
// answer of a request.
inline RPCReqPtr Incoming(const std::string& action, const std::string& params,
                          std::vector<RPCResp>* answers = nullptr) {
  auto req = std::make_shared<RPCReq>(7, action, JObject::Parse(params));
  if (answers) req->OnResp = [answers](const RPCResp& resp) { answers->push_back(resp); };
  return req;
}

// Hands a push to the handler the router holds for it; false when none is registered.
inline bool Deliver(RPCRouter& router, const std::string& action, const std::string& params) {
  const OnRPCReq handler = router.Get(action);
  if (!handler) return false;
  handler(Incoming(action, params));
  return true;
}

}  // namespace xq::testing
