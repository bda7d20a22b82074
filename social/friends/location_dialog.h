#pragma once
// The choice of the player's region. Its content is not built yet: it shows the shared placeholder
// part.

#include "framework/ui/dialogs/placeholder_screen.h"
#include "runtime/core/registry.h"

namespace xq {

class LocationDialog final : public ZUI::Placeholder<LocationDialog> {
  RT_COMPONENT(LocationDialog, ZUI::Placeholder<LocationDialog>)

 public:
  static ZUI::UIGroupPtr Show();

 protected:
  std::string_view TitleKey() const override;
};

}  // namespace xq
