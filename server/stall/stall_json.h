#pragma once

#include <vector>

#include "framework/json/jtoken.h"
#include "server/stall/stall_store.h"

namespace xq::server {

// A desk as a member sees it: the password goes to the stall's master only, every other
// member learns only whether the desk is "locked". Nobody sits at a desk yet ("desk" null).
JObjectPtr StallDeskJson(const StallDeskRow& desk, bool forMaster);
JArrayPtr StallDesksJson(const std::vector<StallDeskRow>& desks, bool forMaster);

// The stall as `viewer` sees it, his duty and like included; "online" is the caller's.
JObjectPtr StallJson(StallStore& stalls, const StallRow& stall, int64_t viewer);

// {"id": stall}, the start of most stall pushes.
JObjectPtr StallIdObject(int64_t stall);

// A member; `present` tells whether he is in the stall now.
JObjectPtr StallMemberJson(const StallMemberRow& member, bool present);

}  // namespace xq::server
