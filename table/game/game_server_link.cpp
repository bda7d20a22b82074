/*
 * Chooses the way to the game server at each call: the hooks in TableServices come first, then the
 * client's network module.
 */
#include "table/game/game_server_link.h"

#include <utility>

#include "core/client/client.h"
#include "core/connection/network_module.h"
#include "core/rpc/ws_client.h"
#include "table/game/table_services.h"

namespace xq {

namespace {

NetworkModule* Network() {
  Client* client = Client::Ins();
  return client ? client->Network : nullptr;
}

}  // namespace

void ServerRequest(const std::string& action, JObjectPtr params, bool block, OnRPCResp done) {
  if (TableServices::Call) {
    TableServices::Call(action, std::move(params), block, std::move(done));
    return;
  }
  if (NetworkModule* network = Network()) {
    network->Req(action, std::move(params), block, std::move(done));
    return;
  }
  // With no link the callback runs before this function returns, with an offline error marked as a
  // network error. Callers must be ready for that immediate reply.
  if (!done) return;
  auto req = std::make_shared<RPCReq>(0, action, std::move(params));
  RPCResp failed(req, WsClient::ERR_OFFLINE, nullptr, nullptr);
  failed.IsNetErr = true;
  done(failed);
}

RPCRouter* ServerRouter() {
  if (TableServices::Router) return TableServices::Router;
  NetworkModule* network = Network();
  return network && network->Ws ? &network->Ws->Router : nullptr;
}

}  // namespace xq
