#pragma once
// The change of the player's nickname. Its content is not built yet: it shows the shared
// placeholder part.

#include <string>

#include "framework/ui/dialogs/placeholder_screen.h"
#include "runtime/core/registry.h"

namespace xq {

class ChangeNickDialog final : public ZUI::Placeholder<ChangeNickDialog> {
  RT_COMPONENT(ChangeNickDialog, ZUI::Placeholder<ChangeNickDialog>)

 public:
  static ZUI::UIGroupPtr Show(const std::string& name);

 protected:
  std::string_view TitleKey() const override;
};

}  // namespace xq
