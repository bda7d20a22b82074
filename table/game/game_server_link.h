#pragma once
// The table's requests to the game server and the routes of its pushes: through
// TableServices::Call when that is installed, else through the client's network module.

#include <string>

#include "core/rpc/rpc_resp.h"
#include "core/rpc/rpc_router.h"
#include "framework/json/jtoken.h"

namespace xq {

// `block` shows the busy indicator until the reply. Without a link `done` gets a failed reply.
void ServerRequest(const std::string& action, JObjectPtr params, bool block, OnRPCResp done);
// The router of the server's pushes; none without a link.
RPCRouter* ServerRouter();

}  // namespace xq
