#pragma once
// The flash sale's offer. Its content is not built yet: it shows the shared placeholder part;
// closing it ends the offer with the server.

#include "framework/ui/dialogs/placeholder_screen.h"
#include "runtime/core/registry.h"

namespace xq {

class FlashSalesDialog final : public ZUI::Placeholder<FlashSalesDialog> {
  RT_COMPONENT(FlashSalesDialog, ZUI::Placeholder<FlashSalesDialog>)

 public:
  static ZUI::UIGroupPtr Show();
  void OnUIClose() override;

 protected:
  std::string_view TitleKey() const override;
};

}  // namespace xq
