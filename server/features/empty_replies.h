#pragma once

#include "server/net/services.h"

namespace xq::server {

// The requests a client sends after each login, answered with the empty shape each reply
// has until its feature's handler takes the action over.
void AddEmptyReplies(Services& services);

}  // namespace xq::server
