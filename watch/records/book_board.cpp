/*
 * Opens the UI/BookBoard board and gives the placeholder its title key.
 */
#include "watch/records/book_board.h"

namespace xq {

ZUI::UIGroupPtr BookBoard::Show() {
  return Keep(OpenBoard("UI/BookBoard"));
}

std::string_view BookBoard::TitleKey() const {
  return "UI_PLACEHOLDER_BOOKBOARD";
}

}  // namespace xq
