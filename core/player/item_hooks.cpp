/*
 * Holds the one set of item hooks for the whole program and sends item requests through it.
 */
#include "core/player/item_hooks.h"

#include <utility>

namespace xq {
namespace {

ItemHooks& Installed() {
  static ItemHooks hooks;
  return hooks;
}

}  // namespace

void ItemHooks::Install(ItemHooks hooks) {
  Installed() = std::move(hooks);
}

const ItemHooks& ItemHooks::Get() {
  return Installed();
}

void SendItemRequest(const std::string& action, JObjectPtr param, OnRPCResp onDone) {
  if (const auto& request = Installed().request) return request(action, std::move(param), onDone);
  // With no request hook installed, the caller still gets a reply at once.
  if (onDone) onDone(RPCResp(nullptr, "no game server", nullptr, nullptr));
}

}  // namespace xq
