#pragma once
// The pre-game tips of a stall desk; the playing table reads Group to know whether it is up. Its
// content is not built yet: it shows the shared placeholder part.

#include <memory>

#include "framework/ui/dialogs/placeholder_screen.h"
#include "runtime/core/registry.h"

namespace xq {

class StallDeskInfo;

class StallTipsDialog final : public ZUI::Placeholder<StallTipsDialog> {
  RT_COMPONENT(StallTipsDialog, ZUI::Placeholder<StallTipsDialog>)

 public:
  static ZUI::UIGroupPtr Show(std::shared_ptr<StallDeskInfo> desk);

 protected:
  std::string_view TitleKey() const override;
};

}  // namespace xq
