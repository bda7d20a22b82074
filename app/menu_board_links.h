#pragma once

namespace xq {

// Gives the main menu the features above the game table that it opens and shows badges of.
void InstallMenuBoardLinks();

}  // namespace xq
