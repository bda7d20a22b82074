#pragma once

namespace xq {

// Links the endgame chapters and levels with the table and the main menu: the menu's endgame
// button, a level opened on the table, its win, its next level and the way back to the chapters.
void InstallEndGameLinks();

}  // namespace xq
