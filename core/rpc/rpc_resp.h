#pragma once

#include <optional>
#include <string>

#include "core/rpc/rpc_req.h"
#include "framework/json/jtoken.h"

namespace xq {

// One answer to a request.
class RPCResp {
 public:
  // An answer made here (IsNetErr false); a null `ret` is the none value.
  RPCResp(RPCReqPtr req, std::optional<std::string> error, JTokenPtr ret, JObjectPtr extra);
  // From an incoming "Resp" frame: an "E" that is not a text counts as success, a missing
  // "P" gives the none value, an "EX" that is not an object gives no extra.
  RPCResp(RPCReqPtr req, const JObjectPtr& frame);
  virtual ~RPCResp() = default;

  // "T", then "ID" (when there is a request), "E", "P" and "EX" when each is set.
  virtual JObjectPtr ToJson() const;

  bool Success() const { return !Error.has_value(); }

  RPCReqPtr Req;
  std::optional<std::string> Error;
  JTokenPtr Ret;     // never null: the none value when there is no result
  JObjectPtr Extra;  // null when absent
  // True only for the link's own failures (not sent, lost with the connection, timed out).
  bool IsNetErr = false;
};

}  // namespace xq
