#pragma once
// The daily sign-in. Its content is not built yet: it shows the shared placeholder part.

#include "framework/ui/dialogs/placeholder_screen.h"
#include "runtime/core/registry.h"

namespace xq {

class DailySignDialog final : public ZUI::Placeholder<DailySignDialog> {
  RT_COMPONENT(DailySignDialog, ZUI::Placeholder<DailySignDialog>)

 public:
  static ZUI::UIGroupPtr Show();

 protected:
  std::string_view TitleKey() const override;
};

}  // namespace xq
