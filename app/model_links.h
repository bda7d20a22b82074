#pragma once
// The links between the client core and the VIP, first-payment and season models above it:
// the advert rule's VIP state, the player's VIP time, the season title lookup, the advert-free
// countdown, and the models' parts of the login reply.

#include "core/player/player_hooks.h"
#include "framework/json/jtoken.h"

namespace xq {

void InstallModelLinks();
// The player's VIP-time hooks, read from and written to the VIP model.
void AddVipTimeHooks(PlayerHooks& hooks);

// The login reply's steps after the account (the advert-free countdown restarted, the
// seasons) and after the bag (the VIP time, the first-payment state).
void ApplyLoginSeasons(const JObjectPtr& result);
void ApplyLoginPaidState(const JObjectPtr& result);

}  // namespace xq
