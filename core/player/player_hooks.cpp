/*
 * Holds one process-wide set of hooks and calls them through wrappers that test for an empty
 * function first, since calling an empty std::function throws.
 */
#include "core/player/player_hooks.h"

#include <utility>

namespace xq {
namespace {

PlayerHooks& Installed() {
  static PlayerHooks hooks;
  return hooks;
}

}  // namespace

void PlayerHooks::Install(PlayerHooks hooks) {
  // Replaces the whole set, so a hook left empty in the new one is no longer installed.
  Installed() = std::move(hooks);
}

const PlayerHooks& PlayerHooks::Get() {
  return Installed();
}

void PlayerHooks::ShowMall(int page, int childPage) {
  if (Installed().showMall) Installed().showMall(page, childPage);
}

int64_t PlayerHooks::VipTime() {
  return Installed().vipTime ? Installed().vipTime() : 0;
}

void PlayerHooks::SetVipTime(int64_t seconds) {
  if (Installed().setVipTime) Installed().setVipTime(seconds);
}

std::string PlayerHooks::AppId() {
  return Installed().appId ? Installed().appId() : std::string();
}

}  // namespace xq
