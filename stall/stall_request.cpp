/*
 * Sends stall actions through ServerRequest. The overload with a patch folds both callbacks into
 * one reply handler and passes it to the plain overload, so both take the same road.
 */
#include "stall/stall_request.h"

#include "core/client/client.h"
#include "core/player/player_module.h"
#include "framework/json/jobject.h"
#include "table/game/game_server_link.h"

namespace xq {

void StallRequest(const std::string& action, JObjectPtr params,
                  std::function<void(const RPCResp& resp)> onReply, bool busy) {
  ServerRequest(action, params ? std::move(params) : JObject::New(), busy, std::move(onReply));
}

void StallRequest(const std::string& action, JObjectPtr params,
                  std::function<void(const RPCResp& resp)> patch, const StallDone& done,
                  bool busy) {
  StallRequest(
      action, std::move(params),
      [patch = std::move(patch), done](const RPCResp& resp) {
        // On failure the patch is skipped and the record stays as it was, but `done` still runs,
        // with false.
        if (resp.Success() && patch) patch(resp);
        if (done) done(resp.Success());
      },
      busy);
}

int LocalPlayerId() {
  const Client* client = Client::Ins();
  return client && client->Player ? client->Player->ID : 0;
}

}  // namespace xq
