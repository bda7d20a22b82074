#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/json/jtoken.h"

namespace xq {

class RPCReq;
class RPCResp;
using RPCReqPtr = std::shared_ptr<RPCReq>;

// A handler of an incoming request or push.
using OnRPCReq = std::function<void(const RPCReqPtr& req)>;
// A receiver of an answer.
using OnRPCResp = std::function<void(const RPCResp& resp)>;

// One request or one-way push, outgoing or incoming. Always held by RPCReqPtr (make it with
// std::make_shared): an answer refers back to its request.
class RPCReq : public std::enable_shared_from_this<RPCReq> {
 public:
  // A frame to send: no receiver, no retries, never sent.
  RPCReq(int id, std::string action, JObjectPtr param);
  // From an incoming "Req" or "Push" frame; throws JsonException when "ID" is not an int or
  // "A" not a text. A "P" that is not an object gives no parameters.
  explicit RPCReq(const JObjectPtr& frame);
  virtual ~RPCReq() = default;

  // "Req" when a receiver is set, else "Push"; then "ID", "A" and, when there are
  // parameters, "P".
  virtual JObjectPtr ToJson() const;

  // Answers an incoming request through its receiver (a push is never answered).
  void Ret(std::optional<std::string> error, JTokenPtr ret);
  void RetSuccess(JTokenPtr ret) { Ret(std::nullopt, std::move(ret)); }
  void RetError(std::string error, JTokenPtr ret = nullptr) {
    Ret(std::move(error), std::move(ret));
  }

  bool NeedResp() const { return static_cast<bool>(OnResp); }

  int ID = 0;
  std::string Action;  // service, dot, method: "Game.AddMove"
  JObjectPtr Param;    // null when there are none
  OnRPCResp OnResp;
  bool AllowRetry = false;
  int64_t StartTime = 0;  // milliseconds since the application started, at the last send
  int SendTimes = 0;
};

}  // namespace xq
