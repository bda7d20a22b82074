/*
 * Opens the stall select template as a board and supplies its title key.
 */
#include "stall/guild_select_board.h"

namespace xq {

ZUI::UIGroupPtr GuildSelectBoard::Show() {
  return Keep(OpenBoard("UI/StallSelectBoard"));
}

std::string_view GuildSelectBoard::TitleKey() const {
  return "UI_PLACEHOLDER_GUILDSELECTBOARD";
}

}  // namespace xq
