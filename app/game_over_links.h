#pragma once

namespace xq {

// Links the game-over dialogs to the rewarded videos and the player's advert coin reward.
// The flash sale's offer and the review request are not built yet and stay unlinked.
void InstallGameOverLinks();

}  // namespace xq
