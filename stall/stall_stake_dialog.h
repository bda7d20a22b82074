#pragma once
// The desk owner's choice of the stake of a stall desk. Its content is not built yet: it shows the
// shared placeholder part.

#include <memory>

#include "framework/ui/dialogs/placeholder_screen.h"
#include "runtime/core/registry.h"

namespace xq {

class StallDeskInfo;

class StallStakeDialog final : public ZUI::Placeholder<StallStakeDialog> {
  RT_COMPONENT(StallStakeDialog, ZUI::Placeholder<StallStakeDialog>)

 public:
  static ZUI::UIGroupPtr Show(std::shared_ptr<StallDeskInfo> desk);

 protected:
  std::string_view TitleKey() const override;
};

}  // namespace xq
