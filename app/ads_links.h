#pragma once

namespace xq {

// Links the platform services to what they meet only here: the advert module and the advert
// service to the paying player's state and the connect dialog, and the client's pause and
// resume to the local notifications.
void InstallAdsLinks();

}  // namespace xq
