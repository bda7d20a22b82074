#pragma once

namespace xq {

// Links the game-server login to the modules above the connection: the login module's data
// and login step, and the modules the login reply fills, in the reply's order.
void InstallNetworkHooks();

}  // namespace xq
