#pragma once

namespace xq {

class Client;

// The client's thirty modules, created in their fixed order; the one place that knows every
// module library.
void AddClientModules(Client& client);

// Hands the module list to the client, sets up the game-center client (its address comes from
// the client configuration) and links the layers that meet only here (the configuration follows
// the game-center client). Call once at start, before the first client.
void InstallClientAssembly();

}  // namespace xq
