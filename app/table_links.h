#pragma once

namespace xq {

// Links the table's services (tip cards, coins, server requests, analytics, adverts, the daily
// endgame's model) and the engine's opening book to the modules that provide them.
void InstallTableLinks();

}  // namespace xq
