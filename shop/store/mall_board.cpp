/*
 * Opens the mall once and, while it is open, only moves it to another page.
 */
#include "shop/store/mall_board.h"

namespace xq {

ZUI::UIGroupPtr MallBoard::Show(int index, int childIndex) {
  if (Ins) {
    SwitchTab(index, childIndex);
    return Group;
  }
  ZUI::UIGroupPtr group = Keep(OpenBoard("UI/MallBoard"));
  // Comes after OpenBoard because SwitchTab writes to Ins and does nothing without one.
  SwitchTab(index, childIndex);
  return group;
}

void MallBoard::SwitchTab(int index, int childIndex) {
  if (!Ins) return;
  Ins->index = index;
  Ins->childIndex = childIndex;
}

std::string_view MallBoard::TitleKey() const {
  return "UI_PLACEHOLDER_MALLBOARD";
}

}  // namespace xq
