#pragma once
// The gifts for time spent online. Its content is not built yet: it shows the shared placeholder
// part.

#include "framework/ui/dialogs/placeholder_screen.h"
#include "runtime/core/registry.h"

namespace xq {

class OnlineGiftDialog final : public ZUI::Placeholder<OnlineGiftDialog> {
  RT_COMPONENT(OnlineGiftDialog, ZUI::Placeholder<OnlineGiftDialog>)

 public:
  static ZUI::UIGroupPtr Show();

 protected:
  std::string_view TitleKey() const override;
};

}  // namespace xq
