#pragma once

#include <functional>
#include <string>

#include "core/rpc/rpc_resp.h"
#include "framework/json/jtoken.h"

namespace xq {

// What the item model reaches outside this library, installed by whoever assembles the
// client. Not installed, a request fails at once (nothing is sent) and a rename stays local to
// the card.
struct ItemHooks {
  // One game-server request with the busy indicator until the reply, no retry; `onDone` gets
  // every reply, a failed one after the standard tip.
  std::function<void(const std::string& action, JObjectPtr param, OnRPCResp onDone)> request;
  // The local player's name became `name` (a name card was used).
  std::function<void(const std::string& name)> renamed;

  static void Install(ItemHooks hooks);
  static const ItemHooks& Get();
};

// Sends through the installed request hook.
void SendItemRequest(const std::string& action, JObjectPtr param, OnRPCResp onDone);

}  // namespace xq
