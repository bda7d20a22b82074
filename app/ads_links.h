#pragma once

namespace xq {

// Links the advert module and the advert service to what they read above their layer: the
// paying player's state and the connect dialog.
void InstallAdsLinks();

}  // namespace xq
