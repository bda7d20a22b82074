#pragma once
// The mall: props, cards, skins and the currency pages. Its content is not built yet: it shows the
// shared placeholder part.

#include "framework/ui/dialogs/placeholder_screen.h"
#include "runtime/core/registry.h"

namespace xq {

class MallBoard final : public ZUI::Placeholder<MallBoard> {
  RT_COMPONENT(MallBoard, ZUI::Placeholder<MallBoard>)

 public:
  static ZUI::UIGroupPtr Show(int index, int childIndex);

  // The page and child page shown; an open mall switches instead of opening again.
  int index = 0, childIndex = 0;
  static void SwitchTab(int index, int childIndex);

 protected:
  std::string_view TitleKey() const override;
};

}  // namespace xq
