#pragma once

namespace xq {

// Links the game-server login to the modules above the connection: the login module's data
// and login step, the modules the login reply fills, in the reply's order, and the item
// model's requests.
void InstallNetworkHooks();

}  // namespace xq
