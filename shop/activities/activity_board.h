#pragma once
// The activity board. Its content is not built yet: it shows the shared placeholder part.

#include "framework/ui/dialogs/placeholder_screen.h"
#include "runtime/core/registry.h"

namespace xq {

class ActivityBoard final : public ZUI::Placeholder<ActivityBoard> {
  RT_COMPONENT(ActivityBoard, ZUI::Placeholder<ActivityBoard>)

 public:
  static ZUI::UIGroupPtr Show(int index);

  int index = 0;  // the page shown

 protected:
  std::string_view TitleKey() const override;
};

}  // namespace xq
