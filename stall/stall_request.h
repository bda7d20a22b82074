#pragma once
// The stall records' road to the game server: the network module's request, no retry. The
// callbacks' success flag is given after the record was patched.

#include <functional>
#include <string>

#include "core/rpc/rpc_resp.h"
#include "framework/json/jtoken.h"

namespace xq {

using StallDone = std::function<void(bool ok)>;

// Sends `action`; `onReply` gets every reply. Without a client or a link the reply is a
// failure at once.
void StallRequest(const std::string& action, JObjectPtr params,
                  std::function<void(const RPCResp& resp)> onReply, bool busy = true);

// Runs `patch` on success, then `done` (may be none) with the success flag.
void StallRequest(const std::string& action, JObjectPtr params,
                  std::function<void(const RPCResp& resp)> patch, const StallDone& done,
                  bool busy = true);

// The local player's id, 0 before the login.
int LocalPlayerId();

}  // namespace xq
