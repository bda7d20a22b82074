#pragma once
// The first-payment offer. Its content is not built yet: it shows the shared placeholder part.

#include "framework/ui/dialogs/placeholder_screen.h"
#include "runtime/core/registry.h"

namespace xq {

class FirstPayDialog final : public ZUI::Placeholder<FirstPayDialog> {
  RT_COMPONENT(FirstPayDialog, ZUI::Placeholder<FirstPayDialog>)

 public:
  static ZUI::UIGroupPtr Show();

 protected:
  std::string_view TitleKey() const override;
};

}  // namespace xq
